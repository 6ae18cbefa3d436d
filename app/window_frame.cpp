#include "app/window_frame.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/mstream.h>
#include <wx/panel.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "controls/edit_box.h"
#include "controls/focus_order.h"
#include "controls/titled_control.h"
#include "controls/timer.h"
#include "controls/widgets/web_view_focus.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

long FrameStyle(const Control& window) {
  long style = wxCAPTION | wxCLIP_CHILDREN;
  if (window.BoolSetting("ControlBox")) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if (window.BoolSetting("MinButton")) style |= wxMINIMIZE_BOX;
  if (window.BoolSetting("MaxButton")) style |= wxMAXIMIZE_BOX;
  const int border = window.IntSetting("BorderStyle");
  if (border == 1 || border == 3 || border == 5) style |= wxRESIZE_BORDER;
  if (border == 0) style = wxBORDER_NONE;
  if (border == 3 || border == 4) style |= wxFRAME_TOOL_WINDOW;
  if (!window.BoolSetting("ShowInTaskbar")) style |= wxFRAME_NO_TASKBAR;
  if (window.BoolSetting("TopMost")) style |= wxSTAY_ON_TOP;
  return style;
}

// The window itself: its client area, filled with BackColor; the title follows Title.
class RootWidget : public wxPanel, public Widget {
 public:
  RootWidget(Control& window, wxFrame* frame)
      : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(window, this),
        frame_(frame) {
    SetBackgroundColour(ToWxColour(window.ColourSetting("BackColor")));
  }

  void OnModelChanged(ViewChange change) override {
    if (change == ViewChange::kState) frame_->SetTitle(ToWx(control().TextSetting("Title")));
  }

 private:
  wxFrame* frame_;
};

// The decoded icon set for `icon` file bytes, decoded once and shared by every window
// that shows it: the toolkit images made from a window's icon set outlive the window,
// so a fresh set per window grew the program by some 150 KiB per window opened.
// Never destroyed: the toolkit is gone before statics are.
const wxIconBundle& SharedIcons(std::span<const std::uint8_t> icon) {
  // A handful of distinct icons at most: a list searched by content is enough.
  static auto* decoded = new std::vector<std::pair<std::vector<std::uint8_t>, wxIconBundle>>();
  for (const auto& [bytes, bundle] : *decoded) {
    if (std::ranges::equal(bytes, icon)) return bundle;
  }
  wxMemoryInputStream stream(icon.data(), icon.size());
  decoded->emplace_back(std::vector<std::uint8_t>(icon.begin(), icon.end()),
                        wxIconBundle(stream, wxBITMAP_TYPE_ICO));
  return decoded->back().second;
}

}  // namespace

WindowFrame::WindowFrame(Shell& shell, const WindowTemplate& t)
    : wxFrame(), shell_(shell), model_(std::make_unique<WindowModel>(t, &shell)) {
  Control& root = model_->root();
  Create(nullptr, wxID_ANY, ToWx(root.TextSetting("Title")), wxDefaultPosition, wxDefaultSize,
         FrameStyle(root));
  auto* client = new RootWidget(root, this);
  const ByteSet& icon = std::get<ByteSet>(root.setting("Icon"));
  SetIcons(SharedIcons(icon.empty() ? shell.AppIcon() : std::span<const std::uint8_t>(icon)));
  BuildChildren(root, client);
  SetSize(root.width(), root.height());
  if (!root.BoolSetting("Movable")) {
    // The desktop decides whether a window can be moved; nothing to remove here.
  }
  Bind(wxEVT_CHAR_HOOK, &WindowFrame::OnCharHook, this);
  CountViewChange();
}

WindowFrame::~WindowFrame() {
  for (auto& timer : timers_) timer->Stop();
  // Children go before the model they render.
  DestroyChildren();
  timers_.clear();
  shell_.OnWindowDestroyed(model_->identity());
  CountViewChange();
}

void WindowFrame::BuildChildren(Control& container, wxWindow* parent_window) {
  const auto& children = container.children();
  // Later siblings are created first: the toolkit stacks the newest sibling on top,
  // and the template wants the earlier control on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Control& child = **it;
    if (child.kind() == ControlKind::kTimer) {
      timers_.push_back(CreateTimerView(static_cast<Timer&>(child)));
      continue;
    }
    Widget* widget = CreateWidget(child, parent_window);
    if (widget && IsContainer(child.kind())) BuildChildren(child, widget->child_parent());
  }
}

void WindowFrame::ShowAsTemplateSays() {
  const Control& root = model_->root();
  switch (root.IntSetting("StartPosition")) {
    case 1: {
      const wxRect screen = wxDisplay(0u).GetGeometry();
      Move(screen.x + (screen.width - root.width()) / 2,
           screen.y + (screen.height - root.height()) / 2);
      break;
    }
    case 2: Iconize(true); break;
    case 3:
      if (HasFlag(wxRESIZE_BORDER)) Maximize(true);
      break;
    default: Move(root.left(), root.top()); break;
  }
  if (root.IntSetting("StartPosition") < 2) {
    // The window manager places a newly mapped window itself; a move request made
    // once the window is on screen is honoured.
    pending_move_ = GetPosition();
    g_signal_connect(GetHandle(), "map-event", G_CALLBACK(&WindowFrame::OnFirstMap), this);
  }
  Show();
}

gboolean WindowFrame::OnFirstMap(GtkWidget* widget, GdkEvent*, WindowFrame* self) {
  if (self->pending_move_) {
    gtk_window_move(GTK_WINDOW(widget), self->pending_move_->x, self->pending_move_->y);
    self->pending_move_.reset();
  }
  return FALSE;
}

void WindowFrame::OnCharHook(wxKeyEvent& e) {
  const int key = e.GetKeyCode();
  // A web view with the focus has its page take keys first: the engine passes on
  // only the keys the page did not use, so Tab and Esc arrive here only then.
  if (e.ControlDown() || e.AltDown()) return e.Skip();
  Control* focused = ControlOwning(*model_, wxWindow::FindFocus());
  if (key == WXK_TAB) {
    if (TabPressHandedOverByWebView(e.GetTimestamp())) return;
    if (Control* next = NextFocus(*model_, focused, e.ShiftDown())) {
      if (Widget* widget = WidgetOf(*next)) widget->TakeFocus();
    }
    return;
  }
  if (key == WXK_ESCAPE && model_->root().BoolSetting("EscCloses")) {
    Close();
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (auto* edit = dynamic_cast<EditBox*>(focused); edit && edit->TakesEnter()) return e.Skip();
    // Enter clicks a default button: the focused one, else the first in the template.
    Button* target = dynamic_cast<Button*>(focused);
    if (!target || !target->is_default() || !target->IsEnabled()) {
      target = nullptr;
      for (Control* control : model_->controls()) {
        auto* button = dynamic_cast<Button*>(control);
        if (button && button->is_default() && button->IsEnabled()) {
          target = button;
          break;
        }
      }
    }
    if (target) target->Click();
    return;
  }
  e.Skip();
}

}  // namespace varnelo
