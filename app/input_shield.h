#pragma once
// Keeps the pointer and the keys from a window while a handler waits, as a
// user-interface thread blocked in that handler would: an invisible pane over the
// whole window takes every pointer event and shows the busy pointer, and the window's
// key events stop at the window. The window still paints, and its close button works;
// Esc asks to close it (where its template says Esc closes it).

#include <gtk/gtk.h>

#include <functional>

namespace varnelo {

class InputShield {
 public:
  // For the top-level `window`; `on_escape` runs for Esc pressed while engaged.
  InputShield(GtkWidget* window, std::function<void()> on_escape);
  ~InputShield();
  InputShield(const InputShield&) = delete;
  InputShield& operator=(const InputShield&) = delete;

  void Engage();
  void Release();
  bool engaged() const { return engaged_; }

 private:
  void MakePane();
  static gboolean OnEvent(GtkWidget* widget, GdkEvent* event, InputShield* self);

  GtkWidget* window_;
  std::function<void()> on_escape_;
  GdkWindow* pane_ = nullptr;  // made on first use, over the window's client side
  bool engaged_ = false;
};

}  // namespace varnelo
