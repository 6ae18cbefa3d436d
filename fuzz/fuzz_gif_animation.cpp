// Fuzz entry point: GIF playback for a few cycles, the canvas rendered into a box-sized
// surface as the animation worker does after a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/gif_animation.h"
#include "imaging/surface.h"

namespace {
// Enough to play a few frames, start over and play them again: later cycles only repeat
// the same steps on the same canvas, and each costs a frame's decoding.
constexpr int kCycles = 8;
// Every so many cycles the canvas is rendered, as a worker does after each frame.
constexpr int kRenderEvery = 2;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo::imaging;
  auto animation = GifAnimation::Create(std::vector<std::uint8_t>(data, data + size));
  if (!animation) return 0;
  const auto& canvas = animation->canvas();
  const std::size_t canvas_bytes = canvas.rgba.size();
  // The canvas and a saved area as large fit the decoding budget.
  if (!FitsCanvasLimits(canvas.width, canvas.height)) std::abort();
  const SurfacePlacement placement = PlaceImage(DisplayMode::kCentreShrink, 110, 56, canvas.width,
                                                canvas.height, canvas.width, canvas.height);
  for (int i = 0; i < kCycles; ++i) {
    const auto step = animation->Advance();
    // The canvas never changes size and every delay is positive.
    if (canvas.rgba.size() != canvas_bytes || step.delay_ms <= 0) std::abort();
    if (step.drew_frame && i % kRenderEvery == 0) {
      const auto surface = RenderSurface(canvas, placement, true);
      if (surface &&
          (!surface->opaque || surface->width > 110 || surface->height > 56 ||
           surface->pixels.size() != static_cast<std::size_t>(surface->width) * surface->height ||
           static_cast<std::int64_t>(surface->pixels.size()) > kMaxSurfacePixels)) {
        std::abort();
      }
    }
  }
  return 0;
}
