#include "imaging/gif_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/gif_blocks.h"
#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using fixture::Bytes;
using fixture::GifImage;
using fixture::GifWriter;
using fixture::Rgb;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
// Index 3 repeats index 1's colour: transparency goes by colour, not by index.
const std::vector<Rgb> kTable = {kBlack, kRed, kGreen, kRed, kBlue, kWhite, kBlack, kBlack};

GifImage Frame(int left, int top, int width, int height, std::vector<std::uint8_t> indices) {
  GifImage image;
  image.left = left;
  image.top = top;
  image.width = width;
  image.height = height;
  image.indices = std::move(indices);
  image.min_code_size = 3;
  return image;
}

GifAnimation Create(const Bytes& file) {
  auto animation = GifAnimation::Create(file);
  EXPECT_TRUE(animation) << DecodeErrorName(animation.error());
  return std::move(animation).value();
}

std::vector<Rgb> Canvas(const GifAnimation& animation) {
  std::vector<Rgb> out;
  const Bitmap& canvas = animation.canvas();
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      out.push_back(fixture::PixelAt(canvas, x, y));
      EXPECT_EQ(fixture::AlphaAt(canvas, x, y), 255);
    }
  }
  return out;
}

TEST(GifAnimationTest, FirstCycleDrawsFirstImageOnWhiteCanvas) {
  auto animation = Create(GifWriter(3, 2, kTable).Image(Frame(1, 1, 1, 1, {4})).Trailer().bytes());
  EXPECT_EQ(Canvas(animation), std::vector<Rgb>(6, kWhite));
  const FrameStep step = animation.Advance();
  EXPECT_TRUE(step.drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kWhite, kWhite, kWhite, kWhite, kBlue, kWhite}));
}

struct DelayCase {
  int hundredths;  // -1: no graphic control block
  int expected_ms;
};

class GifDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(GifDelayTest, DelayIsHundredthsTimesTenWithZeroAsFifty) {
  GifWriter writer(1, 1, kTable);
  if (GetParam().hundredths >= 0) writer.Control(0, false, GetParam().hundredths, 0);
  auto animation = Create(writer.Image(Frame(0, 0, 1, 1, {1})).Trailer().bytes());
  EXPECT_EQ(animation.Advance().delay_ms, GetParam().expected_ms);
  EXPECT_EQ(animation.Advance().delay_ms, GetParam().expected_ms);
}

INSTANTIATE_TEST_SUITE_P(Table, GifDelayTest,
                         ::testing::Values(DelayCase{0, 50}, DelayCase{-1, 50}, DelayCase{1, 10},
                                           DelayCase{7, 70}, DelayCase{65535, 655350}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) {
                           return info.param.hundredths < 0 ? std::string("NoControlBlock")
                                                            : std::to_string(info.param.hundredths);
                         });

struct DisposalCase {
  int disposal;
  Rgb left_after_next_frame;
};

class GifDisposalTest : public ::testing::TestWithParam<DisposalCase> {};

// A full red frame, then a blue pixel at (0, 0) with the disposal under test, then a green
// pixel at (1, 0). Methods 2 and 3 both put back what the blue pixel covered (red, not the
// white of an empty canvas); 0 and 1 leave it.
TEST_P(GifDisposalTest, MethodsTwoAndThreeRestoreTheSavedArea) {
  const Bytes file = GifWriter(2, 1, kTable)
                         .Image(Frame(0, 0, 2, 1, {1, 1}))
                         .Control(GetParam().disposal, false, 0, 0)
                         .Image(Frame(0, 0, 1, 1, {4}))
                         .Image(Frame(1, 0, 1, 1, {2}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  animation.Advance();
  animation.Advance();
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kBlue, kRed}));
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{GetParam().left_after_next_frame, kGreen}));
}

INSTANTIATE_TEST_SUITE_P(Table, GifDisposalTest,
                         ::testing::Values(DisposalCase{0, kBlue}, DisposalCase{1, kBlue},
                                           DisposalCase{2, kRed}, DisposalCase{3, kRed}),
                         [](const ::testing::TestParamInfo<DisposalCase>& info) {
                           return "Method" + std::to_string(info.param.disposal);
                         });

TEST(GifAnimationTest, TransparencyMatchesColourNotIndex) {
  // Transparent index 1 is red; index 3 is red too and must also leave the canvas alone.
  const Bytes file = GifWriter(3, 1, kTable)
                         .Control(0, false, 0, 2)  // an index without the flag does nothing
                         .Image(Frame(0, 0, 3, 1, {2, 2, 2}))
                         .Control(0, true, 0, 1)
                         .Image(Frame(0, 0, 3, 1, {3, 1, 0}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  animation.Advance();
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kGreen, kGreen, kGreen}));
  animation.Advance();
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kGreen, kGreen, kBlack}));
}

