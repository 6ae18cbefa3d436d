#include "imaging/display_rect.h"

#include <gtest/gtest.h>

namespace varnelo::imaging {
namespace {

TEST(DisplayRect, ModesInA108By54ClientArea) {
  struct Case {
    DisplayMode mode;
    int iw, ih;
    DisplayRect expected;
  };
  const Case cases[] = {
      {DisplayMode::kCentreShrink, 74, 22, {17, 16, 74, 22}},
      {DisplayMode::kCentreShrink, 216, 54, {0, 13, 108, 27}},
      {DisplayMode::kCentreShrink, 40, 200, {49, 0, 10, 54}},  // too tall: shrinks
      {DisplayMode::kCentreShrink, 300, 20, {0, 23, 108, 7}},  // 20 × 0.36 = 7.2
      {DisplayMode::kCentreShrink, 108, 54, {0, 0, 108, 54}},
      {DisplayMode::kCentreShrink, 0, 0, {54, 27, 0, 0}},
      {DisplayMode::kOwnSize, 216, 54, {0, 0, 216, 54}},
      {DisplayMode::kStretch, 7, 3, {0, 0, 108, 54}},
  };
  for (const Case& c : cases) {
    const DisplayRect r = ComputeDisplayRect(c.mode, 108, 54, c.iw, c.ih);
    EXPECT_EQ(r, c.expected) << c.iw << "x" << c.ih << " -> " << r.x << "," << r.y << " " << r.width
                             << "x" << r.height;
  }
}

}  // namespace
}  // namespace varnelo::imaging
