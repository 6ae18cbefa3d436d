#include "controls/focus_order.h"

#include <algorithm>

namespace varnelo {

std::vector<Control*> FocusList(const WindowModel& window) {
  std::vector<Control*> list;
  for (Control* control : window.controls()) {
    if (control->tab_stop() && control->kind().takes_focus && control->IsShown() &&
        control->IsEnabled()) {
      list.push_back(control);
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const Control* a, const Control* b) {
    if (a->tab_order() != b->tab_order()) return a->tab_order() < b->tab_order();
    return a->template_index() > b->template_index();
  });
  return list;
}

Control* NextFocus(const WindowModel& window, const Control* focused, bool backward) {
  const std::vector<Control*> list = FocusList(window);
  if (list.empty()) return nullptr;
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  auto at = [&](std::ptrdiff_t i) { return list[((i % n) + n) % n]; };

  const auto found = std::find(list.begin(), list.end(), focused);
  if (found != list.end()) {
    const std::ptrdiff_t index = found - list.begin();
    return at(backward ? index - 1 : index + 1);
  }
  // Not in the list: Tab goes to the first entry standing at or before the focused
  // control in the template, Shift+Tab to the entry before that one.
  if (focused) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      if (list[i]->template_index() <= focused->template_index())
        return backward ? at(i - 1) : list[i];
    }
  }
  return backward ? list.back() : list.front();
}

}  // namespace varnelo
