// RadioBox: the platform radio button. Grouping follows the control model (all radio
// boxes of one container), so each toolkit button stands alone.

#include <wx/radiobut.h>

#include "controls/radio_box.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class RadioBoxWidget : public wxRadioButton, public Widget {
 public:
  RadioBoxWidget(RadioBox& radio, wxWindow* parent)
      : wxRadioButton(parent, wxID_ANY, ToWx(radio.title()), wxDefaultPosition, wxDefaultSize,
                      wxRB_SINGLE),
        Widget(radio, this),
        radio_(radio) {
    SetForegroundColour(ToWxColour(radio.ColourSetting("TextColor")));
    SetBackgroundColour(ToWxColour(radio.ColourSetting("BackColor")));
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { radio_.SetChecked(true); });
    Realize();
    OnStateChanged();
  }

 private:
  void OnStateChanged() override {
    SetLabel(ToWx(radio_.title()));
    if (GetValue() != radio_.checked()) SetValue(radio_.checked());
  }

  RadioBox& radio_;
};

}  // namespace

Widget* CreateRadioBoxWidget(Control& control, wxWindow* parent) {
  return new RadioBoxWidget(static_cast<RadioBox&>(control), parent);
}

}  // namespace varnelo
