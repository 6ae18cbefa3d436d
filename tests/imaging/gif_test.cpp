#include "imaging/gif.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "imaging/lzw.h"
#include "imaging/picture.h"
#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using fixture::Bytes;
using fixture::GifImage;
using fixture::GifWriter;
using fixture::PixelAt;
using fixture::Rgb;

const std::vector<Rgb> kTable = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

GifImage Image(int width, int height, std::vector<std::uint8_t> indices) {
  GifImage image;
  image.width = width;
  image.height = height;
  image.indices = std::move(indices);
  return image;
}

// Indices of `bitmap` looked up in kTable (-1 for a colour not in it).
std::vector<int> IndicesOf(const Bitmap& bitmap) {
  std::vector<int> out;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      int found = -1;
      for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (PixelAt(bitmap, x, y) == kTable[i]) found = static_cast<int>(i);
      }
      out.push_back(found);
    }
  }
  return out;
}

std::vector<int> AsInts(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// --- LZW ---------------------------------------------------------------------------------

std::vector<std::uint8_t> LzwRoundTrip(const std::vector<std::uint8_t>& indices, int min_code_size,
                                       bool defer_clear, std::size_t* end = nullptr) {
  const Bytes data = fixture::SubBlocks(fixture::LzwEncode(indices, min_code_size, defer_clear));
  LzwDecoder decoder(data, 0, min_code_size);
  std::vector<std::uint8_t> out(indices.size() + 16);
  out.resize(decoder.Read(out));
  if (end) *end = decoder.EndOfData() == data.size() ? data.size() : 0;
  return out;
}

TEST(LzwTest, RoundTripsRunsAndNoise) {
  // Long runs exercise the code-equals-next-entry case, noise the growth to 12-bit codes
  // and, past 4096 entries, the table reset (or, deferred, a full table).
  std::mt19937 random(7);
  std::vector<std::uint8_t> indices;
  for (int i = 0; i < 3000; ++i) indices.push_back(3);
  for (int i = 0; i < 60000; ++i) indices.push_back(static_cast<std::uint8_t>(random() % 16));
  for (int i = 0; i < 500; ++i) indices.push_back(static_cast<std::uint8_t>(i % 4));
  for (bool defer : {false, true}) {
    std::size_t end = 0;
    EXPECT_EQ(LzwRoundTrip(indices, 4, defer, &end), indices) << "defer " << defer;
    EXPECT_NE(end, 0u) << "stops at the chain's terminator";
  }
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
  EXPECT_EQ(LzwRoundTrip(bytes, 8, false), bytes);
}

TEST(LzwTest, CodeOfTheEntryAboutToBeDefinedDecodes) {
  // Minimum code size 2, 3-bit codes: clear(4) 1 6 end(5). Code 6 is the entry that the
  // pair (1, 6) itself defines, so it stands for 1 followed by its own first index: 1 1.
  //   LSB first: 4 | 1 << 3 | 6 << 6 | 5 << 9 = 0x0B8C
  const Bytes data = {2, 0x8C, 0x0B, 0};
  LzwDecoder decoder(data, 0, 2);
  std::vector<std::uint8_t> out(8);
  out.resize(decoder.Read(out));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 1, 1}));
  EXPECT_EQ(decoder.EndOfData(), data.size());
}

TEST(LzwTest, StopsAtInvalidCodeAndOutOfData) {
  // clear(4) 1 then code 7, beyond the next free entry (6).
  //   4 | 1 << 3 | 7 << 6 = 0x1CC
  const Bytes invalid = {2, 0xCC, 0x01, 0};
  LzwDecoder decoder(invalid, 0, 2);
  std::vector<std::uint8_t> out(8);
  EXPECT_EQ(decoder.Read(out), 1u);
  EXPECT_EQ(decoder.Read(out), 0u);
  EXPECT_EQ(decoder.EndOfData(), invalid.size());

  // A chain whose length byte promises more than the data holds.
  const Bytes cut = {200, 0x4C};
  LzwDecoder short_decoder(cut, 0, 2);
  EXPECT_EQ(short_decoder.Read(out), 1u);  // clear, 1, then out of data
  EXPECT_EQ(short_decoder.EndOfData(), cut.size());
}

// --- Header and structure ----------------------------------------------------------------

TEST(GifTest, ThirteenByteHeaderIsNoPicture) {
  const Bytes header = GifWriter(1, 1, {}).bytes();
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(SniffPicture(header), PictureFormat::Gif);
  EXPECT_FALSE(DecodePicture(header));
  EXPECT_FALSE(DecodePicture(Bytes{'G', 'I', 'F', '8', '9'}));
}

struct RejectCase {
  const char* name;
  Bytes file;
  DecodeError expected;
};

Bytes GlobalTableReachingEnd() {
  Bytes file = GifWriter(1, 1, kTable).bytes();  // 13 + 12 bytes, nothing after the table
  return file;
}

class GifRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(GifRejectTest, IsNoPicture) {
  auto decoded = DecodeGif(GetParam().file);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), GetParam().expected) << DecodeErrorName(decoded.error());
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

const Bytes kOnePixel = GifWriter(1, 1, kTable).Image(Image(1, 1, {1})).Trailer().bytes();
// Offset of the LZW minimum code size byte in kOnePixel.
constexpr std::size_t kCodeSizeAt = 13 + 12 + 10;

INSTANTIATE_TEST_SUITE_P(
    Table, GifRejectTest,
    ::testing::Values(
        RejectCase{"FourteenBytesNoImage", GifWriter(1, 1, {}).Trailer().bytes(),
                   DecodeError::NoImage},
        RejectCase{"GlobalTableReachesEnd", GlobalTableReachingEnd(), DecodeError::Truncated},
        RejectCase{"OnlyExtensions", GifWriter(2, 2, kTable).Comment("x").Trailer().bytes(),
                   DecodeError::NoImage},
        RejectCase{"UnknownBlockBeforeImage",
                   GifWriter(1, 1, kTable).Raw({0x42}).Image(Image(1, 1, {1})).bytes(),
                   DecodeError::NoImage},
        RejectCase{"CodeSize255", WithByte(kOnePixel, kCodeSizeAt, 255), DecodeError::Malformed},
        RejectCase{"CodeSize9", WithByte(kOnePixel, kCodeSizeAt, 9), DecodeError::Malformed},
        RejectCase{"CodeSize0", WithByte(kOnePixel, kCodeSizeAt, 0), DecodeError::Malformed},
        RejectCase{"ScreenTooWide", GifWriter(16385, 1, kTable).Image(Image(1, 1, {1})).bytes(),
                   DecodeError::TooLarge},
        RejectCase{"ScreenTooManyPixels",
                   GifWriter(8192, 8193, kTable).Image(Image(1, 1, {1})).bytes(),
                   DecodeError::TooLarge},
        RejectCase{"FirstImageTooLarge",
                   GifWriter(1, 1, kTable).Image(Image(16385, 1, {})).Trailer().bytes(),
                   DecodeError::TooLarge},
        RejectCase{"FirstImageBeyondTheBudget",
                   GifWriter(1, 1, kTable).Image(Image(4096, 3073, {})).Trailer().bytes(),
                   DecodeError::TooLarge},
        RejectCase{"SingleEmptyImage",
                   GifWriter(2, 2, kTable).Image(Image(0, 0, {})).Trailer().bytes(),
                   DecodeError::NoImage}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// --- Still or animated -------------------------------------------------------------------

struct AfterImageCase {
  const char* name;
  Bytes after;
  bool animated;
};

class GifAnimatedTest : public ::testing::TestWithParam<AfterImageCase> {};

TEST_P(GifAnimatedTest, AtMostOneByteAfterFirstImageIsStill) {
  const Bytes file =
      GifWriter(3, 2, kTable).Image(Image(2, 1, {1, 2})).Raw(GetParam().after).bytes();
  auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->animated, GetParam().animated);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  if (GetParam().animated) {
    EXPECT_TRUE(picture->image.empty());
  } else {
    ASSERT_EQ(picture->image.width, 2);
    EXPECT_EQ(IndicesOf(picture->image), (std::vector<int>{1, 2}));
  }
}

// Another image and the trailer: the writer's output less its 13-byte header.
Bytes SecondImage() {
  const Bytes file = GifWriter(1, 1, {}).Image(Image(1, 1, {3})).Trailer().bytes();
  return Bytes(file.begin() + 13, file.end());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GifAnimatedTest,
    ::testing::Values(AfterImageCase{"Nothing", {}, false},
                      AfterImageCase{"Trailer", {0x3B}, false},
                      AfterImageCase{"AnyOneByte", {0x00}, false},
                      AfterImageCase{"TwoBytes", {0x3B, 0x3B}, true},
                      AfterImageCase{"CommentThenTrailer", {0x21, 0xFE, 1, 'x', 0, 0x3B}, true},
                      AfterImageCase{"SecondImage", SecondImage(), true}),
    [](const ::testing::TestParamInfo<AfterImageCase>& info) {
      return std::string(info.param.name);
    });

// --- First image -------------------------------------------------------------------------

TEST(GifTest, FirstImageIsOpaqueAtItsOwnSize) {
  // The transparent index still shows its colour, and the offset does not move the image.
  GifImage image = Image(2, 2, {0, 1, 2, 3});
  image.left = 5;
  image.top = 7;
  const Bytes file = GifWriter(4, 4, kTable).Control(0, true, 0, 1).Image(image).Trailer().bytes();
  auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->animated);
  EXPECT_EQ(picture->width, 4);
  ASSERT_EQ(picture->image.width, 2);
  ASSERT_EQ(picture->image.height, 2);
  EXPECT_EQ(IndicesOf(picture->image), (std::vector<int>{0, 1, 2, 3}));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(fixture::AlphaAt(picture->image, x, y), 255);
  }
}