TEST(GifAnimationTest, DelayAndTransparencyCarryOverButDisposalDoesNot) {
  // Frame 1: disposal 2, transparent black, 0.3 s. Frame 2 has no block of its own.
  const Bytes file = GifWriter(2, 1, kTable)
                         .Control(2, true, 30, 0)
                         .Image(Frame(0, 0, 2, 1, {0, 2}))
                         .Image(Frame(0, 0, 2, 1, {4, 0}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  EXPECT_EQ(animation.Advance().delay_ms, 300);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kWhite, kGreen}));
  // Frame 1's area is restored to white, then frame 2's black stays transparent.
  EXPECT_EQ(animation.Advance().delay_ms, 300);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kBlue, kWhite}));
  // Frame 2 had method 0, so nothing is restored before frame 1 comes round again.
  animation.Advance();
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kBlue, kGreen}));
}

TEST(GifAnimationTest, LoopsForEverWithoutClearingTheCanvas) {
  // The application extension asks for a single loop; it is ignored.
  const Bytes file = GifWriter(2, 1, kTable)
                         .Loop(1)
                         .Image(Frame(0, 0, 1, 1, {1}))
                         .Image(Frame(1, 0, 1, 1, {2}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  animation.Advance();
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed, kWhite}));
  for (int cycle = 2; cycle <= 7; ++cycle) {
    EXPECT_TRUE(animation.Advance().drew_frame) << "cycle " << cycle;
    EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed, kGreen})) << "cycle " << cycle;
  }
}

TEST(GifAnimationTest, ZeroByteStartsOverLikeTheTrailer) {
  Bytes file = GifWriter(2, 1, kTable)
                   .Image(Frame(0, 0, 1, 1, {1}))
                   .Image(Frame(1, 0, 1, 1, {2}))
                   .Raw({0x00, 0x2C, 0xFF})  // what follows the zero is never read
                   .bytes();
  auto animation = Create(file);
  for (int cycle = 1; cycle <= 5; ++cycle) {
    EXPECT_TRUE(animation.Advance().drew_frame) << "cycle " << cycle;
  }
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed, kGreen}));
}

TEST(GifAnimationTest, UnknownBlockEndsEveryLaterCycleWithoutFrame) {
  const Bytes file = GifWriter(1, 1, kTable)
                         .Control(0, false, 4, 0)
                         .Image(Frame(0, 0, 1, 1, {1}))
                         .Raw({0x42, 0x3B})
                         .bytes();
  auto animation = Create(file);
  EXPECT_TRUE(animation.Advance().drew_frame);
  for (int cycle = 2; cycle <= 4; ++cycle) {
    const FrameStep step = animation.Advance();
    EXPECT_FALSE(step.drew_frame);
    EXPECT_EQ(step.delay_ms, 40);
  }
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed}));
}

TEST(GifAnimationTest, FileWithoutImageStillReturns) {
  const std::vector<Bytes> files = {
      GifWriter(2, 2, kTable).Comment("no image").Control(0, false, 5, 0).Trailer().bytes(),
      GifWriter(2, 2, {}).Raw({0x00}).bytes(),
      GifWriter(2, 2, {}).Raw({0x21, 0xFE, 200, 1}).bytes(),  // extension cut off
  };
  for (const Bytes& file : files) {
    auto animation = Create(file);
    for (int cycle = 0; cycle < 3; ++cycle) EXPECT_FALSE(animation.Advance().drew_frame);
    EXPECT_EQ(Canvas(animation), std::vector<Rgb>(4, kWhite));
  }
}

TEST(GifAnimationTest, FramesAreClippedToTheCanvas) {
  const Bytes file = GifWriter(2, 2, kTable)
                         .Control(3, false, 0, 0)
                         .Image(Frame(1, 1, 2, 2, {1, 2, 4, 4}))  // only its top-left shows
                         .Image(Frame(5, 0, 3, 3, std::vector<std::uint8_t>(9, 2)))  // off canvas
                         .Image(Frame(0, 0, 1, 1, {4}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kWhite, kWhite, kWhite, kRed}));
  EXPECT_TRUE(animation.Advance().drew_frame);  // restores the clipped area, draws nothing
  EXPECT_EQ(Canvas(animation), std::vector<Rgb>(4, kWhite));
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kBlue, kWhite, kWhite, kWhite}));
}

TEST(GifAnimationTest, InterlacedFrameAndLocalTable) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 10; ++y) indices.push_back(static_cast<std::uint8_t>(y % 2));
  GifImage frame = Frame(0, 0, 1, 10, indices);
  frame.interlaced = true;
  frame.local_table = {kBlue, kGreen};
  frame.min_code_size = 2;
  auto animation = Create(GifWriter(1, 10, kTable).Image(frame).Trailer().bytes());
  animation.Advance();
  const std::vector<Rgb> canvas = Canvas(animation);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(canvas[y], y % 2 ? kGreen : kBlue) << "row " << y;
}

