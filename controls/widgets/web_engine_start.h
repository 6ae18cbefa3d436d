#pragma once
// When web views may start using the web engine. Starting it costs the user-interface
// thread some 200 ms before anything of it shows; the program's first window is drawn
// without it and its web views join once it has painted.

#include <functional>
#include <memory>

namespace varnelo {

// A view's place in the queue for the engine; leaving it (destroying this) withdraws
// the request.
class WebEngineWait {
 public:
  explicit WebEngineWait(std::function<void()> join);
  ~WebEngineWait();
  WebEngineWait(const WebEngineWait&) = delete;
  WebEngineWait& operator=(const WebEngineWait&) = delete;

  void Join();

 private:
  std::function<void()> join_;
};

// From now until StartWebEngine, views that ask for the engine wait for it.
void HoldWebEngine();

// Lets every waiting view join, in the order they asked, and every later one at once.
void StartWebEngine();

bool WebEngineStarted();

// Runs `join` now when the engine may be used, else once StartWebEngine runs; gives
// null or the wait to keep for as long as `join` may still run.
std::unique_ptr<WebEngineWait> WhenWebEngineReady(std::function<void()> join);

}  // namespace varnelo
