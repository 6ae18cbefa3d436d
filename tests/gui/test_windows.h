#pragma once
// Window templates made in code, for tests of single control kinds.

#include <vector>

#include "controls/window_template.h"

namespace varnelo::gui_test {

// The number of an event as templates bind it.
template <typename Event>
constexpr int EventNumber(Event event) {
  return static_cast<int>(event);
}

// A fixed-size window of `identity`, centred on the screen and closed by Esc, holding
// `controls` (see MakeControlTemplate) in template order.
WindowTemplate MakeWindow(WindowId identity, int width, int height,
                          std::vector<ControlTemplate> controls);

}  // namespace varnelo::gui_test
