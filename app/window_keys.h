#pragma once
// The keys a window handles itself: Tab and Shift+Tab move the focus by the window's
// focus rule, Esc closes the windows that ask for it, Enter clicks a default button.

#include <wx/event.h>
#include <wx/toplevel.h>

#include "controls/control.h"

namespace varnelo {

// Handles `e`, a key that reached `frame` before any control; skips it (so that the
// focused control receives it) unless the window uses it.
void HandleWindowKey(wxTopLevelWindow& frame, WindowModel& model, wxKeyEvent& e);

}  // namespace varnelo
