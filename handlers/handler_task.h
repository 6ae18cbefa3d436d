#pragma once
// What calling a handler gives the shell. A handler is a plain function that runs to its
// end, or a coroutine that may wait: `co_await services.Fetch(address)` suspends it at
// that line until the reply is in, and the main loop goes on meanwhile. Nothing is
// nested: the suspended handler is kept by the HandlerRunner, which decides what else
// may run until it ends.

#include <coroutine>
#include <utility>

#include "controls/control.h"

namespace varnelo {

class HandlerTask {
 public:
  struct promise_type {
    HandlerTask get_return_object() { return HandlerTask(Handle::from_promise(*this)); }
    // A handler runs at once, up to its first wait.
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Kept after its end until the task lets it go, so that done() can be asked.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Whoever started or resumed the handler sees the exception.
    void unhandled_exception() { throw; }
  };

  // What a plain function's handler returned.
  static HandlerTask Returned(HandlerResult result) {
    HandlerTask task;
    task.result_ = result;
    return task;
  }

  HandlerTask(HandlerTask&& other) noexcept
      : handle_(std::exchange(other.handle_, {})), result_(other.result_) {}
  HandlerTask& operator=(HandlerTask&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
      result_ = other.result_;
    }
    return *this;
  }
  HandlerTask(const HandlerTask&) = delete;
  HandlerTask& operator=(const HandlerTask&) = delete;
  // A handler still waiting is dropped where it waits: its locals go, and the work it
  // waits for is cancelled with them.
  ~HandlerTask() { Release(); }

  // The handler has run to its end.
  bool done() const { return !handle_ || handle_.done(); }
  // What the handler returned: a handler that waits returns nothing.
  HandlerResult result() const { return result_; }
  // Goes on with a waiting handler until it waits again or ends.
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }

 private:
  using Handle = std::coroutine_handle<promise_type>;

  HandlerTask() = default;
  explicit HandlerTask(Handle handle) : handle_(handle) {}
  void Release() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
  HandlerResult result_;
};

}  // namespace varnelo
