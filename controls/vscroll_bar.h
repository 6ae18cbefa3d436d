#pragma once
// VScrollBar: a vertical scroll bar whose user actions move the position and raise
// ScrollChanged; writes move the thumb silently.

#include "controls/control.h"

namespace varnelo {

enum class ScrollAction {
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kThumbTrack,    // the thumb is being dragged
  kThumbRelease,  // the thumb was released after dragging
  kTop,
  kBottom,
  kEndScroll,
};

class VScrollBar : public Control {
 public:
  VScrollBar(const ControlTemplate& t, int template_index, WindowModel& window);

  int position() const { return position_; }
  int range_min() const;
  int range_max() const;

  // Moves the thumb without raising anything.
  void SetScrollPos(long long position);
  void SetMinimum(long long minimum);
  void SetMaximum(long long maximum);
  void SetPageStep(long long step);
  void SetLineStep(long long step);

  // Applies a user action; `thumb` is the thumb's position for the thumb actions.
  // Raises ScrollChanged when the position changed and returns whether it did.
  bool ApplyUserAction(ScrollAction action, int thumb = 0);

  std::optional<PropertyValue> Get(Property property) const override;
  bool Set(Property property, const PropertyValue& value) override;

 private:
  void StoreClamped(std::string_view name, long long value);
  int ClampIntoRange(int position) const;

  int position_;
};

}  // namespace varnelo
