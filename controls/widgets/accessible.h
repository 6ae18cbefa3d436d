#pragma once
// What screen readers and other assistive technologies see of a window (ATK objects on
// the AT-SPI bus). Native controls keep the toolkit's objects: buttons, edit fields,
// radio buttons, the scroll bar and the web views. The controls the program draws get
// objects of their own, each with its role, name, states and actions: labels, the tab
// control and its page tabs, hyperlink labels, picture boxes, group boxes and the
// window's client area; the kinds with nodes of their own define them beside their
// widgets (accessible_node.h). Shape boxes are decoration and have no object: their
// controls belong to the shape box's parent. Controls without text of their own are
// named by the window's word for them, the label beside them, the words of their
// template name or the titled group box they sit in.

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "controls/control.h"
#include "handlers/window_descriptor.h"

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
// The same, with the objects of toolkit widgets: `shown` stands among the parent's
// children, `named` takes the name.
std::unique_ptr<AccessibleNode> MakeNativeNode(Widget& widget, GtkWidget* shown, GtkWidget* named,
                                               NameFrom name_from);
// An image, named like a field.
std::unique_ptr<AccessibleNode> MakeImageNode(Widget& widget);
// An unnamed panel: the window's client area.
std::unique_ptr<AccessibleNode> MakePanelNode(Widget& widget);
// No object at all: the control's children belong to its parent (decoration).
std::unique_ptr<AccessibleNode> MakePassThroughNode(Widget& widget);

// Gives every widget of a built window its accessible node, then links the nodes:
// parents, page tabs, and names for controls without text of their own (the window's
// `spoken` names, labels, template names and group boxes).
void ExposeToAssistiveTechnologies(const WindowModel& model, const WindowSpokenText& spoken);

// Whether the control of a window so exposed has a name that says what it is.
bool NamesItself(const Control& control);
// What a screen reader reads of the control: its text, else its name. UTF-8.
std::string SpokenTextOf(const Control& control);
// Makes the top-level window a dialog with `description`, which screen readers say
// when it comes up: a window whose notice is what the user has to read.
void PresentAsDialog(GtkWidget* toplevel, const std::string& description);

}  // namespace varnelo
