#pragma once
// Button: a push button that raises Click.

#include "controls/titled_kind.h"

namespace varnelo {

enum class ButtonType { kNormal = 0, kDefault = 1 };  // Enter clicks the default button

enum class ButtonEvent { kClick = 0 };

struct ButtonSettings : SettingsOf<ButtonSettings> {
  Text title;
  ButtonType button_type = ButtonType::kNormal;
  HorizontalAlign alignment = HorizontalAlign::kCentre;
  VerticalAlign vertical_alignment = VerticalAlign::kCentre;
  OptionalFont font;
};

extern const KindDescriptor kButtonKind;

class Button : public TitledKind<ButtonSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kButtonKind; }

  bool is_default() const { return settings_.button_type == ButtonType::kDefault; }
  // The platform button reported a click (or Enter reached a default button): raises
  // Click while the button takes input.
  void Click();
};

}  // namespace varnelo
