#include "imaging/icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/picture.h"
#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using fixture::AlphaAt;
using fixture::Bytes;
using fixture::IconEntry;
using fixture::IconFile;
using fixture::IconImage;
using fixture::PixelAt;
using fixture::Rgb;

// A 2 × 1 one-colour 24-bit entry image; the colour identifies the entry.
Bytes SolidEntry(std::uint32_t rgb) { return IconImage(2, 1, 24, {}, {{rgb, rgb}}, {{0, 0}}); }

struct ChoiceCase {
  const char* name;
  // (width byte, colour-count byte) per entry
  std::vector<std::pair<int, int>> entries;
  int chosen;
};

class IconChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(IconChoiceTest, PicksFirst32WideWithMoreThan15ColoursElseLast) {
  std::vector<IconEntry> entries;
  for (std::size_t i = 0; i < GetParam().entries.size(); ++i) {
    const auto [width, colours] = GetParam().entries[i];
    entries.push_back({static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(colours),
                       SolidEntry(0x101010u * static_cast<std::uint32_t>(i + 1))});
  }
  auto decoded = DecodeIcon(IconFile(entries));
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  const auto level = static_cast<std::uint8_t>(0x10 * (GetParam().chosen + 1));
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{level, level, level}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconChoiceTest,
    ::testing::Values(ChoiceCase{"SingleEntry", {{16, 0}}, 0},
                      ChoiceCase{"FirstQualifies", {{32, 16}, {32, 255}}, 0},
                      ChoiceCase{"LaterQualifies", {{48, 16}, {32, 0}, {32, 16}, {32, 16}}, 2},
                      ChoiceCase{"FifteenColoursIsTooFew", {{32, 15}, {16, 16}}, 1},
                      ChoiceCase{"NoneQualifiesTakesLast", {{16, 16}, {48, 0}, {0, 0}}, 2},
                      ChoiceCase{"WidthByteZeroIsNot32", {{0, 16}, {24, 0}}, 1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct DepthCase {
  int bits;
  std::vector<Rgb> palette;
  std::vector<std::vector<std::uint32_t>> colour_rows;
};

class IconDepthTest : public ::testing::TestWithParam<DepthCase> {};

// 3 × 2 entries at every depth: the top-left and bottom-right pixels are masked.
TEST_P(IconDepthTest, MaskedPixelsGetAlphaZero) {
  const DepthCase& c = GetParam();
  const std::vector<std::vector<std::uint32_t>> mask = {{1, 0, 0}, {0, 0, 1}};
  const Bytes file = IconFile({{3, 0, IconImage(3, 2, c.bits, c.palette, c.colour_rows, mask)}});
  auto decoded = DecodeIcon(file);
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  ASSERT_EQ(decoded->width, 3);
  ASSERT_EQ(decoded->height, 2);
  const Rgb expected[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                              {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(PixelAt(*decoded, x, y), expected[y][x]) << x << "," << y;
      EXPECT_EQ(AlphaAt(*decoded, x, y), mask[y][x] ? 0 : 255) << x << "," << y;
    }
  }
}

const std::vector<Rgb> kRgbTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const std::vector<std::vector<std::uint32_t>> kIndexRows = {{0, 1, 2}, {2, 1, 0}};
const std::vector<std::vector<std::uint32_t>> kRgbRows = {{0xFF0000, 0x00FF00, 0x0000FF},
                                                          {0x0000FF, 0x00FF00, 0xFF0000}};

INSTANTIATE_TEST_SUITE_P(AllDepths, IconDepthTest,
                         ::testing::Values(DepthCase{4, kRgbTable, kIndexRows},
                                           DepthCase{8, kRgbTable, kIndexRows},
                                           DepthCase{24, {}, kRgbRows},
                                           DepthCase{32, {}, kRgbRows}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                           return std::to_string(info.param.bits) + "Bits";
                         });

TEST(IconDepthTest, OneBitEntry) {
  const Bytes file =
      IconFile({{2, 2, IconImage(2, 1, 1, {{0, 0, 0}, {255, 255, 255}}, {{1, 0}}, {{0, 1}})}});
  auto decoded = DecodeIcon(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(AlphaAt(*decoded, 0, 0), 255);
  EXPECT_EQ(AlphaAt(*decoded, 1, 0), 0);
}

TEST(IconDepthTest, AlphaByteOf32BitEntryIsIgnored) {
  // The unused byte says transparent everywhere; only the mask may decide.
  Bytes image = fixture::DibHeader(1, 2, 32);
  fixture::Append(image, fixture::DibRows({{0x123456}}, 32, false, 0x00));
  fixture::Append(image, fixture::DibRows({{0}}, 1));
  auto decoded = DecodeIcon(IconFile({{1, 0, image}}));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(PixelAt(*decoded, 0, 0), (Rgb{0x12, 0x34, 0x56}));
  EXPECT_EQ(AlphaAt(*decoded, 0, 0), 255);
}

TEST(IconPictureTest, CursorSizeIsBitmapWidthByHalfHeight) {
  std::vector<std::vector<std::uint32_t>> rows(5, std::vector<std::uint32_t>(4, 0x00FF00));
  std::vector<std::vector<std::uint32_t>> mask(5, std::vector<std::uint32_t>(4, 0));
  auto picture = DecodePicture(IconFile({{4, 0, IconImage(4, 5, 24, {}, rows, mask)}}, 2));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->format, PictureFormat::Cursor);
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(picture->height, 5);
  EXPECT_EQ(picture->image.width, 4);
  EXPECT_EQ(picture->image.height, 5);
}

struct RejectCase {
  const char* name;
  Bytes file;
  DecodeError expected;
};

Bytes CutShort(Bytes bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

Bytes WithEntryOffset(Bytes bytes, std::uint32_t offset) {
  for (int i = 0; i < 4; ++i) bytes[6 + 12 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  return bytes;
}

const Bytes kPngEntry = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
const Bytes kGoodIcon = IconFile({{2, 0, SolidEntry(0x123456)}});

class IconRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(IconRejectTest, IsNoPicture) {
  auto decoded = DecodeIcon(GetParam().file);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), GetParam().expected) << DecodeErrorName(decoded.error());
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconRejectTest,
    ::testing::Values(
        RejectCase{"PngEntry", IconFile({{0, 0, kPngEntry}}), DecodeError::Unsupported},
        RejectCase{"ChosenPngEntry", IconFile({{16, 0, SolidEntry(1)}, {0, 0, kPngEntry}}),
                   DecodeError::Unsupported},
        RejectCase{"MaskCutShort", CutShort(kGoodIcon, 1), DecodeError::Truncated},
        RejectCase{"DirectoryCutShort", Bytes(kGoodIcon.begin(), kGoodIcon.begin() + 12),
                   DecodeError::Truncated},
        RejectCase{"EntryOffsetPastEnd", WithEntryOffset(kGoodIcon, 0xFFFFFFFFu),
                   DecodeError::Truncated},
        RejectCase{"TwoBitEntry", IconFile({{2, 0, fixture::DibHeader(2, 2, 2)}}),
                   DecodeError::Unsupported},
        RejectCase{"RleEntry", IconFile({{2, 0, fixture::DibHeader(2, 2, 8, 1)}}),
                   DecodeError::Unsupported},
        RejectCase{"BitmapOneRowHigh", IconFile({{2, 0, fixture::DibHeader(2, 1, 24)}}),
                   DecodeError::Malformed},
        RejectCase{"OversizedEntry", IconFile({{0, 0, fixture::DibHeader(16385, 2, 1)}}),
                   DecodeError::TooLarge},
        RejectCase{"OversizedPixelCount", IconFile({{0, 0, fixture::DibHeader(8224, 2 * 8224, 1)}}),
                   DecodeError::TooLarge},
        RejectCase{"EntryBeyondTheBudget",
                   IconFile({{0, 0, fixture::DibHeader(4096, 2 * 3073, 1)}}),
                   DecodeError::TooLarge},
        RejectCase{"NoEntries", Bytes{0, 0, 1, 0, 0, 0}, DecodeError::NoImage}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelo::imaging
