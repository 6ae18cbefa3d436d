#include "controls/vscroll_bar/vscroll_bar.h"

#include <algorithm>
#include <array>

namespace varnelo {
namespace {

using S = VScrollBarSettings;

constexpr int kMaxSetting = 32767;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::minimum>("Minimum", 0, kMaxSetting),
    Field<&S::maximum>("Maximum", 0, kMaxSetting),
    Field<&S::page_step>("PageStep", 1, kMaxSetting),
    Field<&S::line_step>("LineStep", 1, kMaxSetting),
    Field<&S::scroll_pos>("ScrollPos", 0, kMaxSetting),
    Field<&S::drag_tracking>("DragTracking"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

constexpr auto kEvents =
    std::to_array<EventName>({{"ScrollChanged", VScrollBarEvent::kScrollChanged}});

int ClampSetting(long long value, int low) {
  return static_cast<int>(std::clamp<long long>(value, low, kMaxSetting));
}

}  // namespace

const KindDescriptor kVScrollBarKind{
    .name = "VScrollBar",
    .stored_name = "纵向滚动条",
    .container = false,
    .takes_focus = true,
    .on_screen = true,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<VScrollBar>,
};

VScrollBar::VScrollBar(const ControlTemplate& t, int template_index, WindowModel& window)
    : KindControl(t, template_index, window), position_(0) {
  position_ = ClampIntoRange(settings_.scroll_pos);
}

int VScrollBar::range_min() const { return std::min(settings_.minimum, settings_.maximum); }

int VScrollBar::range_max() const { return std::max(settings_.minimum, settings_.maximum); }

int VScrollBar::ClampIntoRange(int position) const {
  return std::clamp(position, range_min(), range_max());
}

void VScrollBar::SetScrollPos(long long position) {
  settings_.scroll_pos = ClampSetting(position, 0);
  position_ = ClampIntoRange(settings_.scroll_pos);
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetMinimum(long long minimum) {
  settings_.minimum = ClampSetting(minimum, 0);
  position_ = ClampIntoRange(position_);
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetMaximum(long long maximum) {
  settings_.maximum = ClampSetting(maximum, 0);
  position_ = ClampIntoRange(position_);
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetPageStep(long long step) { settings_.page_step = ClampSetting(step, 1); }
void VScrollBar::SetLineStep(long long step) { settings_.line_step = ClampSetting(step, 1); }

bool VScrollBar::ApplyUserAction(ScrollAction action, int thumb) {
  int target = position_;
  switch (action) {
    case ScrollAction::kLineUp: target = position_ - settings_.line_step; break;
    case ScrollAction::kLineDown: target = position_ + settings_.line_step; break;
    case ScrollAction::kPageUp: target = position_ - settings_.page_step; break;
    case ScrollAction::kPageDown: target = position_ + settings_.page_step; break;
    case ScrollAction::kThumbTrack:
      if (!settings_.drag_tracking) return false;
      target = thumb;
      break;
    case ScrollAction::kThumbRelease: target = thumb; break;
    case ScrollAction::kTop: target = range_min(); break;
    case ScrollAction::kBottom: target = range_max(); break;
    case ScrollAction::kEndScroll: return false;
  }
  target = ClampIntoRange(target);
  if (target == position_) return false;
  position_ = target;
  settings_.scroll_pos = target;
  NotifyView(ViewChange::kState);
  RaiseEvent(static_cast<int>(VScrollBarEvent::kScrollChanged));
  return true;
}

}  // namespace varnelo
