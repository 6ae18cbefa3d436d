#include "imaging/animation_worker.h"

#include <chrono>

namespace varnelo::imaging {

AnimationWorker::AnimationWorker(GifAnimation animation, std::function<void()> request_repaint)
    : animation_(std::move(animation)), request_repaint_(std::move(request_repaint)) {}

AnimationWorker::~AnimationWorker() { Stop(); }

void AnimationWorker::Start() {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable() && !stopping_) thread_ = std::thread(&AnimationWorker::Run, this);
}

void AnimationWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_requested_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnimationWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto cycle_start = std::chrono::steady_clock::now();
    const FrameStep step = animation_.Advance();
    lock.unlock();
    if (step.drew_frame) request_repaint_();
    lock.lock();
    stop_requested_.wait_until(lock, cycle_start + std::chrono::milliseconds(step.delay_ms),
                               [this] { return stopping_; });
  }
}

}  // namespace varnelo::imaging
