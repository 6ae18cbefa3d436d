#pragma once
// The six windows of the program. Each has one template and at most one live window.

#include <array>
#include <optional>
#include <string_view>

namespace varnelo {

enum class WindowId {
  kMain,
  kWapLight,
  kFlood,
  kMobileLight,
  kBareShow,
  kDiamond,
};

inline constexpr std::array<WindowId, 6> kAllWindows{
    WindowId::kMain,        WindowId::kWapLight, WindowId::kFlood,
    WindowId::kMobileLight, WindowId::kBareShow, WindowId::kDiamond,
};

// "MainWindow", "WapLightWindow", ...
std::string_view WindowIdName(WindowId id);
std::optional<WindowId> WindowIdFromName(std::string_view name);

}  // namespace varnelo
