// RadioBox: the platform radio button. All radio boxes of one container form one
// group: the first one created starts it and the toolkit adds the later ones.

#include <wx/radiobut.h>

#include "controls/radio_box/radio_box.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

bool StartsGroup(const wxWindow* parent) {
  for (const wxWindow* child : parent->GetChildren())
    if (dynamic_cast<const wxRadioButton*>(child)) return false;
  return true;
}

class RadioBoxWidget : public wxRadioButton, public Widget {
 public:
  RadioBoxWidget(RadioBox& radio, wxWindow* parent)
      : wxRadioButton(parent, wxID_ANY, ToWx(radio.title()), wxDefaultPosition, wxDefaultSize,
                      StartsGroup(parent) ? wxRB_GROUP : 0),
        Widget(radio, this),
        radio_(radio) {
    SetForegroundColour(TextColourOn(radio.settings().text_color, radio.settings().back_color));
    SetBackgroundColour(ToWxColour(radio.settings().back_color));
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { radio_.SetChecked(true); });
    Realize();
    OnStateChanged();
  }

  // A box too small to show its caption is named by the label to its right.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    const bool caption_hidden = radio_.width() <= radio_.height();
    return MakeNativeNode(*this, nullptr,
                          caption_hidden ? NameFrom::kLabelToTheRight : NameFrom::kOwnText);
  }

 private:
  void OnStateChanged() override {
    SetLabel(ToWx(radio_.title()));
    // A toolkit group always has one button on; it follows the model's checked one.
    if (radio_.checked() && !GetValue()) SetValue(true);
  }

  RadioBox& radio_;
};

}  // namespace

ControlView* CreateRadioBoxView(Control& control, const ViewHost& host) {
  return new RadioBoxWidget(static_cast<RadioBox&>(control), host.parent());
}

}  // namespace varnelo
