#pragma once
// A top-level window built from its template.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

#include "app/input_shield.h"
#include "controls/control.h"
#include "controls/window_template.h"
#include "handlers/window_descriptor.h"

namespace varnelo {

class Shell;
class ViewHost;

class WindowFrame : public wxFrame {
 public:
  // Builds the window and every control, with what a screen reader says of it beyond
  // its controls' own words; the caller shows it.
  WindowFrame(Shell& shell, const WindowTemplate& t, const WindowSpokenText& spoken = {});
  ~WindowFrame() override;

  WindowModel& model() { return *model_; }
  // The window's handlers, bound to its controls when it was built; null for none.
  BoundHandlers* handlers() const { return handlers_.get(); }
  void SetHandlers(std::unique_ptr<BoundHandlers> handlers) { handlers_ = std::move(handlers); }

  // Keeps the pointer and keys from the window while a handler waits (see InputShield).
  void HoldInput(bool hold);

  // Moves it as its StartPosition says, shows it and focuses its first named stop.
  void ShowAsTemplateSays();

 private:
  void BuildChildren(Control& container, const ViewHost& host);
  void FocusNamedStart();
  static gboolean OnWindowEvent(GtkWidget* widget, GdkEvent* event, WindowFrame* self);
  static gboolean OnProperty(GtkWidget* widget, GdkEventProperty* event, WindowFrame* self);
  // The frame extents last reported for a window of this program with a resizable or a
  // fixed frame.
  static std::optional<DecorSize>& KnownFrameExtents(bool resizable);

  Shell& shell_;
  std::unique_ptr<WindowModel> model_;
  std::vector<std::unique_ptr<ControlView>> owned_views_;  // views without a window
  std::unique_ptr<BoundHandlers> handlers_;
  std::unique_ptr<InputShield> shield_;
  bool keep_template_size_ = true;  // until the frame extents are known
};

}  // namespace varnelo
