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

std::shared_ptr<const Surface> AnimationWorker::RenderAndPublish(
    const SurfacePlacement& placement) {
  if (stop_requested_) return nullptr;
  std::shared_ptr<const Surface> rendered;
  if (auto surface = RenderSurface(animation_.canvas(), placement, true)) {
    rendered = std::make_shared<const Surface>(std::move(*surface));
  }
  Publish(rendered);
  return rendered;
}

void AnimationWorker::Publish(std::shared_ptr<const Surface> surface) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    surface_ = std::move(surface);
    ++surfaces_published_;
  }
  frame_ready_();
}

namespace {

// What a recorded pass may hold: the state it began from (a canvas and a saved area) and
// its surfaces, a small share of the picture's budget; and how many cycles it may have.
constexpr std::int64_t kRecordedPassBytes = 4 * kMiB;
constexpr std::size_t kRecordedPassCycles = 1024;

// Whether a pass of `animation` may be recorded: it must fit the picture's budget beside
// everything else the picture holds.
bool MayRecordPasses(const GifAnimation& animation) {
  return 2 * static_cast<std::int64_t>(animation.canvas().rgba.size()) <= kRecordedPassBytes &&
         animation.HeldBytes() + kRecordedPassBytes + kSurfaceBudgetBytes <= kPictureBudgetBytes;
}

}  // namespace

std::int64_t AnimationWorker::MostHeldBytes(const GifAnimation& animation) {
  return animation.HeldBytes() + (MayRecordPasses(animation) ? kRecordedPassBytes : 0) +
         kSurfaceBudgetBytes;
}

FrameStep AnimationWorker::NextFrame(const SurfacePlacement& placement) {
  if (!replaying_ && animation_.AtLoopEnd()) PassEnds();
  if (replaying_) {
    const RecordedFrame& frame = pass_[replay_next_];
    replay_next_ = (replay_next_ + 1) % pass_.size();
    if (frame.step.drew_frame) Publish(frame.surface);
    return frame.step;
  }
  const FrameStep step = animation_.Advance();
  std::shared_ptr<const Surface> surface;
  if (step.drew_frame) surface = RenderAndPublish(placement);
  if (pass_start_) {
    pass_bytes_ += surface ? static_cast<std::int64_t>(surface->pixels.size() * 4) : 0;
    if (pass_bytes_ > kRecordedPassBytes || pass_.size() >= kRecordedPassCycles) {
      pass_start_.reset();
      pass_.clear();
    } else {
      pass_.push_back({step, std::move(surface)});
    }
  }
  return step;
}

void AnimationWorker::PassEnds() {
  if (pass_start_ && !pass_.empty() && animation_.SameStateAs(*pass_start_)) {
    replaying_ = true;
    replay_next_ = 0;
    pass_start_.reset();
    return;
  }
  pass_.clear();
  pass_start_.reset();
  pass_bytes_ = 2 * static_cast<std::int64_t>(animation_.canvas().rgba.size());
  if (MayRecordPasses(animation_)) {
    try {
      pass_start_.emplace(animation_);
    } catch (...) {
      // No memory for it: the animation goes on composing every frame.
    }
  }
}

void AnimationWorker::ForgetRecordedPass() {
  if (replaying_) {
    // The animation stands where the recorded pass began, which it ended in too.
    const std::size_t shown = (replay_next_ + pass_.size() - 1) % pass_.size();
    for (std::size_t i = 0; i <= shown; ++i) animation_.Advance();
    replaying_ = false;
  }
  pass_.clear();
  pass_start_.reset();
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
    const bool moved = placement_changed_;
    placement_changed_ = false;
    lock.unlock();
    if (moved) ForgetRecordedPass();
    FrameStep step;
    const auto began = Clock::now();
    if (budget_.MayCompose(began)) {
      step = NextFrame(placement);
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
      ForgetRecordedPass();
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
