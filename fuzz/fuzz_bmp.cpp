// Fuzz entry point: the bmp decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = varnelo::imaging::DecodeBmp(std::span<const std::uint8_t>(data, size));
  if (decoded) {
    // Touch every pixel so that a wrong size shows up as an out-of-bounds read.
    volatile unsigned sum = 0;
    for (std::uint8_t byte : decoded->rgba) sum = sum + byte;
  }
  return 0;
}
