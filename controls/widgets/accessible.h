#pragma once
// What screen readers and other assistive technologies see of a window (ATK objects on
// the AT-SPI bus). Native controls keep the toolkit's objects: buttons, edit fields,
// radio buttons, the scroll bar and the web views. The controls the program draws get
// objects of their own, each with its role, name, states and actions: labels, the tab
// control and its page tabs, hyperlink labels, picture boxes, group boxes and the
// window's client area; the kinds with nodes of their own define them beside their
// widgets (accessible_node.h). Shape boxes are decoration and have no object: their
// controls belong to the shape box's parent. Controls without text of their own are
// named by the label beside them or by the titled group box they sit in.

#include <memory>

#include "controls/control.h"

class wxWindow;

namespace varnelo {

class Widget;

// The accessible side of one widget, kept by the widget.
class AccessibleNode {
 public:
  virtual ~AccessibleNode() = default;
  // After the view has applied a change of the model.
  virtual void OnModelChanged(ViewChange change) = 0;
};

// Where a control with no text of its own takes its name from.
enum class NameFrom {
  kOwnText,          // its own caption, as the toolkit exposes it
  kBesideOrGroup,    // the label to its left, else the title of its group box
  kLabelToTheRight,  // the label to its right (a radio box too small for its caption)
};

// The nodes a kind's widget may choose (Widget::MakeAccessibleNode). A drawn kind that
// chooses none keeps the toolkit's own object, as native controls do.
//
// The toolkit's object of `shown` (the outer window, or the field inside a frame).
std::unique_ptr<AccessibleNode> MakeNativeNode(Widget& widget, wxWindow* shown,
                                               NameFrom name_from = NameFrom::kOwnText);
// An image, named like a field.
std::unique_ptr<AccessibleNode> MakeImageNode(Widget& widget);
// An unnamed panel: the window's client area.
std::unique_ptr<AccessibleNode> MakePanelNode(Widget& widget);
// No object at all: the control's children belong to its parent (decoration).
std::unique_ptr<AccessibleNode> MakePassThroughNode(Widget& widget);

// Gives every widget of a built window its accessible node, then links the nodes:
// parents, page tabs, and names taken from labels and group boxes.
void ExposeToAssistiveTechnologies(const WindowModel& model);

}  // namespace varnelo
