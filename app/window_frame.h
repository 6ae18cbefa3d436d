#pragma once
// A top-level window built from its template.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

#include "app/window_template.h"
#include "controls/control.h"

namespace varnelo {

class Shell;
class TimerView;

class WindowFrame : public wxFrame {
 public:
  // Builds the window and every control; the caller shows it.
  WindowFrame(Shell& shell, const WindowTemplate& t);
  ~WindowFrame() override;

  WindowModel& model() { return *model_; }
  // Moves it as its StartPosition says and shows it.
  void ShowAsTemplateSays();

 private:
  void BuildChildren(Control& container, wxWindow* parent_window);
  void OnCharHook(wxKeyEvent& e);
  static gboolean OnFirstMap(GtkWidget* widget, GdkEvent* event, WindowFrame* self);

  Shell& shell_;
  std::unique_ptr<WindowModel> model_;
  std::vector<std::unique_ptr<TimerView>> timers_;
  std::optional<wxPoint> pending_move_;  // the start position, applied once mapped
};

}  // namespace varnelo
