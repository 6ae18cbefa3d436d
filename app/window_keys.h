#pragma once
// The keys a window handles itself: Tab and Shift+Tab move the focus by the window's
// focus rule, Esc closes the windows that ask for it, Enter clicks a default button,
// and Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up switch the pages of
// its tab control.

#include <gdk/gdk.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include "controls/control.h"

namespace varnelo {

// Handles `e`, a key that reached `frame` before any control; skips it (so that the
// focused control receives it) unless the window uses it.
void HandleWindowKey(wxTopLevelWindow& frame, WindowModel& model, wxKeyEvent& e);

// Switches the page of the window's shown tab control when `keyval` with `state` is a
// page key, as a click on the page's tab does; returns whether it was one.
bool HandlePageKey(WindowModel& model, guint keyval, GdkModifierType state);

}  // namespace varnelo
