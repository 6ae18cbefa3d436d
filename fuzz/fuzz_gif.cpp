// Fuzz entry point: the gif decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = varnelo::imaging::DecodeGif(std::span<const std::uint8_t>(data, size));
  if (decoded) {
    // Touch every pixel so that a wrong size shows up as an out-of-bounds read.
    volatile unsigned sum = 0;
    for (std::uint8_t byte : decoded->first_image.rgba) sum = sum + byte;
  }
  return 0;
}
