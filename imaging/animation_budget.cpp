#include "imaging/animation_budget.h"

#include <algorithm>

namespace varnelo::imaging {

AnimationBudget::AnimationBudget(double share, Clock::duration burst)
    : share_(share), burst_(burst), balance_(burst), refilled_(Clock::now()) {}

AnimationBudget& AnimationBudget::Shared() {
  // A frame of the largest canvas takes tens of milliseconds: the burst lets one through
  // at once after a rest, and the share then spaces the next ones.
  static AnimationBudget budget(0.25, std::chrono::milliseconds(50));
  return budget;
}

void AnimationBudget::Refill(Clock::time_point now) {
  if (now <= refilled_) return;
  const auto earned = std::chrono::duration_cast<Clock::duration>((now - refilled_) * share_);
  balance_ = std::min(burst_, balance_ + earned);
  refilled_ = now;
}

bool AnimationBudget::MayCompose(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Refill(now);
  return balance_ > Clock::duration::zero();
}

void AnimationBudget::Spend(Clock::duration work, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Refill(now);
  balance_ -= work;
}

}  // namespace varnelo::imaging
