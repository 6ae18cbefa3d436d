#pragma once
// The images the program carries, by name in code. Each has one path in the resource
// bundle; start-up checks that every one is there, so a renamed or missing file stops
// the program at once instead of quietly changing what it does.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "resources/resource_bundle.h"

namespace varnelo {

enum class ImageResource {
  kAppIcon,          // the windows' icon
  kDefaultAvatar,    // MainWindow's avatar before the first lookup
  kOnlineReference,  // the presence image of an online account, compared, never shown
};

inline constexpr std::array kAllImageResources{
    ImageResource::kAppIcon, ImageResource::kDefaultAvatar, ImageResource::kOnlineReference};

// Where the image is in the bundle: "images/app_icon.ico", ...
std::string_view ImageResourcePath(ImageResource image);

// The image a template's "image" setting names: "AppIcon" or "DefaultAvatarImage".
std::optional<ImageResource> TemplateImageNamed(std::string_view name);

// The image's bytes; empty when the bundle lacks it.
std::span<const std::uint8_t> FindImage(ResourceBundle bundle, ImageResource image);

// "" when the bundle holds every image; otherwise names the first one missing.
std::string CheckImageResources(ResourceBundle bundle);

}  // namespace varnelo
