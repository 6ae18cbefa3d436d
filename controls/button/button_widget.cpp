// Button: the platform push button.

#include <wx/button.h>

#include "controls/button/button.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

long AlignmentStyle(const ButtonSettings& settings) {
  long style = 0;
  if (settings.alignment == HorizontalAlign::kLeft) style |= wxBU_LEFT;
  if (settings.alignment == HorizontalAlign::kRight) style |= wxBU_RIGHT;
  if (settings.vertical_alignment == VerticalAlign::kTop) style |= wxBU_TOP;
  if (settings.vertical_alignment == VerticalAlign::kBottom) style |= wxBU_BOTTOM;
  return style;
}

class ButtonWidget : public wxButton, public Widget {
 public:
  ButtonWidget(Button& button, wxWindow* parent)
      : wxButton(parent, wxID_ANY, ToWx(button.title()), wxDefaultPosition, wxDefaultSize,
                 AlignmentStyle(button.settings())),
        Widget(button, this),
        button_(button) {
    SetFont(MakeFont(button.settings().font));
    if (button.is_default()) SetDefault();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { button_.Click(); });
    Realize();
  }

 private:
  void OnStateChanged() override { SetLabel(ToWx(button_.title())); }

  Button& button_;
};

}  // namespace

ControlView* CreateButtonView(Control& control, const ViewHost& host) {
  return new ButtonWidget(static_cast<Button&>(control), host.parent());
}

}  // namespace varnelo
