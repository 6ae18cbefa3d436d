#pragma once
// Timer: an invisible source of Tick events every Interval milliseconds.

#include "controls/control.h"

namespace varnelo {

class Timer : public Control {
 public:
  using Control::Control;

  int interval() const { return IntSetting("Interval"); }
  bool running() const { return interval() > 0; }
  // A negative value becomes 0; an unchanged value does nothing; otherwise the running
  // period stops and, for a value above 0, a new one starts now (the view restarts).
  void SetInterval(long long interval);
  // One expiry, delivered through the event loop.
  void OnExpiry();

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;
};

}  // namespace varnelo
