#pragma once
// What screen readers and other assistive technologies see of a window (ATK objects on
// the AT-SPI bus). Native controls keep the toolkit's objects: buttons, edit fields,
// radio buttons, the scroll bar and the web views. The controls the program draws get
// objects of their own, each with its role, name, states and actions: labels, the tab
// control and its page tabs, hyperlink labels, picture boxes, group boxes and the
// window's client area. Shape boxes are decoration and have no object: their
// controls belong to the shape box's parent. Controls without text of their own are
// named by the label beside them or by the titled group box they sit in.

#include <memory>

#include "controls/control.h"

namespace varnelo {

// The accessible side of one widget, kept by the widget.
class AccessibleNode {
 public:
  virtual ~AccessibleNode() = default;
  // After the view has applied a change of the model.
  virtual void OnModelChanged(ViewChange change) = 0;
};

// Gives every widget of a built window its accessible node, then links the nodes:
// parents, page tabs, and names taken from labels and group boxes.
void ExposeToAssistiveTechnologies(const WindowModel& model);

}  // namespace varnelo
