#include "app/window_frame.h"

#include <wx/display.h>

#include "app/app_icons.h"
#include "app/frame_style.h"
#include "app/shell.h"
#include "app/window_keys.h"
#include "controls/focus_order.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/view_updates.h"
#include "controls/widgets/widget.h"
#include "controls/window/window_control.h"

namespace varnelo {
namespace {

const WindowControl& WindowOf(const WindowModel& model) {
  return static_cast<const WindowControl&>(model.root());
}

}  // namespace

WindowFrame::WindowFrame(Shell& shell, const WindowTemplate& t, const WindowSpokenText& spoken)
    : wxFrame(), shell_(shell), model_(std::make_unique<WindowModel>(t, &shell)) {
  const WindowControl& window = WindowOf(*model_);
  const WindowSettings& settings = window.settings();
  Create(nullptr, wxID_ANY, ToWx(window.title()), wxDefaultPosition, wxDefaultSize,
         FrameStyleFor(settings));
  // The toolkit sizes the client area from the frame extents it last saw for any window
  // with a title bar, but a fixed frame lacks the resize handle of a resizable one: start
  // from what the window manager last gave this kind of frame.
  if (const auto known = KnownFrameExtents(HasFlag(wxRESIZE_BORDER))) m_decorSize = *known;
  g_signal_connect(GetHandle(), "property-notify-event", G_CALLBACK(&WindowFrame::OnProperty),
                   this);
  const ViewHost host(this, owned_views_);
  auto* client = dynamic_cast<Widget*>(CreateView(model_->root(), host));
  SetIcons(SharedIcons(settings.icon.empty() ? shell.Image(ImageResource::kAppIcon)
                                             : std::span<const std::uint8_t>(settings.icon)));
  if (client) BuildChildren(model_->root(), host.WithParent(client->child_parent()));
  ExposeToAssistiveTechnologies(*model_, spoken);
  if (const Control* notice = spoken.notice.empty() ? nullptr : model_->Find(spoken.notice))
    PresentAsDialog(GetHandle(), SpokenTextOf(*notice));
  // The page keys come before the focused control (a web view would keep them) and
  // before the toolkit, which moves the focus on Ctrl+Tab.
  g_signal_connect(GetHandle(), "event", G_CALLBACK(&WindowFrame::OnWindowEvent), this);
  SetSize(window.width(), window.height());
  // Movable false is left to the desktop, which decides whether a window can be moved.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) { HandleWindowKey(*this, *model_, e); });
  shield_ = std::make_unique<InputShield>(GetHandle(), [this] {
    if (WindowOf(*model_).settings().esc_closes) Close();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    // A handler of this window still on the stack (in a message box, say): the window
    // disappears now and is destroyed when the handler has returned.
    if (shell_.OnCloseRequest(*model_)) {
      Hide();
      return;
    }
    e.Skip();
  });
  CountViewUpdate();
}

WindowFrame::~WindowFrame() {
  shell_.OnWindowDestroyed(*model_);
  // Timers stop first, then the children go before the model they render.
  owned_views_.clear();
  DestroyChildren();
  handlers_.reset();
  CountViewUpdate();
}

void WindowFrame::HoldInput(bool hold) {
  if (hold) {
    shield_->Engage();
  } else {
    shield_->Release();
  }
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
  // Shown at once. Otherwise the toolkit first asks the window manager for the frame
  // extents of a kind of frame it has not seen, and openbox answers by framing the
  // window for a moment at the screen's corner, where the window then stays.
  m_deferShow = false;
  Show();
  FocusNamedStart();
}

void WindowFrame::FocusNamedStart() {
  // The first stop of the Tab order that says what it is, so that a screen reader's
  // first words are not a bare role.
  for (Control* control : FocusList(*model_)) {
    if (!NamesItself(*control)) continue;
    if (Widget* widget = WidgetOf(*control)) widget->TakeFocus();
    return;
  }
}

gboolean WindowFrame::OnWindowEvent(GtkWidget*, GdkEvent* event, WindowFrame* self) {
  if (event->type != GDK_KEY_PRESS || !self->model_->AcceptsUserInput()) return FALSE;
  return HandlePageKey(*self->model_, event->key.keyval,
                       static_cast<GdkModifierType>(event->key.state));
}

std::optional<WindowFrame::DecorSize>& WindowFrame::KnownFrameExtents(bool resizable) {
  static std::optional<DecorSize> known[2];
  return known[resizable ? 1 : 0];
}

gboolean WindowFrame::OnProperty(GtkWidget*, GdkEventProperty* event, WindowFrame* self) {
  static const GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
  // Runs after the toolkit's own handler, which has taken the new extents and kept the
  // client size, changing the whole window's size instead: the template's whole size
  // is what counts. A withdrawn window's extents are all 0.
  if (event->atom != extents || event->state != GDK_PROPERTY_NEW_VALUE ||
      self->m_decorSize.top == 0)
    return FALSE;
  const bool resizable = self->HasFlag(wxRESIZE_BORDER);
  KnownFrameExtents(resizable) = self->m_decorSize;
  if (self->keep_template_size_) {
    const Control& root = self->model_->root();
    if (self->GetSize() != wxSize(root.width(), root.height()))
      self->SetSize(root.width(), root.height());
    // The user may resize a resizable window later; the template holds only at first.
    if (resizable) self->keep_template_size_ = false;
  }
  return FALSE;
}

}  // namespace varnelo
