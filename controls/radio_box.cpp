#include "controls/radio_box.h"

namespace varnelo {

void RadioBox::SetChecked(bool checked) {
  if (checked && parent()) {
    for (Control* sibling : parent()->children()) {
      auto* radio = dynamic_cast<RadioBox*>(sibling);
      if (radio && radio != this && radio->checked()) {
        radio->StoreSetting("Checked", false);
        radio->NotifyView(ViewChange::kState);
      }
    }
  }
  StoreSetting("Checked", checked);
  NotifyView(ViewChange::kState);
}

std::optional<PropertyValue> RadioBox::Get(Property property) const {
  if (property == Property::kChecked) return checked() ? 1 : 0;
  return TitledControl::Get(property);
}

bool RadioBox::Set(Property property, const PropertyValue& value) {
  if (property != Property::kChecked) return TitledControl::Set(property, value);
  const int* number = std::get_if<int>(&value);
  if (!number) return false;
  SetChecked(*number != 0);
  return true;
}

}  // namespace varnelo
