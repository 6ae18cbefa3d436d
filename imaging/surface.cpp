#include "imaging/surface.h"

#include <algorithm>

#include "imaging/resample.h"

namespace varnelo::imaging {

SurfacePlacement PlaceImage(DisplayMode mode, int client_width, int client_height,
                            int picture_width, int picture_height, int image_width,
                            int image_height) {
  SurfacePlacement placement;
  if (picture_width <= 0 || picture_height <= 0 || client_width <= 0 || client_height <= 0) {
    return placement;
  }
  const DisplayRect r =
      ComputeDisplayRect(mode, client_width, client_height, picture_width, picture_height);
  const double sx = static_cast<double>(r.width) / picture_width;
  const double sy = static_cast<double>(r.height) / picture_height;
  placement.scaled_width = static_cast<int>(image_width * sx + 0.5);
  placement.scaled_height = static_cast<int>(image_height * sy + 0.5);
  // The display rectangle never starts left of or above the client area.
  const int right = std::min(r.x + placement.scaled_width, client_width);
  const int bottom = std::min(r.y + placement.scaled_height, client_height);
  placement.left = r.x;
  placement.top = r.y;
  placement.visible = {0, 0, std::max(0, right - r.x), std::max(0, bottom - r.y)};
  return placement;
}

namespace {

bool HasMaskedPixels(const Bitmap& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return true;
  }
  return false;
}

void CopyPart(const Bitmap& image, const DisplayRect& part, bool opaque, std::uint32_t* out) {
  for (int y = 0; y < part.height; ++y) {
    const std::uint8_t* p = image.pixel(part.x, part.y + y);
    if (opaque) {
      for (int x = 0; x < part.width; ++x, p += 4) {
        *out++ = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      }
      continue;
    }
    for (int x = 0; x < part.width; ++x, p += 4) {
      *out++ = detail::PremultipliedArgb({p[0], p[1], p[2], p[3]});
    }
  }
}

}  // namespace

std::optional<Surface> RenderSurface(const Bitmap& image, const SurfacePlacement& placement,
                                     bool opaque_image) noexcept {
  const DisplayRect& part = placement.visible;
  if (image.empty() || part.width <= 0 || part.height <= 0) return std::nullopt;
  if (std::int64_t{part.width} * part.height > kMaxSurfacePixels) return std::nullopt;
  try {
    Surface surface;
    surface.left = placement.left;
    surface.top = placement.top;
    surface.width = part.width;
    surface.height = part.height;
    surface.opaque = opaque_image || !HasMaskedPixels(image);
    surface.pixels.resize(static_cast<std::size_t>(part.width) * part.height);
    const int width = placement.scaled_width;
    const int height = placement.scaled_height;
    if (width == image.width && height == image.height) {
      CopyPart(image, part, surface.opaque, surface.pixels.data());
    } else if (width < image.width && height < image.height) {
      detail::ResampleBox(image, !surface.opaque, width, height, part, surface.pixels.data());
    } else {
      detail::ResampleBicubic(image, !surface.opaque, width, height, part, surface.pixels.data());
    }
    return surface;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace varnelo::imaging
