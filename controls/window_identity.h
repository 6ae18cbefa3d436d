#pragma once
// The windows of the program. Each has one template and at most one live window.

#include <array>
#include <optional>
#include <string_view>

namespace varnelo {

// Every window of the program, one line each: its identity and its name. A window
// lives in a folder of its own under windows/, whose Describe<Name>() gives its
// template, the controls its handlers work on and its handlers
// (handlers/window_descriptor.h); windows/program_windows.cpp lists them from here.
#define VARNELO_WINDOWS(WINDOW)           \
  WINDOW(kMain, MainWindow)               \
  WINDOW(kWapLight, WapLightWindow)       \
  WINDOW(kFlood, FloodWindow)             \
  WINDOW(kMobileLight, MobileLightWindow) \
  WINDOW(kBareShow, BareShowWindow)       \
  WINDOW(kDiamond, DiamondWindow)

#define VARNELO_WINDOW_ID(Id, Name) Id,
enum class WindowId { VARNELO_WINDOWS(VARNELO_WINDOW_ID) };
#undef VARNELO_WINDOW_ID

#define VARNELO_WINDOW_ENTRY(Id, Name) WindowId::Id,
inline constexpr std::array kAllWindows{VARNELO_WINDOWS(VARNELO_WINDOW_ENTRY)};
#undef VARNELO_WINDOW_ENTRY

// "MainWindow", "WapLightWindow", ...
std::string_view WindowIdName(WindowId id);
std::optional<WindowId> WindowIdFromName(std::string_view name);

}  // namespace varnelo
