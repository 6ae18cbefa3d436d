// The window itself: the client area of its frame, filled with BackColor. The frame's
// title follows Title.

#include <wx/panel.h>
#include <wx/toplevel.h>

#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "controls/window/window_control.h"

namespace varnelo {
namespace {

class WindowWidget : public Unfocusable<wxPanel>, public Widget {
 public:
  WindowWidget(WindowControl& window, wxWindow* frame)
      : Unfocusable<wxPanel>(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(window, this),
        window_(window) {
    SetBackgroundColour(ToWxColour(window.settings().back_color));
  }

  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override { return MakePanelNode(*this); }

 private:
  // The frame places and sizes the client area itself.
  void OnGeometryChanged() override {}
  void OnStateChanged() override {
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(GetParent()))
      frame->SetTitle(ToWx(window_.title()));
  }

  WindowControl& window_;
};

}  // namespace

ControlView* CreateWindowView(Control& control, const ViewHost& host) {
  return new WindowWidget(static_cast<WindowControl&>(control), host.parent());
}

}  // namespace varnelo
