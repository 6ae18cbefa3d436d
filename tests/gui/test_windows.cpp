#include "tests/gui/test_windows.h"

#include "controls/window/window_control.h"

namespace varnelo::gui_test {

WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls) {
  WindowTemplate w;
  w.identity = identity;
  w.window =
      MakeControlTemplate(WindowKind(), std::string(WindowIdName(identity)), 50, 50, width, height);
  auto& settings = w.window.EditSettings<WindowSettings>();
  settings.border_style = FrameBorder::kFixed;
  settings.start_position = StartPosition::kCentred;
  settings.esc_closes = true;
  w.controls = std::move(controls);
  return w;
}

}  // namespace varnelo::gui_test
