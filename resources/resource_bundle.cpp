#include "resources/resource_bundle.h"

namespace varnelo {

std::span<const std::uint8_t> FindResource(ResourceBundle bundle, std::string_view name) {
  for (const EmbeddedResource& resource : bundle)
    if (resource.name == name) return resource.bytes;
  return {};
}

}  // namespace varnelo
