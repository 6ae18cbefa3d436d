// Fuzz entry point: the bmp decoder on arbitrary bytes, within the picture budget.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/budget_checks.h"
#include "imaging/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = varnelo::imaging::DecodeBmp(std::span<const std::uint8_t>(data, size));
  if (decoded) varnelo::fuzz::CheckDecodedPicture(*decoded);
  return 0;
}
