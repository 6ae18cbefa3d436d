// Fuzz entry point: recognition, decoding and rendering as the picture box does them.
// Each picture is rendered for a few boxes whose size and display mode come from the
// input's last bytes, so that scaling meets odd sizes too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/budget_checks.h"
#include "imaging/picture.h"
#include "imaging/surface.h"

namespace {

using namespace varnelo::imaging;

void CheckSurface(const Bitmap& image, const Picture& picture, DisplayMode mode, int width,
                  int height) {
  const SurfacePlacement placement =
      PlaceImage(mode, width, height, picture.width, picture.height, image.width, image.height);
  const auto surface = RenderSurface(image, placement);
  if (!surface) return;
  // Only what the client area shows is rendered.
  if (surface->width != placement.visible.width || surface->height != placement.visible.height ||
      surface->left < 0 || surface->top < 0 || surface->left + surface->width > width ||
      surface->top + surface->height > height ||
      surface->pixels.size() != static_cast<std::size_t>(surface->width) * surface->height ||
      static_cast<std::int64_t>(surface->pixels.size()) > kMaxSurfacePixels) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = DecodePicture(std::span<const std::uint8_t>(data, size));
  if (!picture) return 0;
  varnelo::fuzz::CheckDecodedPicture(picture->image);
  if (picture->image.empty()) return 0;
  const int width = size >= 1 ? 1 + data[size - 1] : 110;
  const int height = size >= 2 ? 1 + data[size - 2] : 56;
  for (DisplayMode mode :
       {DisplayMode::kOwnSize, DisplayMode::kStretch, DisplayMode::kCentreShrink}) {
    CheckSurface(picture->image, *picture, mode, width, height);
  }
  return 0;
}
