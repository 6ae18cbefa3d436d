#include "imaging/picture_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/picture.h"
#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

struct SniffCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  PictureFormat expected;
};

class SniffTest : public ::testing::TestWithParam<SniffCase> {};

TEST_P(SniffTest, RecognisesFirstBytes) {
  EXPECT_EQ(SniffPicture(GetParam().bytes), GetParam().expected);
}

// Each signature padded to the 6-byte minimum, plus the near misses around it.
INSTANTIATE_TEST_SUITE_P(
    Table, SniffTest,
    ::testing::Values(
        SniffCase{"Empty", {}, PictureFormat::None},
        SniffCase{"FiveBytesGif", {'G', 'I', 'F', '8', '9'}, PictureFormat::None},
        SniffCase{"FiveBytesBmp", {'B', 'M', 0, 0, 0}, PictureFormat::None},
        SniffCase{"Bmp", {'B', 'M', 0, 0, 0, 0}, PictureFormat::Bmp},
        SniffCase{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, PictureFormat::Jpeg},
        SniffCase{"Icon", {0, 0, 1, 0, 1, 0}, PictureFormat::Icon},
        SniffCase{"IconManyEntries", {0, 0, 1, 0, 0, 1}, PictureFormat::Icon},
        SniffCase{"IconNoEntries", {0, 0, 1, 0, 0, 0}, PictureFormat::None},
        SniffCase{"Cursor", {0, 0, 2, 0, 3, 0}, PictureFormat::Cursor},
        SniffCase{"CursorNoEntries", {0, 0, 2, 0, 0, 0}, PictureFormat::None},
        SniffCase{"IconBigEndianType", {0, 0, 0, 1, 1, 0}, PictureFormat::None},
        SniffCase{"Gif87a", {'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::Gif},
        SniffCase{"Gif89a", {'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Gif},
        SniffCase{"Gif88a", {'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::None},
        SniffCase{"PcxEightBitV5", {10, 5, 1, 8, 0, 0}, PictureFormat::Pcx},
        SniffCase{"PcxEightBitV0", {10, 0, 1, 8, 0, 0}, PictureFormat::Pcx},
        SniffCase{"PcxEightBitV6", {10, 6, 1, 8, 0, 0}, PictureFormat::None},
        SniffCase{"PcxEightBitUncompressed", {10, 5, 0, 8, 0, 0}, PictureFormat::None},
        SniffCase{"PcxOneBitV3", {10, 3, 1, 1, 0, 0}, PictureFormat::Pcx},
        SniffCase{"PcxOneBitV5", {10, 5, 1, 1, 0, 0}, PictureFormat::None},
        SniffCase{"PcxFourBit", {10, 5, 1, 4, 0, 0}, PictureFormat::None},
        SniffCase{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PictureFormat::None},
        SniffCase{"Html", {'<', 'h', 't', 'm', 'l', '>'}, PictureFormat::None}),
    [](const ::testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

// DecodePicture hands each recognised format to its decoder and reports its display size.
TEST(DecodePictureTest, DispatchesByFirstBytes) {
  using fixture::Bytes;
  const Bytes bmp =
      fixture::Bmp(fixture::DibHeader(3, 2, 24), {}, fixture::DibRows({{1, 2, 3}, {4, 5, 6}}, 24));
  Bytes pcx = fixture::PcxFile(5, 8, 4, 1, 1, 4, {1, 2, 3, 4});
  fixture::Append(pcx, fixture::PcxPalette({}));
  const Bytes icon =
      fixture::IconFile({{2, 0, fixture::IconImage(2, 1, 24, {}, {{0, 0}}, {{1, 0}})}});
  const Bytes gif = fixture::GifWriter(5, 4, {{1, 2, 3}, {4, 5, 6}})
                        .Image({0, 0, 1, 1, {1}, {}, false, 2})
                        .Trailer()
                        .bytes();
  const struct {
    const Bytes& data;
    PictureFormat format;
    int width, height;
  } cases[] = {{bmp, PictureFormat::Bmp, 3, 2},
               {pcx, PictureFormat::Pcx, 4, 1},
               {icon, PictureFormat::Icon, 2, 1},
               {gif, PictureFormat::Gif, 5, 4}};
  for (const auto& c : cases) {
    const auto picture = DecodePicture(c.data);
    ASSERT_TRUE(picture) << PictureFormatName(c.format);
    EXPECT_EQ(picture->format, c.format);
    EXPECT_EQ(picture->width, c.width) << PictureFormatName(c.format);
    EXPECT_EQ(picture->height, c.height) << PictureFormatName(c.format);
    EXPECT_FALSE(picture->image.empty());
    EXPECT_FALSE(picture->animated);
  }
  EXPECT_FALSE(DecodePicture(Bytes{}));
  const std::string page = "<html><body>404 Not Found</body></html>";
  EXPECT_FALSE(DecodePicture(Bytes(page.begin(), page.end())));
}

}  // namespace
}  // namespace varnelo::imaging
