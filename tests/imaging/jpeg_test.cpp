#include "imaging/jpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/imaging/fixtures.h"
#include "tests/imaging/picture_bombs.h"

namespace varnelo::imaging {
namespace {

using fixture::Bytes;
using fixture::PixelAt;

using Coding = fixture::JpegCoding;

// Compresses a width × height picture whose left half is (200, 40, 60) and right half
// (30, 90, 220) (or grey 50 / 180 for a single-component file) at quality 95.
Bytes MakeJpeg(int width, int height, int components, Coding coding) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
  for (int x = 0; x < width; ++x) {
    const bool left = x < width / 2;
    std::uint8_t* p = &row[static_cast<std::size_t>(x) * components];
    if (components == 1) {
      p[0] = left ? 50 : 180;
    } else if (components == 3) {
      p[0] = left ? 200 : 30;
      p[1] = left ? 40 : 90;
      p[2] = left ? 60 : 220;
    } else {
      p[0] = p[1] = p[2] = p[3] = 100;
    }
  }
  return fixture::EncodeJpeg(width, height, components, 95, coding, row);
}

// Away from the colour edge the decoded colour stays within a few levels of the original.
void ExpectHalves(const Bitmap& bitmap, fixture::Rgb left, fixture::Rgb right) {
  for (int y : {0, bitmap.height / 2, bitmap.height - 1}) {
    const fixture::Rgb l = PixelAt(bitmap, 1, y);
    const fixture::Rgb r = PixelAt(bitmap, bitmap.width - 2, y);
    EXPECT_NEAR(l.r, left.r, 4) << "row " << y;
    EXPECT_NEAR(l.g, left.g, 4) << "row " << y;
    EXPECT_NEAR(l.b, left.b, 4) << "row " << y;
    EXPECT_NEAR(r.r, right.r, 4) << "row " << y;
    EXPECT_NEAR(r.g, right.g, 4) << "row " << y;
    EXPECT_NEAR(r.b, right.b, 4) << "row " << y;
  }
  EXPECT_EQ(fixture::AlphaAt(bitmap, 0, 0), 255);
}

class JpegCodingTest : public ::testing::TestWithParam<Coding> {};

TEST_P(JpegCodingTest, HuffmanCodedColourDecodes) {
  auto decoded = DecodeJpeg(MakeJpeg(35, 21, 3, GetParam()));
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  EXPECT_EQ(decoded->width, 35);
  EXPECT_EQ(decoded->height, 21);
  ExpectHalves(*decoded, {200, 40, 60}, {30, 90, 220});
}

INSTANTIATE_TEST_SUITE_P(Codings, JpegCodingTest,
                         ::testing::Values(Coding::kBaseline, Coding::kProgressive),
                         [](const ::testing::TestParamInfo<Coding>& info) {
                           return info.param == Coding::kBaseline ? "Baseline" : "Progressive";
                         });

TEST(JpegTest, GreyscaleExpandsToGreyRgb) {
  auto decoded = DecodeJpeg(MakeJpeg(16, 8, 1, Coding::kBaseline));
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  for (int x = 0; x < 16; ++x) {
    const fixture::Rgb p = PixelAt(*decoded, x, 3);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
  }
  ExpectHalves(*decoded, {50, 50, 50}, {180, 180, 180});
}

TEST(JpegTest, ArithmeticCodingIsRefused) {
  // The library on this system can decode it, which is why the decoder must check.
  auto decoded = DecodeJpeg(MakeJpeg(16, 8, 3, Coding::kArithmetic));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), DecodeError::Unsupported);
}

TEST(JpegTest, CmykIsNoPicture) { EXPECT_FALSE(DecodeJpeg(MakeJpeg(16, 8, 4, Coding::kBaseline))); }

TEST(JpegTest, TruncatedFileDecodesAtFullSize) {
  Bytes file = MakeJpeg(64, 64, 3, Coding::kBaseline);
  // Cut halfway through the entropy-coded data that follows the start-of-scan marker.
  std::size_t scan = 0;
  while (scan + 1 < file.size() && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) ++scan;
  ASSERT_LT(scan + 1, file.size());
  file.resize(scan + (file.size() - scan) / 2);
  auto decoded = DecodeJpeg(file);
  ASSERT_TRUE(decoded) << DecodeErrorName(decoded.error());
  EXPECT_EQ(decoded->width, 64);
  EXPECT_EQ(decoded->height, 64);
  // The top rows were received in full.
  const fixture::Rgb top = PixelAt(*decoded, 1, 0);
  EXPECT_NEAR(top.r, 200, 4);
}

