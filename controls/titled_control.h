#pragma once
// Kinds whose only property of their own is the Title text: labels, buttons, group
// boxes and the window itself.

#include "controls/control.h"

namespace varnelo {

class TitledControl : public Control {
 public:
  using Control::Control;

  const Text& title() const { return TextSetting("Title"); }
  // Replaces the text and repaints.
  void SetTitle(Text title);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;
};

// A push button: raises Click when pressed while it takes input.
class Button : public TitledControl {
 public:
  using TitledControl::TitledControl;
  bool is_default() const { return IntSetting("ButtonType") == 1; }
  // The platform button reported a click (or Enter reached a default button).
  void Click();
};

}  // namespace varnelo
