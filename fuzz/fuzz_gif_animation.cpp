// Fuzz entry point: GIF playback for a bounded number of cycles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/gif_animation.h"

namespace {
constexpr int kCycles = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto animation =
      varnelo::imaging::GifAnimation::Create(std::vector<std::uint8_t>(data, data + size));
  if (!animation) return 0;
  const auto& canvas = animation->canvas();
  const std::size_t canvas_bytes = canvas.rgba.size();
  for (int i = 0; i < kCycles; ++i) {
    const auto step = animation->Advance();
    // The canvas never changes size and every delay is positive.
    if (canvas.rgba.size() != canvas_bytes || step.delay_ms <= 0) std::abort();
  }
  return 0;
}
