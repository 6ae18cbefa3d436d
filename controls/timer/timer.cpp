#include "controls/timer/timer.h"

#include <algorithm>
#include <array>
#include <climits>

namespace varnelo {
namespace {

using S = TimerSettings;

constexpr auto kFields = std::to_array<SettingField>({Field<&S::interval>("Interval", 0, INT_MAX)});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

constexpr auto kEvents =
    std::to_array<EventName>({{"Tick", TimerEvent::kTick, EventSource::kTimer}});

}  // namespace

const KindDescriptor kTimerKind{
    .name = "Timer",
    .stored_name = "时钟",
    .container = false,
    .takes_focus = false,
    .on_screen = false,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<Timer>,
};

void Timer::SetInterval(long long interval) {
  const int clamped = static_cast<int>(std::clamp<long long>(interval, 0, INT_MAX));
  if (clamped == settings_.interval) return;
  settings_.interval = clamped;
  NotifyView(ViewChange::kState);
}

void Timer::OnExpiry() {
  if (running()) RaiseEvent(static_cast<int>(TimerEvent::kTick));
}

}  // namespace varnelo
