#pragma once
// Decoded pixels as the picture box draws them. The size limits every decoder enforces are
// in picture_budget.h.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/picture_budget.h"

namespace varnelo::imaging {

// Top-down rows of 4 bytes per pixel: R, G, B, A. A is 255 for opaque pixels and 0 for
// pixels that must show the box's background (the masked parts of icons and cursors);
// no other alpha values occur.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }

  // For decoders that produce rows top to bottom: sets the size and reserves the pixels
  // without writing them, so the system commits memory only as AppendRow() fills it and
  // data that ends early costs the rows it filled. Throws std::bad_alloc like the vector.
  void ReserveRows(int w, int h) {
    width = w;
    height = h;
    rgba.clear();
    rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  }
  // The next row, zero-filled; at most `height` rows after ReserveRows().
  std::uint8_t* AppendRow() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(rgba.size() + row);
    return rgba.data() + rgba.size() - row;
  }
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
