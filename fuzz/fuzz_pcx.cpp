// Fuzz entry point: the pcx decoder on arbitrary bytes, within the picture budget.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/budget_checks.h"
#include "imaging/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = varnelo::imaging::DecodePcx(std::span<const std::uint8_t>(data, size));
  if (decoded) varnelo::fuzz::CheckDecodedPicture(*decoded);
  return 0;
}
