#include "imaging/animation_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging {
namespace {

using namespace std::chrono_literals;
using fixture::GifImage;
using fixture::GifWriter;

GifAnimation TwoFrames() {
  GifWriter writer(2, 2, {{255, 0, 0}, {0, 0, 255}});
  for (std::uint8_t index : {0, 1}) {
    GifImage image;
    image.width = image.height = 2;
    image.indices.assign(4, index);
    writer.Control(0, false, 0, 0).Image(image);  // delay 0 plays at 50 ms
  }
  auto animation = GifAnimation::Create(writer.Trailer().bytes());
  EXPECT_TRUE(animation);
  return std::move(*animation);
}

TEST(AnimationWorker, PlaysFromStartUntilStopped) {
  std::atomic<int> repaints = 0;
  AnimationWorker worker(TwoFrames(), [&] { ++repaints; });
  std::this_thread::sleep_for(120ms);
  EXPECT_EQ(repaints, 0);  // nothing before Start
  worker.Start();
  const auto start = std::chrono::steady_clock::now();
  while (repaints < 4 && std::chrono::steady_clock::now() - start < 5s) {
    worker.WithCanvas([](const Bitmap& canvas) { EXPECT_EQ(canvas.width, 2); });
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
  AnimationWorker worker(std::move(*animation), [&] { ++repaints; });
  worker.Start();
  while (repaints == 0) std::this_thread::sleep_for(1ms);
  worker.Stop();  // returns although the frame's delay has barely begun
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace varnelo::imaging
