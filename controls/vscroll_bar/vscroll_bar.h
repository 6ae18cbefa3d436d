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

enum class VScrollBarEvent { kScrollChanged = 0 };

struct VScrollBarSettings : SettingsOf<VScrollBarSettings> {
  int minimum = 1;
  int maximum = 100;
  int page_step = 10;
  int line_step = 1;
  int scroll_pos = 1;
  bool drag_tracking = true;
};

extern const KindDescriptor kVScrollBarKind;

class VScrollBar : public KindControl<VScrollBarSettings> {
 public:
  VScrollBar(const ControlTemplate& t, int template_index, WindowModel& window);
  static const KindDescriptor& Descriptor() { return kVScrollBarKind; }

  int position() const { return position_; }
  // The range runs from the smaller to the larger of Minimum and Maximum.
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

 private:
  int ClampIntoRange(int position) const;

  int position_;
};

}  // namespace varnelo