TEST(JpegTest, CorruptOrCutHeadersAreNoPicture) {
  const Bytes good = MakeJpeg(16, 8, 3, Coding::kBaseline);
  const std::vector<Bytes> bad = {
      Bytes{0xFF, 0xD8, 0xFF, 0xD9, 0, 0},              // start then end of image
      Bytes(good.begin(), good.begin() + 40),           // cut inside the header
      Bytes{0xFF, 0xD8, 'n', 'o', 't', ' ', 'j', 'p'},  // garbage after the start marker
  };
  for (const Bytes& file : bad) EXPECT_FALSE(DecodeJpeg(file)) << file.size() << " bytes";
}

TEST(JpegTest, OversizedImageIsRefusedBeforeDecoding) {
  // Only one row is ever compressed, so this stays cheap; the header alone must decide.
  auto decoded = DecodeJpeg(MakeJpeg(16385, 1, 1, Coding::kBaseline));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), DecodeError::TooLarge);
  EXPECT_TRUE(DecodeJpeg(MakeJpeg(16384, 1, 1, Coding::kBaseline)));
}

TEST(JpegTest, DataTooShortForItsBlocksIsRefusedBeforeDecoding) {
  // 2048 × 2048 in 4:2:0 has 98 304 blocks; every block of a scan takes at least a bit.
  Bytes file = fixture::FlatJpeg(2048, 2048, false);
  std::size_t scan = file.size() - 2;
  while (scan > 0 && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) --scan;
  const std::size_t data = scan + 14;  // after the scan header of three components
  const std::size_t bytes_for_blocks = 98304 / 8;
  ASSERT_LT(data, bytes_for_blocks);
  ASSERT_GT(file.size(), bytes_for_blocks);
  for (const std::size_t kept : {data, bytes_for_blocks - 1}) {
    auto cut = DecodeJpeg(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept)));
    ASSERT_FALSE(cut) << kept;
    EXPECT_EQ(cut.error(), DecodeError::Truncated);
  }
  // A bit per block is believed: the flat picture needs about that much.
  EXPECT_TRUE(DecodeJpeg(file)) << file.size() << " bytes";
}

TEST(JpegTest, ProgressiveWorkIsBounded) {
  // Repeating the last scan 400 times revisits every luma block 400 times more.
  auto repeated = DecodeJpeg(fixture::ProgressiveJpegWithRepeatedScan(256, 256, 400));
  ASSERT_FALSE(repeated);
  EXPECT_EQ(repeated.error(), DecodeError::TooLarge);
  // A few repeats stay within the work an ordinary progressive file needs.
  auto few = DecodeJpeg(fixture::ProgressiveJpegWithRepeatedScan(256, 256, 3));
  ASSERT_TRUE(few) << DecodeErrorName(few.error());
  EXPECT_EQ(few->width, 256);
}

TEST(JpegTest, DecoderMemoryCountsAgainstTheBudget) {
  // 3000 × 3000: 36 MiB of pixels fit; a progressive file also keeps 27 MiB of
  // coefficients, which do not.
  auto baseline = DecodeJpeg(fixture::FlatJpeg(3000, 3000, false));
  ASSERT_TRUE(baseline) << DecodeErrorName(baseline.error());
  EXPECT_EQ(baseline->height, 3000);
  auto progressive = DecodeJpeg(fixture::FlatJpeg(3000, 3000, true));
  ASSERT_FALSE(progressive);
  EXPECT_EQ(progressive.error(), DecodeError::TooLarge);
  EXPECT_TRUE(DecodeJpeg(fixture::FlatJpeg(2000, 2000, true)));
}

TEST(JpegTest, OversizedImageBeyondTheBudgetIsRefusedBeforeDecoding) {
  // 4096 × 3073 is a header decision too.
  auto decoded = DecodeJpeg(MakeJpeg(4096, 3073, 1, Coding::kBaseline));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), DecodeError::TooLarge);
}

}  // namespace
}  // namespace varnelo::imaging
