#pragma once
// The thread that plays one picture box's animated GIF.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "imaging/animation_budget.h"
#include "imaging/gif_animation.h"
#include "imaging/surface.h"

namespace varnelo::imaging {

// Runs the playback cycle of a GifAnimation on its own thread: compose one frame, render
// the part of the canvas that the box shows into a surface at the box's scale, publish
// it, then wait for the frame's delay measured from the start of the cycle, until a stop
// is asked for. The canvas belongs to the thread alone; the painting thread shares only
// the published surface, which never changes once published, the placement and the stop
// request, under one small lock that neither side holds while composing, rendering or
// painting. After publishing, the worker calls `frame_ready`, which must only queue work
// and never wait for the painting thread (which may at that moment be waiting for the
// worker to stop).
//
// Every worker pays for its frames from one AnimationBudget shared with the others: a
// frame due while the budget is spent is skipped (the box keeps its current frame for
// one more delay, and nothing is made up later), so that all animations together never
// keep more than the budget's share of a core busy. A cycle that takes longer than its
// frame's delay (a huge frame every 10 ms) is also followed by a wait as long as the
// cycle took.
//
// A small animation is composed for at most two passes through its file after the first:
// when a pass ends in the very state in which the previous one ended (canvas, saved area,
// position and carried-over settings), every later pass would compose the same frames
// again, so the surfaces of that pass are shown again in turn, with their delays, and
// nothing is decoded any more. A new placement makes the worker compose again from the
// frame shown.
// `start` moved to the nearest multiple of `delay_ms` on the steady clock. Animations of
// the same pace then change frames at the same moments, whenever each started, and
// their repaints share the event loop's wake-ups and the toolkit's paint cycles; the
// frame shown first stays at least its delay and less than twice it.
std::chrono::steady_clock::time_point InStepWithOthers(std::chrono::steady_clock::time_point start,
                                                       int delay_ms);

class AnimationWorker {
 public:
  AnimationWorker(GifAnimation animation, const SurfacePlacement& placement,
                  std::function<void()> frame_ready,
                  AnimationBudget& budget = AnimationBudget::Shared());
  // Stops the thread and waits for it.
  ~AnimationWorker();
  AnimationWorker(const AnimationWorker&) = delete;
  AnimationWorker& operator=(const AnimationWorker&) = delete;

  // The most memory a worker playing `animation` holds at once: the animation (file,
  // canvas, saved area), a recorded pass when one is kept, and three surfaces.
  static std::int64_t MostHeldBytes(const GifAnimation& animation);

  // Starts playing; later calls do nothing.
  void Start();
  bool started() const { return thread_.joinable(); }
  // Asks the thread to stop and waits until it has; a waiting worker wakes at once, a
  // composing one after its current frame.
  void Stop();

  // Where the canvas is drawn from now on (PlaceImage of the canvas). A playing worker
  // renders its current frame again at once, without moving to the next frame.
  void SetPlacement(const SurfacePlacement& placement);

  // The surface of the latest frame: null before the first one, and when the frame could
  // not be rendered (nothing shows, or no memory).
  std::shared_ptr<const Surface> surface() const;

  // Number of surfaces published so far; each frame and each new placement adds one.
  int surfaces_published() const;
  // Number of frames skipped so far because the budget was spent.
  int frames_skipped() const { return frames_skipped_; }

 private:
  void Run();
  // Renders the canvas at `placement` and publishes it (nothing when stopping instead);
  // gives the surface.
  std::shared_ptr<const Surface> RenderAndPublish(const SurfacePlacement& placement);
  // Makes `surface` the frame shown and tells the painting side.
  void Publish(std::shared_ptr<const Surface> surface);
  // One playback cycle: composes and publishes the next frame, or shows the next one of
  // a recorded pass.
  FrameStep NextFrame(const SurfacePlacement& placement);
  // At the end of a pass through the file: starts showing the recorded pass when the
  // animation is back where it was when that pass began, otherwise records the next one.
  void PassEnds();
  // For a new placement: the recorded pass no longer fits. While it was being shown,
  // composes the frames up to the one shown, so that it can be rendered again.
  void ForgetRecordedPass();

  struct RecordedFrame {
    FrameStep step;
    std::shared_ptr<const Surface> surface;
  };

  GifAnimation animation_;  // only the worker thread touches it once started
  const std::function<void()> frame_ready_;
  AnimationBudget& budget_;
  std::atomic<int> frames_skipped_{0};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_:
  bool stopping_ = false;
  SurfacePlacement placement_;
  bool placement_changed_ = false;
  std::shared_ptr<const Surface> surface_;
  int surfaces_published_ = 0;
  // Read without the lock, so that rendering can give up early when a stop is asked for.
  std::atomic<bool> stop_requested_{false};
  // The recorded pass; only the worker thread touches these.
  std::optional<GifAnimation> pass_start_;  // the state the recorded pass began from
  std::vector<RecordedFrame> pass_;
  std::int64_t pass_bytes_ = 0;
  bool replaying_ = false;
  std::size_t replay_next_ = 0;
  std::thread thread_;
};

}  // namespace varnelo::imaging
