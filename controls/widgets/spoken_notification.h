#pragma once
// A notification that a screen reader speaks at once, wherever the focus is. Orca 43,
// Debian 12's screen reader, says nothing when a label that lacks the focus changes its
// text and has no handler for announcements; it does present a notification object
// that starts showing. The object hangs under the control whose text it repeats.

#include <atk/atk.h>

#include <string>

#include "controls/widgets/accessible_objects.h"

namespace varnelo {

class SpokenNotification : public AccessibleDelegate {
 public:
  explicit SpokenNotification(AtkObject* parent);
  ~SpokenNotification() override;
  SpokenNotification(const SpokenNotification&) = delete;
  SpokenNotification& operator=(const SpokenNotification&) = delete;

  AtkObject* object() const { return object_; }
  // Names the notification `text` and shows it anew, so that it is spoken now.
  void Say(const std::string& text);

  void AddStates(AtkStateSet* states) const override;
  int IndexInParent() const override { return 0; }

 private:
  AtkObject* object_;
  bool showing_ = false;
};

}  // namespace varnelo
