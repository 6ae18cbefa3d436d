#include "tests/gui/test_windows.h"

namespace varnelo::gui_test {
namespace {

void FillDefaults(ControlTemplate& t) {
  for (const SettingSpec& spec : SettingsOf(t.kind))
    t.settings.emplace(spec.name, spec.default_value);
}

}  // namespace

ControlTemplate MakeControl(ControlKind kind, std::string name, int left, int top, int width,
                            int height) {
  ControlTemplate t;
  t.kind = kind;
  t.name = std::move(name);
  t.left = left;
  t.top = top;
  t.width = width;
  t.height = height;
  t.tab_stop = TakesFocus(kind);
  FillDefaults(t);
  return t;
}

WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls) {
  WindowTemplate w;
  w.identity = identity;
  w.window.kind = ControlKind::kWindow;
  w.window.width = width;
  w.window.height = height;
  FillDefaults(w.window);
  w.window.settings["BorderStyle"] = 2;
  w.window.settings["StartPosition"] = 1;
  w.window.settings["EscCloses"] = true;
  w.controls = std::move(controls);
  return w;
}

}  // namespace varnelo::gui_test
