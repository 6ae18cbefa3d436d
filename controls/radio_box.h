#pragma once
// RadioBox: checking one unchecks the other radio boxes of the same container.

#include "controls/titled_control.h"

namespace varnelo {

class RadioBox : public TitledControl {
 public:
  using TitledControl::TitledControl;

  bool checked() const { return BoolSetting("Checked"); }
  void SetChecked(bool checked);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;
};

}  // namespace varnelo
