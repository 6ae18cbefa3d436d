#include "imaging/bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using fixture::Bmp;
using fixture::Bytes;
using fixture::DibHeader;
using fixture::DibPalette;
using fixture::DibRows;
using fixture::PixelAt;
using fixture::Rgb;

const std::vector<Rgb> kFourColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// A 3 × 2 picture: top row red green blue, bottom row blue (10,20,30) red.
const std::vector<std::vector<std::uint32_t>> kIndexRows = {{0, 1, 2}, {2, 3, 0}};
const std::vector<std::vector<std::uint32_t>> kRgbRows = {{0xFF0000, 0x00FF00, 0x0000FF},
                                                          {0x0000FF, 0x0A141E, 0xFF0000}};
const Rgb kExpected[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                             {{0, 0, 255}, {10, 20, 30}, {255, 0, 0}}};

void ExpectThreeByTwo(const Decoded<Bitmap>& decoded) {
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  ASSERT_EQ(decoded->width, 3);
  ASSERT_EQ(decoded->height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(PixelAt(*decoded, x, y), kExpected[y][x]) << "pixel " << x << "," << y;
      EXPECT_EQ(fixture::AlphaAt(*decoded, x, y), 255);
    }
  }
}

struct DepthCase {
  int bits;
  bool top_down;
};

class BmpDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BmpDepthTest, DecodesRowsUpright) {
  const auto [bits, top_down] = GetParam();
  const int rows = top_down ? -2 : 2;
  Bytes file;
  if (bits == 1) {
    // Two colours only: red for 0, blue for 1.
    const std::vector<std::vector<std::uint32_t>> mono = {{0, 1, 0}, {1, 0, 0}};
    file = Bmp(DibHeader(3, rows, 1), DibPalette({{255, 0, 0}, {0, 0, 255}}),
               DibRows(mono, 1, top_down));
    auto decoded = DecodeBmp(file);
    ASSERT_TRUE(decoded);
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_EQ(PixelAt(*decoded, 1, 0), blue);
    EXPECT_EQ(PixelAt(*decoded, 0, 0), red);
    EXPECT_EQ(PixelAt(*decoded, 0, 1), blue);
    EXPECT_EQ(PixelAt(*decoded, 2, 1), red);
    return;
  }
  if (bits <= 8) {
    file = Bmp(DibHeader(3, rows, bits, 0, 4), DibPalette(kFourColours),
               DibRows(kIndexRows, bits, top_down));
  } else {
    // The unused fourth byte of 32-bit pixels is set so that treating it as alpha shows.
    file = Bmp(DibHeader(3, rows, bits), {}, DibRows(kRgbRows, bits, top_down, 0x7F));
  }
  ExpectThreeByTwo(DecodeBmp(file));
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BmpDepthTest,
                         ::testing::Values(DepthCase{1, false}, DepthCase{4, false},
                                           DepthCase{8, false}, DepthCase{24, false},
                                           DepthCase{32, false}, DepthCase{8, true},
                                           DepthCase{24, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                           return std::to_string(info.param.bits) + "Bits" +
                                  (info.param.top_down ? "TopDown" : "BottomUp");
                         });

TEST(BmpPaletteTest, ZeroColoursUsedMeansFullTable) {
  // biClrUsed 0 at 4 bits: 16 entries precede the pixels, index 15 is the last one.
  std::vector<Rgb> sixteen(16, Rgb{1, 1, 1});
  sixteen[15] = {200, 100, 50};
  const Bytes file = Bmp(DibHeader(1, 1, 4, 0, 0), DibPalette(sixteen), DibRows({{15}}, 4));
  auto decoded = DecodeBmp(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{200, 100, 50}));
}

TEST(BmpPaletteTest, IndexBeyondStatedTableIsBlack) {
  // Two entries stated; index 3 would read the bytes after the table if not checked.
  const Bytes pixels = DibRows({{0, 3}}, 8);
  Bytes file = Bmp(DibHeader(2, 1, 8, 0, 2), DibPalette({{9, 9, 9}, {8, 8, 8}}), pixels, 8);
  // Fill the gap between table and pixels with a colour that must not show up.
  for (int i = 0; i < 8; ++i) file[14 + 40 + 8 + i] = 0x77;
  auto decoded = DecodeBmp(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{9, 9, 9}));
  EXPECT_EQ(PixelAt(*decoded, 1, 0), (Rgb{0, 0, 0}));
}

TEST(BmpPaletteTest, OversizedTableKeepsFirst256AndHonoursPixelOffset) {
  std::vector<Rgb> colours(300, Rgb{0, 0, 0});
  colours[255] = {1, 2, 3};
  colours[256] = {4, 5, 6};
  const Bytes file = Bmp(DibHeader(1, 1, 8, 0, 300), DibPalette(colours), DibRows({{255}}, 8));
  auto decoded = DecodeBmp(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{1, 2, 3}));
}

