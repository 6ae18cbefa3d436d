// Timer: a toolkit timer whose expiries arrive through the event loop. A late tick is
// rescheduled from the time it ran, so missed expiries never pile up.

#include <wx/timer.h>

#include "controls/timer.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class ToolkitTimerView : public TimerView, private wxTimer {
 public:
  explicit ToolkitTimerView(Timer& timer) : timer_(timer) {
    timer_.AttachView(this);
    Restart();
  }
  ~ToolkitTimerView() override { Stop(); }

  void OnModelChanged(ViewChange change) override {
    if (change == ViewChange::kState) Restart();
  }
  void Stop() override {
    stopped_ = true;
    wxTimer::Stop();
  }

 private:
  void Restart() {
    wxTimer::Stop();
    if (!stopped_ && timer_.running()) Start(timer_.interval(), wxTIMER_CONTINUOUS);
  }
  void Notify() override { timer_.OnExpiry(); }

  Timer& timer_;
  bool stopped_ = false;
};

}  // namespace

std::unique_ptr<TimerView> CreateTimerView(Timer& timer) {
  return std::make_unique<ToolkitTimerView>(timer);
}

}  // namespace varnelo
