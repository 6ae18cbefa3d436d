// Fuzz entry point: recognition and decoding as the picture box does it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = varnelo::imaging::DecodePicture(std::span<const std::uint8_t>(data, size));
  if (picture) {
    volatile unsigned sum = 0;
    for (std::uint8_t byte : picture->image.rgba) sum = sum + byte;
  }
  return 0;
}