TEST(BmpPaletteTest, PixelOffsetSkipsGapAndUnusedTable) {
  // 24-bit pixels after an unused table and a gap: only bfOffBits finds them.
  const Bytes file =
      Bmp(DibHeader(3, 2, 24, 0, 4), DibPalette(kFourColours), DibRows(kRgbRows, 24), 100);
  ExpectThreeByTwo(DecodeBmp(file));
}

struct RejectCase {
  const char* name;
  Bytes file;
  DecodeError expected;
};

Bytes Truncate(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes WithPixelOffset(Bytes bytes, std::uint32_t offset) {
  bytes[10] = offset & 0xFF;
  bytes[11] = (offset >> 8) & 0xFF;
  bytes[12] = (offset >> 16) & 0xFF;
  bytes[13] = offset >> 24;
  return bytes;
}

const Bytes kGood24 = Bmp(DibHeader(3, 2, 24), {}, DibRows(kRgbRows, 24));

class BmpRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(BmpRejectTest, IsNoPicture) {
  auto decoded = DecodeBmp(GetParam().file);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), GetParam().expected) << DecodeErrorName(decoded.error());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BmpRejectTest,
    ::testing::Values(
        RejectCase{"CoreHeader", Bmp(DibHeader(3, 2, 24, 0, 0, 12), {}, DibRows(kRgbRows, 24)),
                   DecodeError::Unsupported},
        RejectCase{"V5Header", Bmp(DibHeader(3, 2, 24, 0, 0, 124), {}, DibRows(kRgbRows, 24)),
                   DecodeError::Unsupported},
        RejectCase{"Rle8", Bmp(DibHeader(3, 2, 8, 1), DibPalette(kFourColours), Bytes(16, 0)),
                   DecodeError::Unsupported},
        RejectCase{"Bitfields", Bmp(DibHeader(3, 2, 32, 3), {}, DibRows(kRgbRows, 32)),
                   DecodeError::Unsupported},
        RejectCase{"TwoBits", Bmp(DibHeader(3, 2, 2), DibPalette(kFourColours), Bytes(8, 0)),
                   DecodeError::Unsupported},
        RejectCase{"SixteenBits", Bmp(DibHeader(3, 2, 16), {}, Bytes(16, 0)),
                   DecodeError::Unsupported},
        RejectCase{"ZeroWidth", Bmp(DibHeader(0, 2, 24), {}, Bytes(16, 0)), DecodeError::Malformed},
        RejectCase{"ZeroHeight", Bmp(DibHeader(3, 0, 24), {}, Bytes(16, 0)),
                   DecodeError::Malformed},
        RejectCase{"PixelsCutShort", Truncate(kGood24, kGood24.size() - 1), DecodeError::Truncated},
        RejectCase{"HeaderCutShort", Truncate(kGood24, 40), DecodeError::Truncated},
        RejectCase{"PixelOffsetPastEnd", WithPixelOffset(kGood24, 0xFFFFFFF0u),
                   DecodeError::Truncated},
        RejectCase{"PixelOffsetInsideHeader", WithPixelOffset(kGood24, 20), DecodeError::Malformed},
        RejectCase{
            "TablePastEnd",
            Bmp(DibHeader(3, 2, 8, 0, 305402420), DibPalette(kFourColours), DibRows(kIndexRows, 8)),
            DecodeError::Truncated}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// Sizes at and beyond the limits. Oversized headers come with no pixel data at all: the
// limit must be what refuses them, before any allocation or read.
struct LimitCase {
  std::int32_t width;
  std::int32_t height;
  bool fits;
};

class BmpLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BmpLimitTest, RefusesOversizedPictures) {
  const auto [width, height, fits] = GetParam();
  Bytes pixels;
  if (fits) pixels.assign(static_cast<std::size_t>((width + 31) / 32 * 4) * height, 0);
  const Bytes file =
      Bmp(DibHeader(width, height, 1), DibPalette({{0, 0, 0}, {255, 255, 255}}), pixels);
  auto decoded = DecodeBmp(file);
  if (fits) {
    ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
    EXPECT_EQ(decoded->width, width);
    EXPECT_EQ(decoded->height, height);
  } else {
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), DecodeError::TooLarge);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BmpLimitTest,
    ::testing::Values(LimitCase{16384, 2, true}, LimitCase{2, 16384, true},
                      // The decoding budget: 12 Mi pixels at most.
                      LimitCase{4096, 3072, true}, LimitCase{4096, 3073, false},
                      LimitCase{16385, 1, false}, LimitCase{1, -16385, false},
                      LimitCase{8192, 8193, false}, LimitCase{3000000, 2000000, false},
                      LimitCase{1, INT32_MIN, false}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace varnelo::imaging
