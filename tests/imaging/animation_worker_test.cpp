#include "imaging/animation_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using namespace std::chrono_literals;
using fixture::GifImage;
using fixture::GifWriter;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// A 2 × 2 animation of a red frame then a blue one, `delay` hundredths each.
GifAnimation RedThenBlue(int delay) {
  GifWriter writer(2, 2, {{255, 0, 0}, {0, 0, 255}});
  for (std::uint8_t index : {0, 1}) {
    GifImage image;
    image.width = image.height = 2;
    image.indices.assign(4, index);
    writer.Control(0, false, delay, 0).Image(image);
  }
  auto animation = GifAnimation::Create(writer.Trailer().bytes());
  EXPECT_TRUE(animation);
  return std::move(*animation);
}

SurfacePlacement Stretched(int width, int height) {
  return PlaceImage(DisplayMode::kStretch, width, height, 2, 2, 2, 2);
}

// Waits for `done` to hold, at most five seconds.
template <typename Done>
bool WaitFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(AnimationWorker, PlaysFromStartUntilStopped) {
  std::atomic<int> repaints = 0;
  AnimationWorker worker(RedThenBlue(0), Stretched(2, 2), [&] { ++repaints; });
  std::this_thread::sleep_for(120ms);
  EXPECT_EQ(repaints, 0);  // nothing before Start
  EXPECT_EQ(worker.surface(), nullptr);
  worker.Start();
  const auto start = std::chrono::steady_clock::now();
  while (repaints < 4 && std::chrono::steady_clock::now() - start < 5s) {
    if (const auto surface = worker.surface()) {
      EXPECT_EQ(surface->width, 2);
    }
    std::this_thread::sleep_for(5ms);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(repaints, 4);
  EXPECT_GE(elapsed, 140ms);  // 50 ms per frame: four frames take at least three waits
  worker.Stop();
  const int after_stop = repaints;
  std::this_thread::sleep_for(120ms);
  EXPECT_EQ(repaints, after_stop);
}

TEST(AnimationWorker, StopWakesAWaitingWorker) {
  GifWriter writer(1, 1, {{0, 0, 0}, {255, 255, 255}});
  GifImage image;
  image.width = image.height = 1;
  image.indices = {0};
  writer.Control(0, false, 60000, 0).Image(image).Image(image);  // ten minutes a frame
  auto animation = GifAnimation::Create(writer.Trailer().bytes());
  ASSERT_TRUE(animation);
  std::atomic<int> repaints = 0;
  AnimationWorker worker(std::move(*animation), Stretched(1, 1), [&] { ++repaints; });
  worker.Start();
  while (repaints == 0) std::this_thread::sleep_for(1ms);
  worker.Stop();  // returns although the frame's delay has barely begun
  EXPECT_EQ(repaints, 1);
}

TEST(AnimationWorker, EachFrameBecomesOneSurfaceAtTheBoxScale) {
  std::atomic<int> repaints = 0;
  AnimationWorker worker(RedThenBlue(60000), Stretched(6, 4), [&] { ++repaints; });
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return repaints == 1; }));
  const auto first = worker.surface();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 6);
  EXPECT_EQ(first->height, 4);
  EXPECT_TRUE(first->opaque);
  for (std::uint32_t word : first->pixels) EXPECT_EQ(word, kRed);
  // However often it is asked for, the frame is the same surface, rendered once.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(worker.surface(), first);
  EXPECT_EQ(worker.surfaces_published(), 1);
}

TEST(AnimationWorker, NewPlacementRendersTheCurrentFrameAgainAtOnce) {
  std::atomic<int> repaints = 0;
  AnimationWorker worker(RedThenBlue(60000), Stretched(6, 4), [&] { ++repaints; });
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return repaints == 1; }));
  worker.SetPlacement(Stretched(3, 5));
  ASSERT_TRUE(WaitFor([&] { return repaints == 2; }));
  const auto resized = worker.surface();
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->width, 3);
  EXPECT_EQ(resized->height, 5);
  for (std::uint32_t word : resized->pixels) EXPECT_EQ(word, kRed);  // still the first frame
  worker.SetPlacement(Stretched(3, 5));  // the same place again: nothing to do
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(worker.surfaces_published(), 2);
}

