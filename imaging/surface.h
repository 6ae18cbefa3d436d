#pragma once
// Ready-to-draw pixels: the part of a picture that a picture box shows, scaled to the size
// it is shown at, in the pixel layout that cairo calls ARGB32. A still picture or an
// animation frame is rendered once, so that painting only copies pixels.

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/display_rect.h"

namespace varnelo::imaging {

// Where an image is drawn in a box's client area, and which part of it shows.
struct SurfacePlacement {
  int scaled_width = 0;  // the whole image at the box's scale
  int scaled_height = 0;
  DisplayRect visible;  // the part the client area shows, in the scaled image's coordinates
  int left = 0;         // where that part's corner lands in the client area
  int top = 0;
  friend bool operator==(const SurfacePlacement&, const SurfacePlacement&) = default;
};

// Places an image_width × image_height image of a picture whose display size is
// picture_width × picture_height (the same size, except for a GIF's first image) in a
// client_width × client_height client area: the image is scaled by the factors that take
// the picture to its display rectangle (ComputeDisplayRect), each side rounded to the
// nearest pixel, drawn from the rectangle's corner and clipped by the client area.
SurfacePlacement PlaceImage(DisplayMode mode, int client_width, int client_height,
                            int picture_width, int picture_height, int image_width,
                            int image_height);

struct Surface {
  int left = 0;  // where the first pixel goes in the client area
  int top = 0;
  int width = 0;
  int height = 0;
  bool opaque = true;  // every alpha is 255
  // Rows top to bottom, `width` words each: alpha in the top byte, then red, green and
  // blue premultiplied by alpha, in the machine's byte order.
  std::vector<std::uint32_t> pixels;
};

// Renders the visible part of `image` at the placement's scale, the way the toolkit's
// high-quality scaling does: a plain copy at the same size, box averaging when both sides
// shrink, B-spline bicubic interpolation otherwise. When the image has masked pixels
// (alpha below 255), colours are weighted by alpha and the alpha is scaled too;
// `opaque_image` says there are none without looking. Nothing when nothing shows, when
// the surface would exceed kMaxSurfacePixels, or when memory runs out.
std::optional<Surface> RenderSurface(const Bitmap& image, const SurfacePlacement& placement,
                                     bool opaque_image = false) noexcept;

}  // namespace varnelo::imaging
