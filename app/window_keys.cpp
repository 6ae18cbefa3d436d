#include "app/window_keys.h"

#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/focus_order.h"
#include "controls/widgets/web_view_focus.h"
#include "controls/widgets/widget.h"
#include "controls/window/window_control.h"

namespace varnelo {
namespace {

// Enter clicks a default button: the focused one, else the first in the template.
Button* DefaultButton(const WindowModel& model, Control* focused) {
  auto* button = dynamic_cast<Button*>(focused);
  if (button && button->is_default() && button->IsEnabled()) return button;
  for (Control* control : model.controls()) {
    button = dynamic_cast<Button*>(control);
    if (button && button->is_default() && button->IsEnabled()) return button;
  }
  return nullptr;
}

}  // namespace

void HandleWindowKey(wxTopLevelWindow& frame, WindowModel& model, wxKeyEvent& e) {
  const int key = e.GetKeyCode();
  // A web view with the focus has its page take keys first: the engine passes on
  // only the keys the page did not use, so Tab and Esc arrive here only then.
  if (e.ControlDown() || e.AltDown()) return e.Skip();
  Control* focused = ControlOwning(model, wxWindow::FindFocus());
  if (key == WXK_TAB) {
    // A web view whose page let the focus go has moved it already.
    if (TabPressHandedOverByWebView(e.GetTimestamp())) return;
    if (Control* next = NextFocus(model, focused, e.ShiftDown())) {
      if (Widget* widget = WidgetOf(*next)) widget->TakeFocus();
    }
    return;
  }
  const auto& window = static_cast<const WindowControl&>(model.root());
  if (key == WXK_ESCAPE && window.settings().esc_closes) {
    frame.Close();
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (auto* edit = dynamic_cast<EditBox*>(focused); edit && edit->TakesEnter()) return e.Skip();
    if (Button* target = DefaultButton(model, focused)) target->Click();
    return;
  }
  e.Skip();
}

}  // namespace varnelo
