#pragma once
// The thread that plays one picture box's animated GIF.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "imaging/gif_animation.h"

namespace varnelo::imaging {

// Runs the playback cycle of a GifAnimation on its own thread: one frame, then a wait
// for the frame's delay measured from the start of the cycle, until a stop is asked for.
// The canvas is shared with the painting thread under one lock; after composing a frame
// the worker calls `request_repaint`, which must only queue work and never wait for the
// painting thread (which may at that moment be waiting for the worker to stop).
class AnimationWorker {
 public:
  AnimationWorker(GifAnimation animation, std::function<void()> request_repaint);
  // Stops the thread and waits for it.
  ~AnimationWorker();
  AnimationWorker(const AnimationWorker&) = delete;
  AnimationWorker& operator=(const AnimationWorker&) = delete;

  // Starts playing; later calls do nothing.
  void Start();
  bool started() const { return thread_.joinable(); }
  // Asks the thread to stop and waits until it has; a waiting worker wakes at once, a
  // composing one after its current frame.
  void Stop();

  // Calls `draw` with the current canvas while holding the canvas lock.
  template <typename Draw>
  void WithCanvas(Draw&& draw) const {
    std::lock_guard lock(mutex_);
    draw(animation_.canvas());
  }

 private:
  void Run();

  GifAnimation animation_;  // its canvas is guarded by mutex_
  const std::function<void()> request_repaint_;
  mutable std::mutex mutex_;
  std::condition_variable stop_requested_;
  bool stopping_ = false;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace varnelo::imaging
