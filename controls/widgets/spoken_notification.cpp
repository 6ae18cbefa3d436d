#include "controls/widgets/spoken_notification.h"

namespace varnelo {

SpokenNotification::SpokenNotification(AtkObject* parent)
    : object_(NewItemAccessible(parent, ATK_ROLE_NOTIFICATION, this)) {}

SpokenNotification::~SpokenNotification() {
  DetachDelegate(object_);
  g_object_unref(object_);
}

void SpokenNotification::Say(const std::string& text) {
  if (text.empty()) return;
  atk_object_set_name(object_, text.c_str());
  // Only the change to showing is presented: hide it first when it still shows the
  // last result.
  if (showing_) atk_object_notify_state_change(object_, ATK_STATE_SHOWING, FALSE);
  showing_ = true;
  atk_object_notify_state_change(object_, ATK_STATE_SHOWING, TRUE);
}

void SpokenNotification::AddStates(AtkStateSet* states) const {
  if (!showing_) return;
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
}

}  // namespace varnelo
