// Fuzz entry point: the gif decoder on arbitrary bytes, within the picture budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/budget_checks.h"
#include "imaging/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnelo::imaging;
  const auto decoded = DecodeGif(std::span<const std::uint8_t>(data, size));
  if (decoded) {
    varnelo::fuzz::CheckDecodedPicture(decoded->first_image);
    // An animation plays on a canvas of its logical screen, which must fit too; its
    // first image is never decoded.
    if (decoded->animated && (!FitsCanvasLimits(decoded->screen_width, decoded->screen_height) ||
                              !decoded->first_image.rgba.empty())) {
      std::abort();
    }
  }
  return 0;
}
