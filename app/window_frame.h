#pragma once
// A top-level window built from its template.

#include <gtk/gtk.h>

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

#include "controls/control.h"
#include "controls/window_template.h"

namespace varnelo {

class Shell;
class ViewHost;

class WindowFrame : public wxFrame {
 public:
  // Builds the window and every control; the caller shows it.
  WindowFrame(Shell& shell, const WindowTemplate& t);
  ~WindowFrame() override;

  WindowModel& model() { return *model_; }
  // The controls the program's handlers work on, resolved when the window was built.
  const std::any& bound_controls() const { return bound_controls_; }
  void SetBoundControls(std::any controls) { bound_controls_ = std::move(controls); }

  // Moves it as its StartPosition says and shows it.
  void ShowAsTemplateSays();

 private:
  void BuildChildren(Control& container, const ViewHost& host);
  static gboolean OnProperty(GtkWidget* widget, GdkEventProperty* event, WindowFrame* self);
  // The frame extents last reported for a window of this program with a resizable or a
  // fixed frame.
  static std::optional<DecorSize>& KnownFrameExtents(bool resizable);

  Shell& shell_;
  std::unique_ptr<WindowModel> model_;
  std::vector<std::unique_ptr<ControlView>> owned_views_;  // views without a window
  std::any bound_controls_;
  bool keep_template_size_ = true;  // until the frame extents are known
};

}  // namespace varnelo
