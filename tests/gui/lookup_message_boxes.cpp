#include "tests/gui/lookup_message_boxes.h"

#include <gdk/gdkx.h>

#include <cstdlib>

namespace varnelo::gui_test {
namespace {

constexpr char kSeenKey[] = "varnelo-test-seen";

std::string StringProperty(GObject* object, const char* name) {
  gchar* value = nullptr;
  g_object_get(object, name, &value, nullptr);
  std::string result = value ? value : "";
  g_free(value);
  return result;
}

// The visible message box that has not been described yet, or null.
GtkWindow* NewVisibleBox() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* item = windows; item && !found; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window)) &&
        !g_object_get_data(G_OBJECT(window), kSeenKey)) {
      found = window;
    }
  }
  g_list_free(windows);
  return found;
}

SeenBox Describe(GtkWindow* window) {
  SeenBox box;
  const gchar* title = gtk_window_get_title(window);
  box.title = title ? title : "";
  box.text = StringProperty(G_OBJECT(window), "text");
  box.secondary_text = StringProperty(G_OBJECT(window), "secondary-text");
  g_object_get(G_OBJECT(window), "message-type", &box.type, nullptr);
  box.modal = gtk_window_get_modal(window);
  for (int response :
       {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL, GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_CLOSE,
        GTK_RESPONSE_HELP, GTK_RESPONSE_APPLY, GTK_RESPONSE_ACCEPT, GTK_RESPONSE_REJECT}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), response);
    if (button && GTK_IS_BUTTON(button)) {
      const gchar* label = gtk_button_get_label(GTK_BUTTON(button));
      box.buttons[response] = label ? label : "";
      if (button == gtk_window_get_default_widget(window)) box.default_response = response;
    }
  }
  return box;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int response, Until until)
    : response_(response), until_(std::move(until)) {
  Start(10);
}

MessageBoxWatcher::~MessageBoxWatcher() { Stop(); }

void MessageBoxWatcher::Notify() {
  if (!current_) {
    current_ = NewVisibleBox();
    if (!current_) return;
    g_object_set_data(G_OBJECT(current_), kSeenKey, this);
    boxes_.push_back(Describe(current_));
    shown_at_ = std::chrono::steady_clock::now();
  }
  const bool timed_out = std::chrono::steady_clock::now() - shown_at_ > std::chrono::seconds(10);
  if (until_ && !until_(current_) && !timed_out) return;
  gave_up_ = gave_up_ || timed_out;
  GtkWindow* box = current_;
  current_ = nullptr;
  gtk_dialog_response(GTK_DIALOG(box), response_);
}

std::string ClickButtonCommand(GtkWindow* box, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
  if (!button) return "false";
  GtkAllocation allocation;
  gtk_widget_get_allocation(button, &allocation);
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(button, GTK_WIDGET(box), allocation.width / 2,
                                   allocation.height / 2, &x, &y);
  const unsigned long window = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(box)));
  return "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
         std::to_string(y) + " click 1";
}

std::string PressKeyCommand(GtkWindow* box, const std::string& key) {
  const unsigned long window = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(box)));
  return "xdotool windowactivate --sync " + std::to_string(window) + " key " + key;
}

OutsideInput::OutsideInput(std::string command)
    : thread_([command = std::move(command)] {
        [[maybe_unused]] const int status = std::system(command.c_str());
      }) {}

OutsideInput::~OutsideInput() { thread_.join(); }

}  // namespace varnelo::gui_test
