#include "controls/widgets/widget.h"

#include <wx/textctrl.h>

#include "controls/widgets/accessible.h"
#include "controls/widgets/view_updates.h"

namespace varnelo {

Widget::Widget(Control& control, wxWindow* outer) : control_(control), outer_(outer) {
  control_.AttachView(this);
}

Widget::~Widget() = default;

std::unique_ptr<AccessibleNode> Widget::MakeAccessibleNode() {
  return MakeNativeNode(*this, nullptr);
}

void Widget::AttachAccessible(std::unique_ptr<AccessibleNode> node) {
  accessible_ = std::move(node);
}

void Widget::Realize() {
  OnModelChanged(ViewChange::kGeometry);
  if (!ShouldShow()) outer_->Hide();
  if (control_.disabled()) outer_->Disable();
  RouteCommonEvents(outer_);
}

bool Widget::ShouldShow() const { return control_.visible() && !control_.hidden_by_page(); }

void Widget::OnModelChanged(ViewChange change) {
  CountViewUpdate();
  switch (change) {
    case ViewChange::kGeometry: OnGeometryChanged(); break;
    case ViewChange::kVisibility: outer_->Show(ShouldShow()); break;
    case ViewChange::kEnabled: outer_->Enable(!control_.disabled()); break;
    case ViewChange::kState: OnStateChanged(); break;
  }
  if (accessible_) accessible_->OnModelChanged(change);
}

void Widget::OnGeometryChanged() {
  outer_->SetSize(control_.left(), control_.top(), control_.width(), control_.height(),
                  wxSIZE_ALLOW_MINUS_ONE | wxSIZE_FORCE);
}

void Widget::TakeFocus() { focus_target()->SetFocus(); }

namespace {

int KeyState(const wxKeyboardState& state) {
  return (state.ControlDown() ? 1 : 0) | (state.ShiftDown() ? 2 : 0) | (state.AltDown() ? 4 : 0);
}

}  // namespace

void Widget::RouteCommonEvents(wxWindow* window, wxPoint offset) {
  if (!control_.HasCommonBindings()) return;
  Control* control = &control_;
  auto mouse = [control, offset](wxEventType type, CommonEvent event) {
    return std::make_pair(type, [control, offset, event](wxMouseEvent& e) {
      const wxPoint p = e.GetPosition() + offset;
      if (!Cancels(control->Raise(event, {{p.x, p.y, KeyState(e)}}))) e.Skip();
    });
  };
  for (auto [type, handler] : {mouse(wxEVT_LEFT_DOWN, CommonEvent::kLeftButtonDown),
                               mouse(wxEVT_LEFT_UP, CommonEvent::kLeftButtonUp),
                               mouse(wxEVT_LEFT_DCLICK, CommonEvent::kLeftDoubleClick),
                               mouse(wxEVT_RIGHT_DOWN, CommonEvent::kRightButtonDown),
                               mouse(wxEVT_RIGHT_UP, CommonEvent::kRightButtonUp),
                               mouse(wxEVT_MOTION, CommonEvent::kMouseMove)}) {
    window->Bind(wxEventTypeTag<wxMouseEvent>(type), handler);
  }
  window->Bind(wxEVT_MOUSEWHEEL, [control](wxMouseEvent& e) {
    const int delta = e.GetWheelDelta() ? e.GetWheelDelta() : 120;
    const int notches = e.GetWheelRotation() / delta;
    if (!Cancels(control->Raise(CommonEvent::kWheel, {{notches, KeyState(e), 0}}))) e.Skip();
  });
  window->Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent& e) {
    control->Raise(CommonEvent::kGotFocus);
    e.Skip();
  });
  window->Bind(wxEVT_KILL_FOCUS, [control](wxFocusEvent& e) {
    control->Raise(CommonEvent::kLostFocus);
    e.Skip();
  });
  window->Bind(wxEVT_KEY_DOWN, [control](wxKeyEvent& e) {
    if (!Cancels(control->Raise(CommonEvent::kKeyDown, {{e.GetKeyCode(), KeyState(e), 0}})))
      e.Skip();
  });
  window->Bind(wxEVT_KEY_UP, [control](wxKeyEvent& e) {
    if (!Cancels(control->Raise(CommonEvent::kKeyUp, {{e.GetKeyCode(), KeyState(e), 0}}))) e.Skip();
  });
  window->Bind(wxEVT_CHAR, [control, window](wxKeyEvent& e) {
    const int typed = static_cast<int>(e.GetUnicodeKey());
    const HandlerResult result = control->Raise(CommonEvent::kChar, {{typed, 0, 0}});
    if (!result || *result == 1 || *result == typed) return e.Skip();
    if (*result == 0) return;
    // Another value replaces the character where the window takes text.
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
      text->WriteText(wxString(wxUniChar(static_cast<unsigned>(*result))));
  });
}

Widget* WidgetOf(const Control& control) { return dynamic_cast<Widget*>(control.view()); }

Control* ControlOwning(const WindowModel& model, const wxWindow* window) {
  for (; window; window = window->GetParent()) {
    for (Control* control : model.controls()) {
      const Widget* widget = WidgetOf(*control);
      if (widget && (widget->outer() == window || widget->focus_target() == window)) return control;
    }
  }
  return nullptr;
}

}  // namespace varnelo
