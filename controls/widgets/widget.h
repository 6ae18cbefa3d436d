#pragma once
// The base every widget uses. The helpers every widget draws with come along: text
// conversion, fonts, colours and borders.

#include <wx/window.h>

#include <memory>
#include <vector>

#include "controls/control.h"
#include "controls/widgets/colours_and_borders.h"
#include "controls/widgets/fonts.h"
#include "controls/widgets/toolkit_text.h"

namespace varnelo {

// The style class of text fields whose selection shows only while they have the focus
// (HideSelection); the application stylesheet gives it its meaning.
inline constexpr char kHideSelectionClass[] = "varnelo-hide-selection";

class AccessibleNode;

// Base of every widget: keeps the outer toolkit window in step with the model's
// geometry, visibility and enabled state, and delivers the common input events
// (mouse, keys, focus, wheel) to their handlers before the widget handles them.
class Widget : public ControlView {
 public:
  Widget(Control& control, wxWindow* outer);
  ~Widget() override;

  Control& control() const { return control_; }
  wxWindow* outer() const { return outer_; }
  // The window that takes the keyboard focus (the outer one unless it wraps another).
  virtual wxWindow* focus_target() const { return outer_; }
  // Where child controls go, for containers.
  virtual wxWindow* child_parent() const { return outer_; }

  void OnModelChanged(ViewChange change) final;
  void TakeFocus() override;

  // Applies the initial state once the widget is constructed; widgets call it last.
  void Realize();
  // Routes the common input events of `window` (the outer window, or an inner one
  // whose coordinates start at `offset` in the control) to the control's handlers.
  void RouteCommonEvents(wxWindow* window, wxPoint offset = wxPoint());

  // What assistive technologies see of the widget (controls/widgets/accessible.h);
  // given once the whole window is built, told of every model change after the view.
  AccessibleNode* accessible() const { return accessible_.get(); }
  void AttachAccessible(std::unique_ptr<AccessibleNode> node);
  // What the control shows assistive technologies (see accessible.h): the toolkit's own
  // object unless the kind's widget chooses otherwise.
  virtual std::unique_ptr<AccessibleNode> MakeAccessibleNode();
  // Runs the control's default action as a click runs it (the hyperlink label opens
  // its address), for assistive technologies; false when the kind has none.
  virtual bool Activate() { return false; }
  // Client rectangles of the items the widget draws itself and that assistive
  // technologies present as objects of their own: the tabs of a tab control.
  virtual std::vector<wxRect> ItemRects() const { return {}; }

 protected:
  // A kind-specific property changed.
  virtual void OnStateChanged() { outer_->Refresh(); }
  // Left, top, width or height changed: the outer window follows.
  virtual void OnGeometryChanged();
  // Own visibility as the toolkit should show it.
  bool ShouldShow() const;

 private:
  Control& control_;
  wxWindow* outer_;
  std::unique_ptr<AccessibleNode> accessible_;
};

// A toolkit window that never takes the keyboard focus. The toolkit focuses a window
// of its own on any left press the window did not consume; the kinds that take no
// focus refuse it, so a click on them leaves the focus and the caret where they were.
template <class Base>
class Unfocusable : public Base {
 public:
  using Base::Base;
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  void SetFocus() override {}
};

// The widget that represents `control`, or null when none is attached.
Widget* WidgetOf(const Control& control);

// The control whose widget owns `window` (or one of its ancestors), in `model`.
Control* ControlOwning(const WindowModel& model, const wxWindow* window);

}  // namespace varnelo
