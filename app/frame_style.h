#pragma once
// The toolkit frame style for a window's stored settings.

#include "controls/window/window_control.h"

namespace varnelo {

// Caption, system menu and buttons, resize border, tool window, task bar and
// stay-on-top flags as wxFrame styles.
long FrameStyleFor(const WindowSettings& settings);

}  // namespace varnelo
