#pragma once
// Files compiled into the program: window templates and images.

#include <cstdint>
#include <span>
#include <string_view>

namespace varnelo {

struct EmbeddedResource {
  std::string_view name;  // "templates/main_window.json", "images/app_icon.ico", ...
  std::span<const std::uint8_t> bytes;
};

using ResourceBundle = std::span<const EmbeddedResource>;

// The bytes of the resource called `name`, or an empty span.
std::span<const std::uint8_t> FindResource(ResourceBundle bundle, std::string_view name);

}  // namespace varnelo
