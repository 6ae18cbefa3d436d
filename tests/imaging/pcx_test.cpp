#include "imaging/pcx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using fixture::Append;
using fixture::Bytes;
using fixture::PcxFile;
using fixture::PcxPalette;
using fixture::PcxRunLength;
using fixture::PixelAt;
using fixture::Rgb;

std::vector<Rgb> Palette() {
  std::vector<Rgb> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i / 2)};
  }
  return colours;
}

Rgb PaletteColour(int index) { return Palette()[index]; }

// 5 × 3 pixels in 6-byte lines (one padding byte): index = 40·y + x, plus a run of 0xC3
// (a value that needs the run form even alone) and a long run across the padding.
const Bytes kLines = {0, 1, 2, 3, 4, 9, 40, 0xC3, 0xC3, 0xC3, 44, 9, 200, 200, 200, 200, 200, 200};

Bytes EightBitFile(const Bytes& body) {
  Bytes file = PcxFile(5, 8, 5, 3, 1, 6, body);
  Append(file, PcxPalette(Palette()));
  return file;
}

TEST(PcxTest, DecodesEightBitRunLengthWithEndPalette) {
  auto decoded = DecodePcx(EightBitFile(PcxRunLength(kLines)));
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  ASSERT_EQ(decoded->width, 5);
  ASSERT_EQ(decoded->height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(PixelAt(*decoded, x, y), PaletteColour(kLines[y * 6 + x])) << x << "," << y;
      EXPECT_EQ(fixture::AlphaAt(*decoded, x, y), 255);
    }
  }
}

TEST(PcxTest, RunsMayCrossScanLines) {
  // One run of 18 bytes fills all three lines.
  auto decoded = DecodePcx(EightBitFile({0xC0 | 18, 77}));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), PaletteColour(77));
  EXPECT_EQ(PixelAt(*decoded, 4, 2), PaletteColour(77));
}

TEST(PcxTest, DecodesOneBitVersion3BlackAndWhite) {
  // 10 × 2 in 2-byte lines: 1010101010 / 0000011111.
  const Bytes raw = {0b10101010, 0b10000000, 0b00000111, 0b11000000};
  auto decoded = DecodePcx(PcxFile(3, 1, 10, 2, 1, 2, PcxRunLength(raw)));
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  ASSERT_EQ(decoded->width, 10);
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(PixelAt(*decoded, x, 0), x % 2 == 0 ? white : black) << x;
    EXPECT_EQ(PixelAt(*decoded, x, 1), x >= 5 ? white : black) << x;
  }
}

TEST(PcxTest, WindowOriginIsSubtracted) {
  Bytes file = EightBitFile(PcxRunLength(kLines));
  // xmin = 1, xmax = 5 (width 5), ymin = 2, ymax = 4 (height 3).
  file[4] = 1;
  file[6] = 2;
  file[8] = 5;
  file[10] = 4;
  auto decoded = DecodePcx(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
}

struct RejectCase {
  const char* name;
  Bytes file;
  DecodeError expected;
};

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes OversizedWindow(std::uint16_t xmax, std::uint16_t ymax) {
  Bytes file = PcxFile(5, 8, 1, 1, 1, 0xFFFF, {});
  file[8] = xmax & 0xFF;
  file[9] = xmax >> 8;
  file[10] = ymax & 0xFF;
  file[11] = ymax >> 8;
  Append(file, PcxPalette({}));
  return file;
}

const Bytes kGood = EightBitFile(PcxRunLength(kLines));

// A 1-bit file of 2 lines of 63 bytes whose data is `runs` runs of 63 white bytes.
Bytes LongRuns(int runs) {
  Bytes body;
  for (int i = 0; i < runs; ++i) Append(body, {0xC0 | 63, 0xFF});
  return PcxFile(3, 1, 63 * 8, 2, 1, 63, body);
}

TEST(PcxTest, DataThatCannotFillTheRowsIsRefusedBeforeDecoding) {
  // Two runs of 63 fill both lines: the longest runs are believed exactly.
  auto full = DecodePcx(LongRuns(2));
  ASSERT_TRUE(full) << DecodeErrorName(full.error());
  EXPECT_EQ(PixelAt(*full, 503, 1), (Rgb{255, 255, 255}));
  // One byte less could never fill them, and a header declaring 2048 × 2048 with two
  // bytes of data is refused the same way, without reserving its 16 MiB.
  Bytes short_by_one = LongRuns(2);
  short_by_one.pop_back();
  for (const Bytes& file : {short_by_one, PcxFile(3, 1, 2048, 2048, 1, 256, {0xC2, 0xFF})}) {
    auto decoded = DecodePcx(file);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), DecodeError::Truncated);
  }
}

class PcxRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(PcxRejectTest, IsNoPicture) {
  auto decoded = DecodePcx(GetParam().file);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), GetParam().expected) << DecodeErrorName(decoded.error());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PcxRejectTest,
    ::testing::Values(
        RejectCase{"NoPaletteMarker", WithByte(kGood, kGood.size() - 769, 0x0B),
                   DecodeError::Malformed},
        RejectCase{"ThreePlanes", WithByte(kGood, 65, 3), DecodeError::Unsupported},
        RejectCase{"OneBitVersion5", PcxFile(5, 1, 8, 1, 1, 2, {0, 0}), DecodeError::Unsupported},
        RejectCase{"LineShorterThanWidth", WithByte(kGood, 66, 4), DecodeError::Malformed},
        RejectCase{"DataEndsEarly", EightBitFile(Bytes(kLines.begin(), kLines.begin() + 10)),
                   DecodeError::Truncated},
        RejectCase{"RunCountWithoutValue", EightBitFile({0xC5}), DecodeError::Truncated},
        RejectCase{"NoRoomForPalette", PcxFile(5, 8, 1, 1, 1, 1, {7}), DecodeError::Truncated},
        RejectCase{"WindowInverted", WithByte(kGood, 4, 9), DecodeError::Malformed},
        RejectCase{"TooWide", OversizedWindow(16384, 0), DecodeError::TooLarge},
        RejectCase{"TooManyPixels", OversizedWindow(8191, 8192), DecodeError::TooLarge},
        // Past the decoding budget: 4096 × 3073 needs more than 48 MiB of pixels.
        RejectCase{"BeyondTheBudget", OversizedWindow(4095, 3072), DecodeError::TooLarge}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelo::imaging
