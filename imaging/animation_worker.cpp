#include "imaging/animation_worker.h"

#include <algorithm>
#include <chrono>

namespace varnelo::imaging {

AnimationWorker::AnimationWorker(GifAnimation animation, const SurfacePlacement& placement,
                                 std::function<void()> frame_ready, AnimationBudget& budget)
    : animation_(std::move(animation)),
      frame_ready_(std::move(frame_ready)),
      budget_(budget),
      placement_(placement) {}

AnimationWorker::~AnimationWorker() { Stop(); }

void AnimationWorker::Start() {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable() && !stopping_) thread_ = std::thread(&AnimationWorker::Run, this);
}

void AnimationWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stop_requested_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnimationWorker::SetPlacement(const SurfacePlacement& placement) {
  {
    std::lock_guard lock(mutex_);
    if (placement == placement_) return;
    placement_ = placement;
    placement_changed_ = true;
  }
  wake_.notify_all();
}

std::shared_ptr<const Surface> AnimationWorker::surface() const {
  std::lock_guard lock(mutex_);
  return surface_;
}

int AnimationWorker::surfaces_published() const {
  std::lock_guard lock(mutex_);
  return surfaces_published_;
}

void AnimationWorker::RenderAndPublish(const SurfacePlacement& placement) {
  if (stop_requested_) return;
  std::shared_ptr<const Surface> rendered;
  if (auto surface = RenderSurface(animation_.canvas(), placement, true)) {
    rendered = std::make_shared<const Surface>(std::move(*surface));
  }
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    surface_ = std::move(rendered);
    ++surfaces_published_;
  }
  frame_ready_();
}

std::chrono::steady_clock::time_point InStepWithOthers(std::chrono::steady_clock::time_point start,
                                                       int delay_ms) {
  if (delay_ms <= 0) return start;
  const auto pace = std::chrono::milliseconds(delay_ms);
  const auto since_epoch = start.time_since_epoch();
  auto aligned = since_epoch - since_epoch % pace;
  if (aligned < since_epoch) aligned += pace;  // later, never earlier: no frame is cut short
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(aligned));
}

void AnimationWorker::Run() {
  using Clock = std::chrono::steady_clock;
  // A cycle starts when the previous one's wait was due to end, not when the thread got
  // to run again: frames then keep their pace without drifting by the wake-up delays,
  // and animations that started together stay in step, so that their repaints share the
  // event loop's wake-ups. A cycle that starts late (a loaded machine) starts afresh.
  constexpr auto kLate = std::chrono::milliseconds(10);
  // Until the first frame is composed, a skipped one is asked for again this soon.
  constexpr int kFirstFrameRetryMs = 10;
  std::unique_lock lock(mutex_);
  auto cycle_start = Clock::now();
  bool align = true;
  int shown_delay_ms = kFirstFrameRetryMs;
  while (!stopping_) {
    SurfacePlacement placement = placement_;
    placement_changed_ = false;
    lock.unlock();
    FrameStep step;
    const auto began = Clock::now();
    if (budget_.MayCompose(began)) {
      step = animation_.Advance();
      if (step.drew_frame) RenderAndPublish(placement);
      const auto done = Clock::now();
      budget_.Spend(done - began, done);
      shown_delay_ms = step.delay_ms;
    } else {
      // Skipped: the frame shown stays for one more of its delays.
      step.delay_ms = shown_delay_ms;
      ++frames_skipped_;
    }
    if (align) {
      cycle_start = InStepWithOthers(cycle_start, step.delay_ms);
      align = false;
    }
    const auto worked = Clock::now() - cycle_start;
    const auto deadline = cycle_start + std::max<Clock::duration>(
                                            std::chrono::milliseconds(step.delay_ms), 2 * worked);
    lock.lock();
    // Until the frame's time is up: a new placement shows the same frame at once.
    while (!stopping_) {
      if (!wake_.wait_until(lock, deadline, [this] { return stopping_ || placement_changed_; })) {
        break;
      }
      if (stopping_) break;
      placement = placement_;
      placement_changed_ = false;
      lock.unlock();
      RenderAndPublish(placement);
      lock.lock();
    }
    const auto now = Clock::now();
    if (now - deadline < kLate) {
      cycle_start = deadline;
    } else {
      cycle_start = now;
      align = true;
    }
  }
}

}  // namespace varnelo::imaging
