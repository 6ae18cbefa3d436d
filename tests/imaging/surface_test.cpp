#include "imaging/surface.h"

#include <gtest/gtest.h>

#include <random>

namespace varnelo::imaging {
namespace {

Bitmap Image(int width, int height, const std::vector<std::uint32_t>& rgba) {
  Bitmap image;
  image.width = width;
  image.height = height;
  for (std::uint32_t p : rgba) {
    image.rgba.insert(image.rgba.end(),
                      {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                       static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
  }
  return image;
}

Bitmap Noise(int width, int height, bool masked) {
  std::mt19937 random(static_cast<unsigned>(width * 31 + height));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& p : pixels) {
    p = (random() & 0xFFFFFF00u) | (masked && random() % 5 == 0 ? 0 : 255);
  }
  return Image(width, height, pixels);
}

SurfacePlacement Whole(int width, int height) {
  SurfacePlacement placement;
  placement.scaled_width = width;
  placement.scaled_height = height;
  placement.visible = {0, 0, width, height};
  return placement;
}

struct PlaceCase {
  DisplayMode mode;
  int picture_width, picture_height, image_width, image_height;
  SurfacePlacement expected;
};

TEST(SurfaceTest, PlacesTheImageInA108By54ClientArea) {
  const PlaceCase cases[] = {
      {DisplayMode::kCentreShrink, 74, 22, 74, 22, {74, 22, {0, 0, 74, 22}, 17, 16}},
      {DisplayMode::kCentreShrink, 216, 54, 216, 54, {108, 27, {0, 0, 108, 27}, 0, 13}},
      {DisplayMode::kOwnSize, 216, 54, 216, 54, {216, 54, {0, 0, 108, 54}, 0, 0}},
      {DisplayMode::kStretch, 10, 10, 10, 10, {108, 54, {0, 0, 108, 54}, 0, 0}},
      // A GIF's first image, larger than its logical screen: the client area clips it.
      {DisplayMode::kStretch, 2, 2, 4, 4, {216, 108, {0, 0, 108, 54}, 0, 0}},
      // Smaller than its screen: drawn from the display rectangle's corner at scale 1.
      {DisplayMode::kCentreShrink, 4, 4, 1, 1, {1, 1, {0, 0, 1, 1}, 52, 25}},
      // An empty logical screen shows nothing.
      {DisplayMode::kStretch, 0, 5, 3, 3, {0, 0, {0, 0, 0, 0}, 0, 0}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(PlaceImage(c.mode, 108, 54, c.picture_width, c.picture_height, c.image_width,
                         c.image_height),
              c.expected)
        << c.picture_width << "x" << c.picture_height << " image " << c.image_width << "x"
        << c.image_height;
  }
}

TEST(SurfaceTest, SameSizeCopiesAndMaskedPixelsAreClear) {
  const Bitmap image = Image(3, 1, {0x102030FF, 0xA0B0C0FF, 0x00FF0000});
  auto surface = RenderSurface(image, Whole(3, 1));
  ASSERT_TRUE(surface);
  EXPECT_FALSE(surface->opaque);
  EXPECT_EQ(surface->pixels, (std::vector<std::uint32_t>{0xFF102030, 0xFFA0B0C0, 0}));

  auto opaque = RenderSurface(Image(1, 1, {0x445566FF}), Whole(1, 1));
  ASSERT_TRUE(opaque);
  EXPECT_TRUE(opaque->opaque);
  EXPECT_EQ(opaque->pixels, (std::vector<std::uint32_t>{0xFF445566}));
}

TEST(SurfaceTest, ShrinkingAveragesABoxAndMaskedPixelsDoNotBleed) {
  auto grey =
      RenderSurface(Image(2, 2, {0x000000FF, 0x646464FF, 0xC8C8C8FF, 0xFFFFFFFF}), Whole(1, 1));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->pixels, (std::vector<std::uint32_t>{0xFF8A8A8A}));  // 555 / 4, truncated

  // Three red pixels and a masked green one: red at three quarters of full alpha (191),
  // premultiplied and rounded (255 · 191 / 255 = 191).
  auto masked =
      RenderSurface(Image(2, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0x00FF0000}), Whole(1, 1));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->pixels, (std::vector<std::uint32_t>{0xBFBF0000}));
}

TEST(SurfaceTest, EnlargingKeepsAFlatColourExact) {
  const Bitmap flat = Image(4, 3, std::vector<std::uint32_t>(12, 0x2596C9FF));
  auto surface = RenderSurface(flat, Whole(9, 7));
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->pixels, std::vector<std::uint32_t>(63, 0xFF2596C9));
}

TEST(SurfaceTest, OnlyTheVisiblePartIsRenderedAndItMatchesTheWhole) {
  struct Case {
    int width, height;  // the scaled size: shrinking, enlarging, one side each way, same
    bool masked;
  };
  const Case cases[] = {{20, 12, false}, {20, 12, true},  {80, 45, false},
                        {80, 45, true},  {70, 20, false}, {50, 30, true}};
  const DisplayRect part = {7, 3, 11, 8};
  for (const Case& c : cases) {
    const Bitmap image = Noise(50, 30, c.masked);
    auto whole = RenderSurface(image, Whole(c.width, c.height));
    SurfacePlacement placement = Whole(c.width, c.height);
    placement.visible = part;
    placement.left = 5;
    placement.top = 6;
    auto clipped = RenderSurface(image, placement);
    ASSERT_TRUE(whole && clipped);
    EXPECT_EQ(clipped->left, 5);
    EXPECT_EQ(clipped->top, 6);
    ASSERT_EQ(clipped->width, part.width);
    ASSERT_EQ(clipped->height, part.height);
    for (int y = 0; y < part.height; ++y) {
      for (int x = 0; x < part.width; ++x) {
        const std::size_t in_whole =
            static_cast<std::size_t>(part.y + y) * c.width + static_cast<std::size_t>(part.x + x);
        ASSERT_EQ(clipped->pixels[static_cast<std::size_t>(y) * part.width + x],
                  whole->pixels[in_whole])
            << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

TEST(SurfaceTest, NothingShownOrTooLargeGivesNoSurface) {
  const Bitmap image = Image(1, 1, {0x112233FF});
  EXPECT_FALSE(RenderSurface(image, Whole(0, 0)));
  EXPECT_FALSE(RenderSurface(Bitmap(), Whole(4, 4)));
  // More than three such surfaces would not fit the surface budget.
  EXPECT_FALSE(RenderSurface(image, Whole(1400, 1000)));
  EXPECT_TRUE(RenderSurface(image, Whole(1280, 1024)));
}

}  // namespace
}  // namespace varnelo::imaging
