#include "controls/window_identity.h"

namespace varnelo {

std::string_view WindowIdName(WindowId id) {
  switch (id) {
    case WindowId::kMain: return "MainWindow";
    case WindowId::kWapLight: return "WapLightWindow";
    case WindowId::kFlood: return "FloodWindow";
    case WindowId::kMobileLight: return "MobileLightWindow";
    case WindowId::kBareShow: return "BareShowWindow";
    case WindowId::kDiamond: return "DiamondWindow";
  }
  return {};
}

std::optional<WindowId> WindowIdFromName(std::string_view name) {
  for (WindowId id : kAllWindows)
    if (WindowIdName(id) == name) return id;
  return std::nullopt;
}

}  // namespace varnelo