TEST(AnimationWorker, PlacementBeforeStartIsUsedForTheFirstFrame) {
  std::atomic<int> repaints = 0;
  AnimationWorker worker(RedThenBlue(0), Stretched(6, 4), [&] { ++repaints; });
  worker.SetPlacement(Stretched(4, 8));
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return repaints >= 2; }));
  worker.Stop();
  const auto last = worker.surface();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->width, 4);
  EXPECT_EQ(last->height, 8);
  EXPECT_TRUE(last->pixels[0] == kRed || last->pixels[0] == kBlue);
}

// Workers that start apart at the same pace change frames at the same moments; the
// first frame keeps at least its delay and less than twice it.
TEST(AnimationWorker, AnimationsOfOnePaceStepTogether) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point t(std::chrono::seconds(7000));  // a multiple of every pace here
  struct Case {
    Clock::duration started;
    int delay_ms;
    Clock::duration in_step;
  };
  const Case cases[] = {
      {0ms, 100, 0ms},     {1ms, 100, 100ms},     {50ms, 100, 100ms}, {99ms, 100, 100ms},
      {137ms, 100, 200ms}, {20ms, 70, 70ms},      {70ms, 70, 70ms},   {3ms, 10, 10ms},
      {123us, 0, 123us},   {250ms, 1000, 1000ms},
  };
  for (const Case& c : cases) {
    const Clock::time_point aligned = InStepWithOthers(t + c.started, c.delay_ms);
    EXPECT_EQ(aligned - t, c.in_step)
        << std::chrono::duration<double, std::milli>(c.started).count() << " ms, pace "
        << c.delay_ms;
  }
}

// --- Passes shown again ---------------------------------------------------------------

// A 2 × 2 animation, 10 ms a frame, whose top-left pixel goes white, red, blue in its first
// pass and blue, red, blue in every later one: a frame elsewhere, a red frame over all
// that is then restored (disposal 3), and a blue pixel that stays.
std::vector<std::uint8_t> ChangesAfterItsFirstPass() {
  GifWriter writer(2, 2, {{0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0}});
  GifImage green, red, blue;
  green.left = green.top = 1;
  green.width = green.height = 1;
  green.indices = {0};
  red.width = red.height = 2;
  red.indices.assign(4, 1);
  blue.width = blue.height = 1;
  blue.indices = {2};
  writer.Control(0, false, 1, 0).Image(green);
  writer.Control(3, false, 1, 0).Image(red);
  writer.Control(0, false, 1, 0).Image(blue);
  return writer.Trailer().bytes();
}

struct Shown {
  std::shared_ptr<const Surface> surface;
  std::uint32_t corner;
};

// Any number of passes show exactly the frames that composing each of them would: after
// the second pass, the same surfaces come again and nothing is decoded; a new place
// renders the frame shown and goes on from it.
TEST(AnimationWorker, LaterPassesShowTheSameFramesAgain) {
  const auto file = ChangesAfterItsFirstPass();
  AnimationBudget ample(1.0, 1s);
  std::mutex mutex;
  std::vector<Shown> shown;
  AnimationWorker* playing = nullptr;
  auto animation = GifAnimation::Create(file);
  ASSERT_TRUE(animation);
  AnimationWorker worker(
      std::move(*animation), Stretched(2, 2),
      [&] {
        const auto surface = playing->surface();
        std::lock_guard lock(mutex);
        shown.push_back({surface, surface ? surface->pixels[0] : 0});
      },
      ample);
  playing = &worker;
  auto count = [&] {
    std::lock_guard lock(mutex);
    return shown.size();
  };
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return count() >= 15; }));
  worker.SetPlacement(PlaceImage(DisplayMode::kCentreShrink, 4, 4, 2, 2, 2, 2));  // moved
  const std::size_t before_resize = count();
  ASSERT_TRUE(WaitFor([&] { return count() >= before_resize + 10; }));
  worker.Stop();

  auto reference = GifAnimation::Create(file);
  ASSERT_TRUE(reference);
  std::lock_guard lock(mutex);
  std::size_t frame = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_NE(shown[i].surface, nullptr);
    if (i > 0 && shown[i].surface->left != shown[i - 1].surface->left) {
      // The frame shown, rendered again at its new place.
      EXPECT_EQ(shown[i].corner, shown[i - 1].corner);
      continue;
    }
    ASSERT_TRUE(reference->Advance().drew_frame);
    const std::uint8_t* p = reference->canvas().pixel(0, 0);
    const std::uint32_t expected =
        0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    EXPECT_EQ(shown[i].corner, expected) << "frame " << frame;
    // From the third pass on, each surface is the one of the pass before (until the move,
    // after which two passes are composed again).
    if (frame >= 9 && i < before_resize) {
      EXPECT_EQ(shown[i].surface, shown[i - 3].surface) << "frame " << frame;
    }
    ++frame;
  }
  EXPECT_EQ(shown[0].corner, 0xFFFFFFFFu);  // white: the first pass differs
  EXPECT_EQ(shown[3].corner, kBlue);
}

