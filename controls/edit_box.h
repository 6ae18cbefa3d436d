#pragma once
// EditBox: a one-line or multi-line text field.

#include "controls/control.h"

namespace varnelo {

class EditBox : public Control {
 public:
  using Control::Control;

  const Text& content() const { return TextSetting("Content"); }
  // Replaces the text, then raises ContentChanged once.
  void SetContent(Text content);
  // The user changed the text (typing, deleting, cutting, pasting).
  void OnUserEdited(Text content);

  // Whether a typed character passes the input filter of `input_mode`. Control
  // characters always pass; pasted text is never filtered.
  static bool AcceptsTypedCharacter(int input_mode, char32_t character);
  bool AcceptsTypedCharacter(char32_t character) const {
    return AcceptsTypedCharacter(IntSetting("InputMode"), character);
  }
  // Multi-line and editable: Enter goes into the text.
  bool TakesEnter() const { return BoolSetting("Multiline") && IntSetting("InputMode") != 1; }

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;
};

}  // namespace varnelo
