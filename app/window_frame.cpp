#include "app/window_frame.h"

#include <wx/display.h>

#include "app/app_icons.h"
#include "app/frame_style.h"
#include "app/shell.h"
#include "app/window_keys.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "controls/window/window_control.h"

namespace varnelo {
namespace {

const WindowControl& WindowOf(const WindowModel& model) {
  return static_cast<const WindowControl&>(model.root());
}

}  // namespace

WindowFrame::WindowFrame(Shell& shell, const WindowTemplate& t)
    : wxFrame(), shell_(shell), model_(std::make_unique<WindowModel>(t, &shell)) {
  const WindowControl& window = WindowOf(*model_);
  const WindowSettings& settings = window.settings();
  Create(nullptr, wxID_ANY, ToWx(window.title()), wxDefaultPosition, wxDefaultSize,
         FrameStyleFor(settings));
  const ViewHost host(this, owned_views_);
  auto* client = dynamic_cast<Widget*>(CreateView(model_->root(), host));
  SetIcons(SharedIcons(settings.icon.empty() ? shell.AppIcon()
                                             : std::span<const std::uint8_t>(settings.icon)));
  if (client) BuildChildren(model_->root(), host.WithParent(client->child_parent()));
  ExposeToAssistiveTechnologies(*model_);
  SetSize(window.width(), window.height());
  // Movable false is left to the desktop, which decides whether a window can be moved.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) { HandleWindowKey(*this, *model_, e); });
  CountViewUpdate();
}

WindowFrame::~WindowFrame() {
  // Timers stop first, then the children go before the model they render.
  owned_views_.clear();
  DestroyChildren();
  shell_.OnWindowDestroyed(model_->identity());
  CountViewUpdate();
}

void WindowFrame::BuildChildren(Control& container, const ViewHost& host) {
  const auto& children = container.children();
  // Later siblings are created first: the toolkit stacks the newest sibling on top,
  // and the template wants the earlier control on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Control& child = **it;
    auto* widget = dynamic_cast<Widget*>(CreateView(child, host));
    if (widget && child.kind().container)
      BuildChildren(child, host.WithParent(widget->child_parent()));
  }
}

void WindowFrame::ShowAsTemplateSays() {
  const WindowControl& window = WindowOf(*model_);
  const StartPosition start = window.settings().start_position;
  switch (start) {
    case StartPosition::kCentred: {
      const wxRect screen = wxDisplay(0u).GetGeometry();
      Move(screen.x + (screen.width - window.width()) / 2,
           screen.y + (screen.height - window.height()) / 2);
      break;
    }
    case StartPosition::kMinimised: Iconize(true); break;
    case StartPosition::kMaximised:
      if (window.resizable()) Maximize(true);
      break;
    case StartPosition::kStored: Move(window.left(), window.top()); break;
  }
  if (start == StartPosition::kStored || start == StartPosition::kCentred) {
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

}  // namespace varnelo