// --- One budget for every animation ----------------------------------------------------

using BudgetClock = AnimationBudget::Clock;

TEST(AnimationBudget, AFrameWaitsOutTheDebtOfTheLastOne) {
  AnimationBudget budget(0.25, 50ms);
  const BudgetClock::time_point t = BudgetClock::now();
  EXPECT_TRUE(budget.MayCompose(t));
  budget.Spend(100ms, t);  // 50 ms of credit, 50 ms of debt: 200 ms at a quarter share
  const struct {
    BudgetClock::duration later;
    bool may;
  } cases[] = {{0ms, false}, {100ms, false}, {199ms, false}, {200ms, false}, {201ms, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(budget.MayCompose(t + c.later), c.may)
        << std::chrono::duration<double, std::milli>(c.later).count() << " ms later";
  }
}

TEST(AnimationBudget, ARestSavesNoMoreThanTheBurst) {
  AnimationBudget budget(0.25, 50ms);
  const BudgetClock::time_point t = BudgetClock::now() + 1h;  // a long rest
  EXPECT_TRUE(budget.MayCompose(t));
  budget.Spend(40ms, t);
  EXPECT_TRUE(budget.MayCompose(t));
  budget.Spend(40ms, t);
  // The frames missed meanwhile are not owed: the next one waits like any other.
  EXPECT_FALSE(budget.MayCompose(t));
  EXPECT_FALSE(budget.MayCompose(t + 100ms));
  EXPECT_TRUE(budget.MayCompose(t + 121ms));
}

// Any number of animations, whatever their frames cost, share one quarter of a core:
// frames due while the budget is spent are skipped, never made up later.
TEST(AnimationBudget, AllAnimationsTogetherKeepToTheShare) {
  struct Case {
    int animations;
    BudgetClock::duration frame_cost, delay;
  };
  const Case cases[] = {{1, 30ms, 10ms}, {4, 30ms, 10ms}, {4, 120ms, 10ms}, {3, 1ms, 100ms}};
  for (const Case& c : cases) {
    AnimationBudget budget(0.25, 50ms);
    const BudgetClock::time_point start = BudgetClock::now() + 1s;
    const BudgetClock::duration run = 20s;
    std::vector<BudgetClock::time_point> due(static_cast<std::size_t>(c.animations), start);
    BudgetClock::duration worked{};
    int composed = 0, skipped = 0;
    for (;;) {
      const auto next = std::min_element(due.begin(), due.end());
      const BudgetClock::time_point now = *next;
      if (now >= start + run) break;
      if (budget.MayCompose(now)) {
        budget.Spend(c.frame_cost, now + c.frame_cost);
        worked += c.frame_cost;
        ++composed;
        *next = now + std::max(c.delay, c.frame_cost);
      } else {
        ++skipped;
        *next = now + c.delay;
      }
    }
    const double frame_ms = std::chrono::duration<double, std::milli>(c.frame_cost).count();
    SCOPED_TRACE(
        (::testing::Message() << c.animations << " animations, " << frame_ms << " ms a frame"));
    const double share = std::chrono::duration<double>(worked) / run;
    const bool cheap = c.frame_cost * c.animations * (1s / c.delay) < 250ms;
    if (cheap) {
      EXPECT_EQ(skipped, 0);  // well within the share: every frame on time
    } else {
      EXPECT_LE(share, 0.25 + 0.01 * c.animations);
      EXPECT_GE(share, 0.20);  // and the share is used, not wasted
      EXPECT_GT(skipped, composed);
    }
  }
}

TEST(AnimationWorker, SkipsFramesWhileTheBudgetIsSpent) {
  AnimationBudget spent(0.25, 50ms);
  spent.Spend(1h, BudgetClock::now());
  std::atomic<int> repaints = 0;
  AnimationWorker worker(
      RedThenBlue(0), Stretched(2, 2), [&] { ++repaints; }, spent);
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return worker.frames_skipped() >= 3; }));
  worker.Stop();
  EXPECT_EQ(repaints, 0);
  EXPECT_EQ(worker.surface(), nullptr);
}

}  // namespace
}  // namespace varnelo::imaging
