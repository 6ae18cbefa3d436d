// Timer: a main-loop timeout whose expiries arrive through the event loop. A late tick
// is rescheduled from the time it ran, so missed expiries never pile up.
//
// A plain GLib timeout rather than wxTimer: wxTimer wakes the toolkit's idle handling
// after every expiry, which walks every window of the program. MainWindow's 10 ms
// timer made that walk a hundred times a second, and it cost more than the tick, which
// mostly changes nothing. So the idle handling is woken only after a tick that changed
// something on screen, queued events or scheduled a window's destruction.
//
// A timer whose tick only brings controls in line with others (MainWindow's, which
// keeps 按钮7 in step with 标签2) rests after a tick that changed nothing, and starts a
// new period at the next model change: the main loop no longer wakes a hundred times a
// second for nothing, and the tick still comes within one Interval of the change.

#include <glib.h>
#include <wx/app.h>

#include <cstdint>

#include "controls/timer/timer.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/view_updates.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

class MainLoopTimerView : public ControlView, ViewUpdateWatcher {
 public:
  explicit MainLoopTimerView(Timer& timer) : timer_(timer) {
    timer_.AttachView(this);
    Restart();
  }
  // The timer stops for good with its window.
  ~MainLoopTimerView() override { Cancel(); }

  void OnModelChanged(ViewChange change) override {
    if (change == ViewChange::kState) Restart();
  }

 private:
  void OnViewUpdate() override { Restart(); }

  void Cancel() {
    StopWatchingViewUpdates(this);
    if (!source_) return;
    g_source_destroy(source_);
    g_source_unref(source_);
    source_ = nullptr;
  }
  void Restart() {
    Cancel();
    if (!timer_.running()) return;
    source_ = g_timeout_source_new(static_cast<guint>(timer_.interval()));
    g_source_set_callback(source_, &MainLoopTimerView::Expired, this, nullptr);
    g_source_attach(source_, nullptr);
  }
  static gboolean Expired(gpointer self) {
    auto* view = static_cast<MainLoopTimerView*>(self);
    // The tick may stop or restart this timer, or close its window and so delete the
    // view: the source goes on only if nothing destroyed it meanwhile.
    GSource* source = g_source_ref(view->source_);
    const std::uint64_t updates = ViewUpdateCount();
    view->timer_.OnExpiry();
    const bool changed = ViewUpdateCount() != updates;
    if (changed || !wxPendingDelete.empty() || (wxTheApp && wxTheApp->HasPendingEvents())) {
      wxWakeUpIdle();
    }
    bool keep = !g_source_is_destroyed(source);
    if (keep && !changed && view->timer_.rests_while_unchanged()) {
      view->Cancel();
      WatchNextViewUpdate(view);
      keep = false;
    }
    g_source_unref(source);
    return keep ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  Timer& timer_;
  GSource* source_ = nullptr;
};

}  // namespace

ControlView* CreateTimerView(Control& control, const ViewHost& host) {
  return host.Adopt(std::make_unique<MainLoopTimerView>(static_cast<Timer&>(control)));
}

}  // namespace varnelo
