#include "controls/widgets/view_updates.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace varnelo {
namespace {

// The count and its watchers, one for the whole program; the toolkit thread only.
std::uint64_t view_updates = 0;
std::vector<ViewUpdateWatcher*> view_update_watchers;

}  // namespace

std::uint64_t ViewUpdateCount() { return view_updates; }

void CountViewUpdate() {
  ++view_updates;
  if (view_update_watchers.empty()) return;
  // Each watcher is told once; one may start watching again meanwhile.
  const std::vector<ViewUpdateWatcher*> told = std::exchange(view_update_watchers, {});
  for (ViewUpdateWatcher* watcher : told) watcher->OnViewUpdate();
}

void WatchNextViewUpdate(ViewUpdateWatcher* watcher) {
  if (std::ranges::find(view_update_watchers, watcher) == view_update_watchers.end())
    view_update_watchers.push_back(watcher);
}

void StopWatchingViewUpdates(ViewUpdateWatcher* watcher) {
  std::erase(view_update_watchers, watcher);
}

}  // namespace varnelo
