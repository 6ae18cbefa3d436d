#pragma once
// Runs the program's handlers one at a time. A handler that waits (see handler_task.h)
// is kept here, suspended, until the work it waits for is done; meanwhile the rule of
// handler_gate.h says what else may run. Plain C++: the shell supplies the main loop,
// tests a scripted one.

#include <functional>
#include <optional>
#include <vector>

#include "controls/control.h"
#include "handlers/handler_gate.h"
#include "handlers/handler_task.h"

namespace varnelo {

class HandlerRunner {
 public:
  // Told each time the phase changes: a handler starts or stops waiting, a message box
  // opens or closes. The shell holds back the pointer and keys meanwhile.
  using PhaseListener = std::function<void(HandlerPhase)>;

  explicit HandlerRunner(PhaseListener listener = {});
  // A handler still waiting is dropped where it waits.
  ~HandlerRunner();
  HandlerRunner(const HandlerRunner&) = delete;
  HandlerRunner& operator=(const HandlerRunner&) = delete;

  HandlerPhase phase() const { return phase_; }
  bool AcceptsUserInput() const { return varnelo::AcceptsUserInput(phase_); }

  // An event of `control`, from `source`, bound to a handler; `call` calls it. Runs it
  // now, holds the event until the waiting handler ends, or drops it, as the rule says.
  // Gives what the handler returned when it ran to its end at once; nothing otherwise.
  HandlerResult Deliver(Control& control, int event, const EventArgs& args, EventSource source,
                        const std::function<HandlerTask()>& call);

  // The work the waiting handler waits for is done: the handler goes on until it waits
  // again or ends. From the main loop, never inside a handler.
  void ResumeWaiting();

  // The window of the waiting handler, or null when none waits.
  const WindowModel* waiting_window() const { return waiting_ ? waiting_window_ : nullptr; }

  // `window` is going: a handler of it that waits is dropped where it waits (the work
  // it waits for is cancelled), and events held for its controls are forgotten.
  void OnWindowClosing(const WindowModel& window);

  // A handler waits in a message box for the lifetime of this scope.
  class MessageBoxScope {
   public:
    explicit MessageBoxScope(HandlerRunner& runner);
    ~MessageBoxScope();
    MessageBoxScope(const MessageBoxScope&) = delete;
    MessageBoxScope& operator=(const MessageBoxScope&) = delete;

   private:
    HandlerRunner& runner_;
    HandlerPhase before_;
  };

 private:
  struct HeldEvent {
    Control* control;
    int event;
    EventArgs args;
  };

  // Sets the phase, and tells the listener when it differs from what it last heard.
  void SetPhase(HandlerPhase phase);
  // The waiting handler has ended or was dropped: input is taken again, and each held
  // event is delivered once.
  void EndWaiting();

  PhaseListener listener_;
  HandlerPhase phase_ = HandlerPhase::kIdle;
  HandlerPhase reported_ = HandlerPhase::kIdle;  // as the listener last heard it
  bool resuming_ = false;                        // the waiting handler runs again
  bool drop_after_resume_ = false;               // its window closed meanwhile
  std::optional<HandlerTask> waiting_;
  const WindowModel* waiting_window_ = nullptr;
  std::vector<HeldEvent> held_;
};

}  // namespace varnelo
