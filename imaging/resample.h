#pragma once
// The toolkit's smooth scaling of RGBA pixels, reproduced without the toolkit so that
// pictures look as they always did while being scaled once, off the painting thread.
// Internal to surface.cpp.

#include <cstdint>

#include "imaging/bitmap.h"
#include "imaging/display_rect.h"

namespace varnelo::imaging::detail {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The word of a pixel in a surface (surface.h): colours premultiplied by alpha and
// rounded to nearest, as cairo and GDK premultiply.
std::uint32_t PremultipliedArgb(Rgba pixel);

// Box averaging for shrinking both sides: each target pixel averages the source pixels
// around the point it maps to, a box about as wide and high as the scale factors.
// `part` is the wanted part of the width × height result; `out` receives its rows as
// premultiplied words, part.width each. Without `with_alpha` the source's alpha is taken
// as 255 throughout.
void ResampleBox(const Bitmap& source, bool with_alpha, int width, int height,
                 const DisplayRect& part, std::uint32_t* out);

// B-spline bicubic interpolation: each target pixel weighs the 4 × 4 source pixels around
// the point it maps to, target corners mapping onto source corners, edges repeated.
void ResampleBicubic(const Bitmap& source, bool with_alpha, int width, int height,
                     const DisplayRect& part, std::uint32_t* out);

}  // namespace varnelo::imaging::detail
