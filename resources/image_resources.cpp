#include "resources/image_resources.h"

namespace varnelo {

std::string_view ImageResourcePath(ImageResource image) {
  switch (image) {
    case ImageResource::kAppIcon: return "images/app_icon.ico";
    case ImageResource::kDefaultAvatar: return "images/default_avatar.jpg";
    case ImageResource::kOnlineReference: return "images/online_reference.gif";
  }
  return {};
}

std::optional<ImageResource> TemplateImageNamed(std::string_view name) {
  if (name == "AppIcon") return ImageResource::kAppIcon;
  if (name == "DefaultAvatarImage") return ImageResource::kDefaultAvatar;
  return std::nullopt;
}

std::span<const std::uint8_t> FindImage(ResourceBundle bundle, ImageResource image) {
  return FindResource(bundle, ImageResourcePath(image));
}

std::string CheckImageResources(ResourceBundle bundle) {
  for (ImageResource image : kAllImageResources) {
    if (FindImage(bundle, image).empty())
      return "no image resource \"" + std::string(ImageResourcePath(image)) + "\"";
  }
  return {};
}

}  // namespace varnelo
