#pragma once
// Reads the reference PNG decodes of the shared test images: 8-bit greyscale, grey+alpha,
// RGB or RGBA, not interlaced. Enough for comparisons, not a general PNG decoder.

#include <optional>
#include <string>

#include "imaging/bitmap.h"

namespace varnelo::imaging::fixture {

struct PngImage {
  Bitmap bitmap;  // RGBA; alpha 255 when the file has none
  bool has_alpha = false;
};

// The decoded file, or nothing (with `error` describing why) when it cannot be read.
std::optional<PngImage> ReadPng(const std::string& path, std::string* error);

}  // namespace varnelo::imaging::fixture
