// Button: the platform push button.

#include <wx/button.h>

#include "controls/titled_control.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

long AlignmentStyle(const Control& control) {
  long style = 0;
  if (control.IntSetting("Alignment") == 0) style |= wxBU_LEFT;
  if (control.IntSetting("Alignment") == 2) style |= wxBU_RIGHT;
  if (control.IntSetting("VerticalAlignment") == 0) style |= wxBU_TOP;
  if (control.IntSetting("VerticalAlignment") == 2) style |= wxBU_BOTTOM;
  return style;
}

class ButtonWidget : public wxButton, public Widget {
 public:
  ButtonWidget(Button& button, wxWindow* parent)
      : wxButton(parent, wxID_ANY, ToWx(button.title()), wxDefaultPosition, wxDefaultSize,
                 AlignmentStyle(button)),
        Widget(button, this),
        button_(button) {
    SetFont(MakeFont(button.FontSetting("Font")));
    if (button.is_default()) SetDefault();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { button_.Click(); });
    Realize();
  }

 private:
  void OnStateChanged() override { SetLabel(ToWx(button_.title())); }

  Button& button_;
};

}  // namespace

Widget* CreateButtonWidget(Control& control, wxWindow* parent) {
  return new ButtonWidget(static_cast<Button&>(control), parent);
}

}  // namespace varnelo
