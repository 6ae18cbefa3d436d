#pragma once
// A file's bytes, held once and shared read-only: by the picture box that was given them
// and by the animation that plays them, which may outlive the box's next assignment only
// until it has stopped.

#include <cstdint>
#include <memory>
#include <vector>

namespace varnelo::imaging {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace varnelo::imaging
