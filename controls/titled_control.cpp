#include "controls/titled_control.h"

namespace varnelo {

void TitledControl::SetTitle(Text title) {
  StoreSetting("Title", std::move(title));
  NotifyView(ViewChange::kState);
}

std::optional<PropertyValue> TitledControl::Get(Property property) const {
  if (property == Property::kTitle) return title();
  return Control::Get(property);
}

bool TitledControl::Set(Property property, const PropertyValue& value) {
  if (property != Property::kTitle) return Control::Set(property, value);
  const Text* text = std::get_if<Text>(&value);
  if (!text) return false;
  SetTitle(*text);
  return true;
}

void Button::Click() {
  if (IsEnabled()) Raise(event::kClick);
}

}  // namespace varnelo
