// The picture box's decoding step against picture bombs: replies that declare far more
// pixels than their data holds, or that repeat work, are no picture.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "imaging/gif_animation.h"
#include "imaging/picture.h"
#include "tests/imaging/picture_bombs.h"

namespace varnelo::imaging {
namespace {

using fixture::PictureBomb;

std::vector<PictureBomb> NoPictureBombs() {
  std::vector<PictureBomb> bombs;
  for (PictureBomb bomb : fixture::AllPictureBombs()) {
    if (!fixture::ShowsAPicture(bomb)) bombs.push_back(bomb);
  }
  return bombs;
}

class PictureBombTest : public ::testing::TestWithParam<PictureBomb> {};

TEST_P(PictureBombTest, IsNoPicture) {
  EXPECT_FALSE(DecodePicture(fixture::MakePictureBomb(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Bombs, PictureBombTest, ::testing::ValuesIn(NoPictureBombs()),
                         [](const ::testing::TestParamInfo<PictureBomb>& info) {
                           return fixture::PictureBombName(info.param);
                         });

TEST(PictureBudgetTest, FramesFarLargerThanTheCanvasStillPlay) {
  // Each 10 ms frame declares 4000 × 3000 pixels on a 16 × 16 canvas: within the limits,
  // and only the rows that reach the canvas are decoded.
  const fixture::Bytes bytes = fixture::MakePictureBomb(PictureBomb::kGifBigFrames);
  const auto picture = DecodePicture(bytes);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->animated);
  auto animation = GifAnimation::Create(bytes);
  ASSERT_TRUE(animation);
  for (int cycle = 0; cycle < 4; ++cycle) {
    const FrameStep step = animation->Advance();
    EXPECT_TRUE(step.drew_frame);
    EXPECT_EQ(step.delay_ms, 10);
  }
  EXPECT_EQ(fixture::PixelAt(animation->canvas(), 0, 0), (fixture::Rgb{255, 0, 0}));
  EXPECT_EQ(fixture::PixelAt(animation->canvas(), 15, 15), (fixture::Rgb{0, 0, 0}));
}

TEST(PictureBudgetTest, AStillPictureAtTheLimitDecodes) {
  // Twelve Mi pixels from one coded pixel: the rest are index 0. The budget allows it.
  const auto picture = DecodePicture(fixture::MakePictureBomb(PictureBomb::kGifAtTheLimit));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->image.width, 4096);
  EXPECT_EQ(picture->image.height, 3071);
  EXPECT_EQ(fixture::PixelAt(picture->image, 0, 0), (fixture::Rgb{255, 0, 0}));
  EXPECT_EQ(fixture::PixelAt(picture->image, 4095, 3070), (fixture::Rgb{0, 0, 0}));
}

// A GIF padded with comments to at least `file_bytes` bytes: a still `width` × `height`
// image with one coded pixel, or with `frames` 2, an animation of 1 × 1 frames on a
// screen of that size.
fixture::Bytes PaddedGif(int width, int height, std::int64_t file_bytes, int frames) {
  fixture::GifImage image;
  image.width = frames < 2 ? width : 1;
  image.height = frames < 2 ? height : 1;
  image.indices = {1};
  fixture::GifWriter gif(width, height, {{0, 0, 0}, {255, 0, 0}});
  const std::string block(250, 'x');
  while (static_cast<std::int64_t>(gif.bytes().size()) < file_bytes) gif.Comment(block);
  for (int i = 0; i < frames; ++i) gif.Control(0, false, 10, 0).Image(image);
  return gif.Trailer().bytes();
}

struct BudgetCase {
  const char* name;
  int width, height;
  std::int64_t file_bytes;  // at least this many, padded with comments
  int frames;
  bool shows;
};

// Everything a picture holds counts in one budget: its file's bytes too.
class FileBytesInTheBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(FileBytesInTheBudgetTest, DecodesOnlyWhatFitsBesideTheFile) {
  const BudgetCase& c = GetParam();
  auto bytes =
      std::make_shared<const fixture::Bytes>(PaddedGif(c.width, c.height, c.file_bytes, c.frames));
  ASSERT_GE(static_cast<std::int64_t>(bytes->size()), c.file_bytes);
  const auto picture = DecodePicture(*bytes);
  EXPECT_EQ(picture.has_value(), c.shows);
  if (c.frames < 2) return;
  auto animation = GifAnimation::Create(bytes);
  EXPECT_EQ(static_cast<bool>(animation), c.shows);
  if (!animation) return;
  // The canvas, a saved area as large and the file, which the animation shares.
  EXPECT_EQ(bytes.use_count(), 2);
  EXPECT_LE(animation->HeldBytes() + kSurfaceBudgetBytes, kPictureBudgetBytes);
}

constexpr std::int64_t kRowsOf3072 = 3072 * 8;  // canvas and saved area, per row

INSTANTIATE_TEST_SUITE_P(
    Cases, FileBytesInTheBudgetTest,
    ::testing::Values(
        // 4096 × 3072 still pixels fill the decoding budget alone: any file is too much.
        BudgetCase{"StillFillingTheBudget", 4096, 3072, 0, 1, false},
        BudgetCase{"StillARowLess", 4096, 3071, 0, 1, true},
        BudgetCase{"StillARowLessBesideALargerFile", 4096, 3071, 20 * 1024, 1, false},
        // A 3072 × 2048 canvas and its saved area fill the decoding budget alone.
        BudgetCase{"CanvasFillingTheBudget", 3072, 2048, 0, 2, false},
        BudgetCase{"CanvasARowLess", 3072, 2047, 0, 2, true},
        BudgetCase{"CanvasBesideAFileOfTheRowsItLeaves", 3072, 2048 - 1024,
                   1024 * kRowsOf3072 - 4096, 2, true},
        BudgetCase{"CanvasBesideAFileOneRowTooLarge", 3072, 2048 - 1024, 1024 * kRowsOf3072 + 8, 2,
                   false},
        // A file that alone takes the decoding budget is no picture, however small.
        BudgetCase{"TinyPictureInAHugeFile", 16, 16, kDecodeBudgetBytes, 1, false},
        BudgetCase{"TinyAnimationInAHugeFile", 16, 16, kDecodeBudgetBytes, 2, false}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace varnelo::imaging