TEST(GifTest, AnAnimationsScreenMustFitTheCanvasBudget) {
  // A still picture's logical screen only sets its display size; an animation's is a
  // canvas, and a saved area as large, held for as long as it plays.
  auto still = DecodeGif(GifWriter(3072, 2049, kTable).Image(Image(1, 1, {1})).Trailer().bytes());
  ASSERT_TRUE(still) << DecodeErrorName(still.error());
  EXPECT_FALSE(still->animated);
  auto fits = DecodeGif(
      GifWriter(3072, 2048, kTable).Image(Image(1, 1, {1})).Image(Image(1, 1, {2})).bytes());
  ASSERT_TRUE(fits) << DecodeErrorName(fits.error());
  EXPECT_TRUE(fits->animated);
  EXPECT_TRUE(fits->first_image.empty());  // not decoded: the canvas is shown instead
  auto beyond = DecodeGif(
      GifWriter(3072, 2049, kTable).Image(Image(1, 1, {1})).Image(Image(1, 1, {2})).bytes());
  ASSERT_FALSE(beyond);
  EXPECT_EQ(beyond.error(), DecodeError::TooLarge);
}

TEST(GifTest, InterlacedRowsComeOutInPictureOrder) {
  // 19 rows cover every pass, each row a different colour pattern.
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 3; ++x) indices.push_back(static_cast<std::uint8_t>((y + x) % 4));
  }
  GifImage image = Image(3, 19, indices);
  image.interlaced = true;
  auto decoded = DecodeGif(GifWriter(3, 19, kTable).Image(image).Trailer().bytes());
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  EXPECT_EQ(IndicesOf(decoded->first_image), AsInts(indices));
}

TEST(GifTest, LocalTableOverridesGlobalAndMissingTableIsBlack) {
  GifImage local = Image(2, 1, {0, 1});
  local.local_table = {{10, 20, 30}, {40, 50, 60}};
  auto decoded = DecodeGif(GifWriter(2, 1, kTable).Image(local).Trailer().bytes());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(decoded->first_image, 1, 0), (Rgb{40, 50, 60}));

  // No table at all, and an index beyond a 2-entry table: black.
  auto bare = DecodeGif(GifWriter(2, 1, {}).Image(Image(2, 1, {1, 3})).Trailer().bytes());
  ASSERT_TRUE(bare);
  EXPECT_EQ(PixelAt(bare->first_image, 0, 0), (Rgb{0, 0, 0}));
  GifImage small = Image(1, 1, {3});
  small.local_table = {{9, 9, 9}, {9, 9, 9}};
  auto beyond = DecodeGif(GifWriter(1, 1, {}).Image(small).Trailer().bytes());
  ASSERT_TRUE(beyond);
  EXPECT_EQ(PixelAt(beyond->first_image, 0, 0), (Rgb{0, 0, 0}));
}

TEST(GifTest, ExtraPixelsAreDroppedAndMissingOnesAreIndexZero) {
  Bytes many = GifWriter(2, 1, kTable).Image(Image(2, 1, {2, 3, 1, 1, 1, 1})).Trailer().bytes();
  // The writer encodes all given indices; the descriptor says 2 × 1.
  auto decoded = DecodeGif(many);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(IndicesOf(decoded->first_image), (std::vector<int>{2, 3}));
  EXPECT_FALSE(decoded->animated);

  auto few = DecodeGif(GifWriter(2, 2, kTable).Image(Image(2, 2, {3})).Trailer().bytes());
  ASSERT_TRUE(few);
  EXPECT_EQ(IndicesOf(few->first_image), (std::vector<int>{3, 0, 0, 0}));
}

TEST(GifTest, ExtensionsOfAnyLabelAreSkippedBeforeTheImage) {
  const Bytes file = GifWriter(1, 1, kTable)
                         .Loop(0)
                         .Comment("hello")
                         .Raw({0x21, 0x2A, 2, 'a', 'b', 0})  // unknown label
                         .Control(2, false, 10, 0)
                         .Image(Image(1, 1, {2}))
                         .Trailer()
                         .bytes();
  auto decoded = DecodeGif(file);
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  EXPECT_EQ(IndicesOf(decoded->first_image), (std::vector<int>{2}));
  EXPECT_FALSE(decoded->animated);
}

TEST(GifTest, Gif87aAndSmallSubBlocks) {
  Bytes file = GifWriter(2, 2, kTable, "GIF87a").bytes();
  const Bytes descriptor = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2};
  fixture::Append(file, descriptor);
  fixture::Append(file, fixture::SubBlocks(fixture::LzwEncode({1, 2, 3, 1}, 2), 1));
  file.push_back(0x3B);
  auto decoded = DecodeGif(file);
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  EXPECT_EQ(IndicesOf(decoded->first_image), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_FALSE(decoded->animated);
}

}  // namespace
}  // namespace varnelo::imaging
