// The picture box's decoding step against picture bombs: replies that declare far more
// pixels than their data holds, or that repeat work, are no picture.

#include <gtest/gtest.h>

#include <iterator>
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
  EXPECT_EQ(picture->image.height, 3072);
  EXPECT_EQ(fixture::PixelAt(picture->image, 0, 0), (fixture::Rgb{255, 0, 0}));
  EXPECT_EQ(fixture::PixelAt(picture->image, 4095, 3071), (fixture::Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace varnelo::imaging
