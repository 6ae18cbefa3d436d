#pragma once
// Timer: an invisible source of Tick events every Interval milliseconds.

#include "controls/control.h"

namespace varnelo {

enum class TimerEvent { kTick = 0 };

struct TimerSettings : SettingsOf<TimerSettings> {
  int interval = 0;  // milliseconds; 0: stopped
};

extern const KindDescriptor kTimerKind;

class Timer : public KindControl<TimerSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kTimerKind; }

  int interval() const { return settings_.interval; }
  bool running() const { return interval() > 0; }
  // A negative value becomes 0; an unchanged value does nothing; otherwise the running
  // period stops and, for a value above 0, a new one starts now (the view restarts).
  void SetInterval(long long interval);
  // One expiry, delivered through the event loop.
  void OnExpiry();

  // Set when the Tick handler only brings controls in line with what the program set
  // in others: after a tick that changed nothing, the timer rests until something
  // changes, then ticks one Interval later (as it would have within one Interval).
  void SetRestsWhileUnchanged(bool rests) { rests_while_unchanged_ = rests; }
  bool rests_while_unchanged() const { return rests_while_unchanged_; }

 private:
  bool rests_while_unchanged_ = false;
};

}  // namespace varnelo
