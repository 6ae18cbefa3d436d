#include "controls/vscroll_bar.h"

#include <algorithm>

namespace varnelo {

VScrollBar::VScrollBar(const ControlTemplate& t, int template_index, WindowModel& window)
    : Control(t, template_index, window), position_(0) {
  position_ = ClampIntoRange(IntSetting("ScrollPos"));
}

int VScrollBar::range_min() const {
  return std::min(IntSetting("Minimum"), IntSetting("Maximum"));
}

int VScrollBar::range_max() const {
  return std::max(IntSetting("Minimum"), IntSetting("Maximum"));
}

int VScrollBar::ClampIntoRange(int position) const {
  return std::clamp(position, range_min(), range_max());
}

void VScrollBar::StoreClamped(std::string_view name, long long value) {
  StoreSetting(name, ClampSetting(*FindSetting(kind(), name), value));
}

void VScrollBar::SetScrollPos(long long position) {
  StoreClamped("ScrollPos", position);
  position_ = ClampIntoRange(IntSetting("ScrollPos"));
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetMinimum(long long minimum) {
  StoreClamped("Minimum", minimum);
  position_ = ClampIntoRange(position_);
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetMaximum(long long maximum) {
  StoreClamped("Maximum", maximum);
  position_ = ClampIntoRange(position_);
  NotifyView(ViewChange::kState);
}

void VScrollBar::SetPageStep(long long step) { StoreClamped("PageStep", step); }
void VScrollBar::SetLineStep(long long step) { StoreClamped("LineStep", step); }

bool VScrollBar::ApplyUserAction(ScrollAction action, int thumb) {
  int target = position_;
  switch (action) {
    case ScrollAction::kLineUp: target = position_ - IntSetting("LineStep"); break;
    case ScrollAction::kLineDown: target = position_ + IntSetting("LineStep"); break;
    case ScrollAction::kPageUp: target = position_ - IntSetting("PageStep"); break;
    case ScrollAction::kPageDown: target = position_ + IntSetting("PageStep"); break;
    case ScrollAction::kThumbTrack:
      if (!BoolSetting("DragTracking")) return false;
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
  StoreSetting("ScrollPos", target);
  NotifyView(ViewChange::kState);
  Raise(event::kScrollChanged);
  return true;
}

std::optional<PropertyValue> VScrollBar::Get(Property property) const {
  if (property == Property::kScrollPos) return position_;
  return Control::Get(property);
}

bool VScrollBar::Set(Property property, const PropertyValue& value) {
  if (property != Property::kScrollPos) return Control::Set(property, value);
  const int* number = std::get_if<int>(&value);
  if (!number) return false;
  SetScrollPos(*number);
  return true;
}

}  // namespace varnelo
