#include "app/window_keys.h"

#include <gtk/gtk.h>

#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/focus_order.h"
#include "controls/tab/tab_control.h"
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

// +1 for the next page, -1 for the one before, 0 for a key that is not a page key.
int PageStepOf(guint keyval, GdkModifierType state) {
  const auto modifiers = state & gtk_accelerator_get_default_mod_mask();
  const bool shift = modifiers & GDK_SHIFT_MASK;
  if (!(modifiers & GDK_CONTROL_MASK) || (modifiers & GDK_MOD1_MASK)) return 0;
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab: return shift ? -1 : 1;
    case GDK_KEY_ISO_Left_Tab: return -1;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return shift ? 0 : 1;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return shift ? 0 : -1;
    default: return 0;
  }
}

}  // namespace

bool HandlePageKey(WindowModel& model, guint keyval, GdkModifierType state) {
  const int step = PageStepOf(keyval, state);
  if (step == 0) return false;
  for (Control* control : model.controls()) {
    auto* tab = dynamic_cast<TabControl*>(control);
    if (!tab || !tab->IsShown() || !tab->IsEnabled() || tab->pages().size() < 2) continue;
    const int count = static_cast<int>(tab->pages().size());
    // As a click on the page's tab: the header row's event, then the page's.
    tab->OnHeaderClicked();
    tab->UserSelectPage((tab->current_page() + step + count) % count);
    return true;
  }
  return false;
}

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
