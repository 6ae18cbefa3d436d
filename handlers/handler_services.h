#pragma once
// What handlers reach beyond their window's controls: fetches they wait for, the
// desktop, message boxes, other windows and the program's images. The shell gives the
// real ones; tests give scripted ones, so that handlers run without a display.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "controls/window_identity.h"
#include "handlers/handler_runner.h"
#include "resources/image_resources.h"
#include "services/show_message_style.h"
#include "services/text.h"

namespace varnelo {

// A fetch that a handler waits for.
class PendingFetch {
 public:
  // Cancels the fetch when it has not finished; `done` is then never called.
  virtual ~PendingFetch() = default;
  // Starts the fetch. `done` is called once the body is in, from the main loop, never
  // inside Start.
  virtual void Start(std::function<void()> done) = 0;
  // The reply body (see FetchUrl), once done.
  virtual ByteSet TakeBody() = 0;
};

// `co_await services.Fetch(address)`: the handler is suspended until the reply is in,
// then goes on with the body. Dropping the handler meanwhile cancels the fetch.
class [[nodiscard]] FetchAwaiter {
 public:
  FetchAwaiter(HandlerRunner& runner, std::unique_ptr<PendingFetch> fetch)
      : runner_(&runner), fetch_(std::move(fetch)) {}

  bool await_ready() const noexcept { return false; }
  // The runner keeps the suspended handler and goes on with it when the reply is in.
  void await_suspend(std::coroutine_handle<>) {
    fetch_->Start([runner = runner_] { runner->ResumeWaiting(); });
  }
  ByteSet await_resume() { return fetch_->TakeBody(); }

 private:
  HandlerRunner* runner_;
  std::unique_ptr<PendingFetch> fetch_;
};

class HandlerServices {
 public:
  virtual ~HandlerServices() = default;

  // The reply body of an http or https address, empty on any failure (see FetchUrl);
  // to be awaited.
  virtual FetchAwaiter Fetch(Text address) = 0;
  // Hands an address or client link to the desktop; failures show nothing.
  virtual void OpenUrl(const Text& address) = 0;
  // A modal message box (see ShowMessage); returns the code of the button that closed
  // it. Timer ticks go on meanwhile; nothing else reaches the program.
  virtual int ShowMessage(const Text& message, MessageStyle style,
                          const std::optional<Text>& title = {}) = 0;
  // Opens the window of `id`, or brings the open one to the front (see Shell).
  virtual bool LoadWindow(WindowId id) = 0;
  // One of the program's images.
  virtual std::span<const std::uint8_t> Image(ImageResource image) const = 0;
};

}  // namespace varnelo
