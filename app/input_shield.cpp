#include "app/input_shield.h"

#include <utility>

namespace varnelo {
namespace {

constexpr int kCoverAll = 32767;  // larger than any window can be

constexpr GdkEventMask kPointerEvents = static_cast<GdkEventMask>(
    GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
    GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_TOUCH_MASK |
    GDK_TOUCHPAD_GESTURE_MASK);

bool IsPointerOrKey(GdkEventType type) {
  switch (type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH: return true;
    default: return false;
  }
}

}  // namespace

InputShield::InputShield(GtkWidget* window, std::function<void()> on_escape)
    : window_(window), on_escape_(std::move(on_escape)) {
  // Runs before the window hands a key to its focused control, and for the pane's
  // pointer events, whose widget is the window itself.
  g_signal_connect(window_, "event", G_CALLBACK(&InputShield::OnEvent), this);
  // Made with the window, so that holding input later costs no round trip to the
  // display server.
  if (gtk_widget_get_realized(window_)) MakePane();
  g_signal_connect_swapped(window_, "realize",
                           G_CALLBACK(+[](InputShield* self) { self->MakePane(); }), this);
  g_signal_connect_swapped(window_, "unrealize", G_CALLBACK(+[](InputShield* self) {
                             if (!self->pane_) return;
                             gtk_widget_unregister_window(self->window_, self->pane_);
                             gdk_window_destroy(std::exchange(self->pane_, nullptr));
                           }),
                           this);
}

void InputShield::MakePane() {
  GdkWindow* parent = gtk_widget_get_window(window_);
  if (pane_ || !parent) return;
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.wclass = GDK_INPUT_ONLY;
  attributes.width = kCoverAll;
  attributes.height = kCoverAll;
  attributes.event_mask = kPointerEvents;
  attributes.cursor = gdk_cursor_new_from_name(gdk_window_get_display(parent), "wait");
  pane_ = gdk_window_new(parent, &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_CURSOR);
  if (attributes.cursor) g_object_unref(attributes.cursor);
  gtk_widget_register_window(window_, pane_);
  // Above the native windows a web engine may make too.
  gdk_window_ensure_native(pane_);
}

InputShield::~InputShield() {
  g_signal_handlers_disconnect_by_data(window_, this);
  if (pane_) {
    gtk_widget_unregister_window(window_, pane_);
    gdk_window_destroy(pane_);
  }
}

void InputShield::Engage() {
  engaged_ = true;
  MakePane();
  // Shown on top of every window made since it was last shown.
  if (pane_) gdk_window_show(pane_);
}

void InputShield::Release() {
  engaged_ = false;
  if (pane_) gdk_window_hide(pane_);
}

gboolean InputShield::OnEvent(GtkWidget*, GdkEvent* event, InputShield* self) {
  if (!self->engaged_ || !IsPointerOrKey(event->type)) return FALSE;
  if (event->type == GDK_KEY_PRESS && event->key.keyval == GDK_KEY_Escape && self->on_escape_)
    self->on_escape_();
  return TRUE;
}

}  // namespace varnelo
