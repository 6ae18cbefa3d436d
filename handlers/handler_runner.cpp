#include "handlers/handler_runner.h"

#include <algorithm>
#include <utility>

namespace varnelo {

HandlerRunner::HandlerRunner(PhaseListener listener) : listener_(std::move(listener)) {}

HandlerRunner::~HandlerRunner() {
  // Dropped without telling anyone: whoever listens is going too.
  listener_ = {};
  waiting_.reset();
}

void HandlerRunner::SetPhase(HandlerPhase phase) {
  phase_ = phase;
  if (phase == reported_) return;
  reported_ = phase;
  if (listener_) listener_(phase);
}

HandlerResult HandlerRunner::Deliver(Control& control, int event, const EventArgs& args,
                                     EventSource source, const std::function<HandlerTask()>& call) {
  switch (Admit(phase_, source)) {
    case Admission::kRefuse: return std::nullopt;
    case Admission::kAfterHandler: {
      const bool held = std::ranges::any_of(
          held_, [&](const HeldEvent& h) { return h.control == &control && h.event == event; });
      if (!held) held_.push_back({&control, event, args});
      return std::nullopt;
    }
    case Admission::kRun: break;
  }
  HandlerTask task = call();
  if (task.done()) return task.result();
  // One handler waits at a time. A second could only come from inside the first (an
  // event its own writes raise after it went on); it is dropped where it waits.
  if (waiting_) return std::nullopt;
  waiting_.emplace(std::move(task));
  waiting_window_ = &control.window();
  SetPhase(HandlerPhase::kWaiting);
  return std::nullopt;
}

void HandlerRunner::ResumeWaiting() {
  if (!waiting_ || resuming_) return;
  // The handler runs again: events its own writes raise reach their handlers as in any
  // running handler. The windows stay held until it has ended.
  phase_ = HandlerPhase::kIdle;
  resuming_ = true;
  struct Resuming {
    bool& flag;
    ~Resuming() { flag = false; }
  } resuming{resuming_};
  waiting_->Resume();
  if (drop_after_resume_ || waiting_->done()) {
    drop_after_resume_ = false;
    waiting_.reset();
    EndWaiting();
    return;
  }
  SetPhase(HandlerPhase::kWaiting);
}

void HandlerRunner::OnWindowClosing(const WindowModel& window) {
  std::erase_if(held_, [&](const HeldEvent& h) { return &h.control->window() == &window; });
  if (!waiting_ || waiting_window_ != &window) return;
  // A handler that closes its own window after a wait is still on the stack: it goes
  // once it has suspended or returned.
  if (resuming_) {
    drop_after_resume_ = true;
    return;
  }
  waiting_.reset();
  EndWaiting();
}

void HandlerRunner::EndWaiting() {
  waiting_window_ = nullptr;
  // A message box of the handler that went on stays until it is closed.
  if (phase_ != HandlerPhase::kMessageBox) SetPhase(HandlerPhase::kIdle);
  // Delivered through the window's event sink, as if they came now. One of them may
  // start a handler that waits; the rest are then held again.
  std::vector<HeldEvent> held = std::exchange(held_, {});
  for (const HeldEvent& h : held) {
    if (EventSink* sink = h.control->window().sink()) sink->Deliver(*h.control, h.event, h.args);
  }
}

HandlerRunner::MessageBoxScope::MessageBoxScope(HandlerRunner& runner)
    : runner_(runner), before_(runner.phase_) {
  runner_.SetPhase(HandlerPhase::kMessageBox);
}

HandlerRunner::MessageBoxScope::~MessageBoxScope() { runner_.SetPhase(before_); }

}  // namespace varnelo
