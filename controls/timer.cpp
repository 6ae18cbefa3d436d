#include "controls/timer.h"

#include <algorithm>
#include <climits>

namespace varnelo {

void Timer::SetInterval(long long interval) {
  const int clamped = static_cast<int>(std::clamp<long long>(interval, 0, INT_MAX));
  if (clamped == this->interval()) return;
  StoreSetting("Interval", clamped);
  NotifyView(ViewChange::kState);
}

void Timer::OnExpiry() {
  if (running()) Raise(event::kTick);
}

std::optional<PropertyValue> Timer::Get(Property property) const {
  if (property == Property::kInterval) return interval();
  return Control::Get(property);
}

bool Timer::Set(Property property, const PropertyValue& value) {
  if (property != Property::kInterval) return Control::Set(property, value);
  const int* number = std::get_if<int>(&value);
  if (!number) return false;
  SetInterval(*number);
  return true;
}

}  // namespace varnelo
