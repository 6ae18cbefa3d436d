#pragma once
// Window templates made in code, for tests of single control kinds.

#include <string>
#include <vector>

#include "app/window_template.h"

namespace varnelo::gui_test {

// A control of `kind` at (left, top) with the given size, every setting at its
// default; a tab stop when its kind takes the focus.
ControlTemplate MakeControl(ControlKind kind, std::string name, int left, int top, int width,
                            int height);

// A fixed-size window of `identity`, centred on the screen and closed by Esc, holding
// `controls` in template order.
WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls);

}  // namespace varnelo::gui_test
