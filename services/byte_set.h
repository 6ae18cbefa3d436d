#pragma once
// The program's unit of binary data.

#include <cstdint>
#include <vector>

namespace varnelo {

// A counted sequence of bytes: a reply body or a picture box's image data.
using ByteSet = std::vector<std::uint8_t>;

}  // namespace varnelo
