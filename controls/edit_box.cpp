#include "controls/edit_box.h"

namespace varnelo {

void EditBox::SetContent(Text content) {
  StoreSetting("Content", std::move(content));
  NotifyView(ViewChange::kState);
  Raise(event::kContentChanged);
}

void EditBox::OnUserEdited(Text content) {
  if (content == this->content()) return;
  StoreSetting("Content", std::move(content));
  Raise(event::kContentChanged);
}

bool EditBox::AcceptsTypedCharacter(int input_mode, char32_t c) {
  if (c < 32) return true;
  const bool digit = c >= '0' && c <= '9';
  switch (input_mode) {
    case 3:  // integer text
    case 6:
    case 7:
    case 8:
      return digit || c == '-';
    case 4:  // decimal text
    case 9:
    case 10:
      return digit || c == '-' || c == '.';
    case 5:
      return digit;
    default:
      return true;
  }
}

std::optional<PropertyValue> EditBox::Get(Property property) const {
  if (property == Property::kContent) return content();
  return Control::Get(property);
}

bool EditBox::Set(Property property, const PropertyValue& value) {
  if (property != Property::kContent) return Control::Set(property, value);
  const Text* text = std::get_if<Text>(&value);
  if (!text) return false;
  SetContent(*text);
  return true;
}

}  // namespace varnelo
