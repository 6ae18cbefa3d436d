#pragma once
// Whether anything on screen changed: the count of model changes that reached views,
// for code that must know whether what it just ran changed anything (a timer that
// rests while its ticks change nothing).

#include <cstdint>

namespace varnelo {

// How many model changes have reached views (windows built and closed included) since
// the program started; the toolkit thread only.
std::uint64_t ViewUpdateCount();
void CountViewUpdate();

// Told once of the next model change that reaches a view (see CountViewUpdate).
class ViewUpdateWatcher {
 public:
  virtual void OnViewUpdate() = 0;

 protected:
  ~ViewUpdateWatcher() = default;
};
void WatchNextViewUpdate(ViewUpdateWatcher* watcher);
void StopWatchingViewUpdates(ViewUpdateWatcher* watcher);

}  // namespace varnelo
