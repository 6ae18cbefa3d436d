#pragma once
// What every fuzz entry point checks of a decoded picture: it fits the picture budget,
// its pixel buffer matches its size, and every pixel can be read.

#include <cstdint>
#include <cstdlib>

#include "imaging/bitmap.h"

namespace varnelo::fuzz {

inline void CheckDecodedPicture(const imaging::Bitmap& bitmap) {
  const auto bytes = static_cast<std::int64_t>(bitmap.rgba.size());
  if (!imaging::FitsPictureLimits(bitmap.width, bitmap.height) ||
      bytes != std::int64_t{bitmap.width} * bitmap.height * 4 ||
      bytes > imaging::kDecodeBudgetBytes) {
    std::abort();
  }
  // A wrong size shows up as an out-of-bounds read.
  volatile unsigned sum = 0;
  for (std::uint8_t byte : bitmap.rgba) sum = sum + byte;
}

}  // namespace varnelo::fuzz
