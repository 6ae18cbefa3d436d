#pragma once
// One share of a processor core for every animation of the program together, however many
// play and whatever their frames cost.

#include <chrono>
#include <mutex>

namespace varnelo::imaging {

// A budget of processor time that fills at `share` seconds per second, up to `burst`.
// Animations ask before composing a frame and pay for it after. A frame that comes while
// the budget is spent is skipped: its animation keeps showing what it shows and asks
// again at its next frame, so frames are late but never queued up to be made later, and
// all animations together stay within the share over any stretch of time longer than a
// frame. Safe to use from any thread.
class AnimationBudget {
 public:
  using Clock = std::chrono::steady_clock;

  AnimationBudget(double share, Clock::duration burst);

  // The budget that every picture box's animation shares: a quarter of one core.
  static AnimationBudget& Shared();

  // Whether a frame may be composed at `now`: the budget is not in debt.
  bool MayCompose(Clock::time_point now);
  // Pays for `work` (processor time a frame took) done by `now`.
  void Spend(Clock::duration work, Clock::time_point now);

 private:
  void Refill(Clock::time_point now);

  const double share_;
  const Clock::duration burst_;
  std::mutex mutex_;
  Clock::duration balance_;  // may go negative: the debt the next frames wait out
  Clock::time_point refilled_;
};

}  // namespace varnelo::imaging
