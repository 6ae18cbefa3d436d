#include "controls/widgets/widget.h"

#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "controls/widgets/accessible.h"
#include "services/gbk.h"

namespace varnelo {

wxString ToWx(const Text& gbk) { return wxString::FromUTF8(GbkToUtf8(gbk)); }

Text FromWx(const wxString& text) { return Utf8ToGbk(text.utf8_string()); }

wxColour ToWxColour(Colour colour) {
  if (colour.IsDefault()) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  return wxColour(colour.red(), colour.green(), colour.blue());
}

wxFont MakeFont(const OptionalFont& stored) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!stored) return font;
  // Heights are pixels at 96 DPI; the toolkit wants points (a pixel size would be
  // matched against the line height and come out too small).
  if (stored->height != 0) {
    const double points = std::abs(stored->height) * 72.0 / 96.0;
    font.SetFractionalPointSize(points);
  }
  if (stored->weight > 0) font.SetNumericWeight(stored->weight);
  font.SetStyle(stored->italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  font.SetUnderlined(stored->underline);
  font.SetStrikethrough(stored->strike_out);
  if (!stored->face_name.empty()) font.SetFaceName(wxString::FromUTF8(stored->face_name));
  return font;
}

namespace {

// One rectangle outline with separate colours for the top-left and bottom-right sides.
void DrawEdge(wxDC& dc, wxRect& rect, const wxColour& top_left, const wxColour& bottom_right) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int l = rect.x, t = rect.y, r = rect.GetRight(), b = rect.GetBottom();
  dc.SetPen(wxPen(top_left));
  dc.DrawLine(l, t, r, t);
  dc.DrawLine(l, t, l, b);
  dc.SetPen(wxPen(bottom_right));
  dc.DrawLine(l, b, r + 1, b);
  dc.DrawLine(r, t, r, b);
  rect.Deflate(1);
}

}  // namespace

wxRect DrawBorder(wxDC& dc, const wxSize& size, BorderStyle border) {
  wxRect rect(wxPoint(0, 0), size);
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
  const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
  const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  auto sunken = [&] {
    DrawEdge(dc, rect, shadow, highlight);
    DrawEdge(dc, rect, dark, light);
  };
  auto raised = [&] {
    DrawEdge(dc, rect, light, dark);
    DrawEdge(dc, rect, highlight, shadow);
    DrawEdge(dc, rect, face, face);
  };
  switch (border) {
    case BorderStyle::kNone: break;
    case BorderStyle::kSunken: sunken(); break;
    case BorderStyle::kRaised: raised(); break;
    case BorderStyle::kThinSunken: DrawEdge(dc, rect, shadow, highlight); break;
    case BorderStyle::kFramed:
      raised();
      sunken();
      break;
    case BorderStyle::kSingleLine: DrawEdge(dc, rect, *wxBLACK, *wxBLACK); break;
    case BorderStyle::kGradient: DrawEdge(dc, rect, shadow, shadow); break;
  }
  return rect;
}

namespace {
std::uint64_t view_updates = 0;
std::vector<ViewUpdateWatcher*> view_update_watchers;
}  // namespace

std::uint64_t ViewUpdateCount() { return view_updates; }

void CountViewUpdate() {
  ++view_updates;
  if (view_update_watchers.empty()) return;
  // Each watcher is told once; one may start watching again meanwhile.
  const std::vector<ViewUpdateWatcher*> told = std::exchange(view_update_watchers, {});
  for (ViewUpdateWatcher* watcher : told) watcher->OnViewUpdate();
}

void WatchNextViewUpdate(ViewUpdateWatcher* watcher) {
  if (std::ranges::find(view_update_watchers, watcher) == view_update_watchers.end())
    view_update_watchers.push_back(watcher);
}

void StopWatchingViewUpdates(ViewUpdateWatcher* watcher) {
  std::erase(view_update_watchers, watcher);
}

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
