#pragma once
// The Tab and Shift+Tab rule of a window.

#include <vector>

#include "controls/control.h"

namespace varnelo {

// The controls that Tab visits, in order: shown, taking input, marked as tab stops and
// of a kind that takes the focus; ascending tab-order number, and among equal numbers
// the last control of the template first.
std::vector<Control*> FocusList(const WindowModel& window);

// Where Tab (or Shift+Tab with `backward`) moves the focus from `focused`, which may
// be null or a control outside the list. Null when the list is empty.
Control* NextFocus(const WindowModel& window, const Control* focused, bool backward);

}  // namespace varnelo
