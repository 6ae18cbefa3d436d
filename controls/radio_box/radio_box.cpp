#include "controls/radio_box/radio_box.h"

#include <array>

namespace varnelo {
namespace {

using S = RadioBoxSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::checked>("Checked"),
    Field<&S::text_color>("TextColor"),
    Field<&S::back_color>("BackColor"),
    Field<&S::alignment>("Alignment", 0, 2),
    Field<&S::vertical_alignment>("VerticalAlignment", 0, 2),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kRadioBoxKind{
    .name = "RadioBox",
    .stored_name = "单选框",
    .container = false,
    .takes_focus = true,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<RadioBox>,
};

void RadioBox::SetChecked(bool checked) {
  if (checked && parent()) {
    for (Control* sibling : parent()->children()) {
      auto* radio = dynamic_cast<RadioBox*>(sibling);
      if (radio && radio != this && radio->checked()) {
        radio->settings_.checked = false;
        radio->NotifyView(ViewChange::kState);
      }
    }
  }
  settings_.checked = checked;
  NotifyView(ViewChange::kState);
}

}  // namespace varnelo
