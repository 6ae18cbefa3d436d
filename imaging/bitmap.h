#pragma once
// Decoded pixels as the picture box draws them, and the size limits every decoder enforces.

#include <cstdint>
#include <vector>

namespace varnelo::imaging {

// Largest width or height, and largest pixel count, that any decoder or animation canvas
// accepts. Bigger pictures fail to decode before anything is allocated for them, so a
// hostile header cannot make the program reserve gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024;

// True when a width × height picture is within the limits above (zero sizes fit).
// Negative sizes never fit.
constexpr bool FitsPictureLimits(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Top-down rows of 4 bytes per pixel: R, G, B, A. A is 255 for opaque pixels and 0 for
// pixels that must show the box's background (the masked parts of icons and cursors);
// no other alpha values occur.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // First byte (R) of the pixel at (x, y); the caller keeps x and y inside the bitmap.
  std::uint8_t* pixel(int x, int y) {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                             4;
  }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                             4;
  }
};

}  // namespace varnelo::imaging