TEST(GifAnimationTest, UndecodableFrameIsSkipped) {
  GifImage bad = Frame(0, 0, 1, 1, {2});
  const Bytes good_then_bad =
      GifWriter(1, 1, kTable).Image(Frame(0, 0, 1, 1, {1})).Image(bad).Trailer().bytes();
  // Corrupt the second image's minimum code size (the byte after its 10-byte descriptor).
  Bytes file = good_then_bad;
  const std::size_t second =
      file.size() - 1 - (10 + 1 + fixture::SubBlocks(fixture::LzwEncode({2}, 3)).size());
  ASSERT_EQ(file[second], 0x2C);
  file[second + 10] = 12;
  auto animation = Create(file);
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_FALSE(animation.Advance().drew_frame);
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed}));
}

TEST(GifAnimationTest, CutOffFrameDrawsWhatArrivedThenStartsOver) {
  Bytes file = GifWriter(4, 1, kTable).Image(Frame(0, 0, 4, 1, {2, 2, 2, 2})).bytes();
  file.resize(file.size() - 2);  // loses the end of the LZW data and the terminator
  auto animation = Create(file);
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_TRUE(animation.Advance().drew_frame);
}

TEST(GifAnimationTest, RowsBelowTheCanvasAreNotNeededAndPlayingGoesOn) {
  // Two frames far taller than the 2 × 2 canvas, plain and interlaced, whose rows are all
  // coded; then a frame that shows the reading went on past each of them.
  std::vector<std::uint8_t> tall;
  for (int y = 0; y < 3000; ++y) tall.insert(tall.end(), {1, static_cast<std::uint8_t>(y % 6 + 2)});
  GifImage interlaced = Frame(0, 0, 2, 3000, tall);
  interlaced.interlaced = true;
  const Bytes file = GifWriter(2, 2, kTable)
                         .Image(Frame(0, 0, 2, 3000, tall))
                         .Image(interlaced)
                         .Image(Frame(0, 0, 1, 1, {4}))
                         .Trailer()
                         .bytes();
  auto animation = Create(file);
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_TRUE(animation.Advance().drew_frame);
    // Row 0 is {1, 2} (red, green), row 1 {1, 3} (red, red).
    EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kRed, kGreen, kRed, kRed})) << cycle;
  }
  EXPECT_TRUE(animation.Advance().drew_frame);
  EXPECT_EQ(Canvas(animation), (std::vector<Rgb>{kBlue, kGreen, kRed, kRed}));
}

struct RowsCase {
  int height;
  bool interlaced;
  int rows_needed;
  int stored;  // stored rows to decode
};

class StoredRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(StoredRowsTest, DecodingStopsAfterTheLastNeededRow) {
  const RowsCase c = GetParam();
  EXPECT_EQ(detail::StoredRowsNeeded(c.height, c.interlaced, c.rows_needed), c.stored);
}

// Interlaced order of 10 rows: 0 8 | 4 | 2 6 | 1 3 5 7 9.
INSTANTIATE_TEST_SUITE_P(Table, StoredRowsTest,
                         ::testing::Values(RowsCase{10, false, 10, 10}, RowsCase{10, false, 3, 3},
                                           RowsCase{10, false, 0, 0}, RowsCase{10, false, 40, 10},
                                           RowsCase{10, true, 10, 10}, RowsCase{10, true, 1, 1},
                                           RowsCase{10, true, 2, 6}, RowsCase{10, true, 9, 9},
                                           RowsCase{3000, true, 2, 1501}));

struct CreateCase {
  const char* name;
  Bytes file;
  DecodeError expected;
};

class GifAnimationCreateTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(GifAnimationCreateTest, RefusesBadHeaders) {
  auto animation = GifAnimation::Create(GetParam().file);
  ASSERT_FALSE(animation);
  EXPECT_EQ(animation.error(), GetParam().expected) << DecodeErrorName(animation.error());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GifAnimationCreateTest,
    ::testing::Values(
        CreateCase{"ThirteenBytes", GifWriter(1, 1, {}).bytes(), DecodeError::Truncated},
        CreateCase{"NotGif", Bytes{'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B},
                   DecodeError::Unsupported},
        CreateCase{"CanvasTooWide", GifWriter(16385, 1, {}).Trailer().bytes(),
                   DecodeError::TooLarge},
        CreateCase{"CanvasTooManyPixels", GifWriter(16384, 4097, {}).Trailer().bytes(),
                   DecodeError::TooLarge},
        // The canvas and a saved area as large must fit the decoding budget together.
        CreateCase{"CanvasBeyondTheBudget", GifWriter(3072, 2049, {}).Trailer().bytes(),
                   DecodeError::TooLarge}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelo::imaging
