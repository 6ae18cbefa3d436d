// Our picture decoders against giflib and stb_image on the same bytes, and the CPU
// cost of an idle animation.

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "imaging/animation_worker.h"
#include "imaging/bmp.h"
#include "imaging/gif.h"
#include "imaging/surface.h"
#include "tests/imaging/fixtures.h"

namespace {

using namespace varnelo::imaging;
using fixture::Bytes;

// A photo-like 8-bit picture: smooth gradients with noise, so LZW has real work.
std::vector<std::uint8_t> Indices(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      indices[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>((x / 4 + y / 3 + random() % 6) & 0xFF);
  return indices;
}

std::vector<fixture::Rgb> Palette() {
  std::vector<fixture::Rgb> palette;
  for (int i = 0; i < 256; ++i)
    palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 7)});
  return palette;
}

Bytes MakeGif(int width, int height, int frames) {
  fixture::GifWriter writer(width, height, Palette());
  for (int f = 0; f < frames; ++f) {
    fixture::GifImage image;
    image.width = width;
    image.height = height;
    image.indices = Indices(width, height, 7 + f);
    image.min_code_size = 8;
    if (frames > 1) writer.Control(0, false, 10, 0);
    writer.Image(image);
  }
  return writer.Trailer().bytes();
}

Bytes MakeBmp(int width, int height) {
  std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
  const auto indices = Indices(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = indices[static_cast<std::size_t>(y) * width + x];
      rows[y][x] = v | (v << 9 & 0xFF00) | ((255 - v) << 16);
    }
  return fixture::Bmp(fixture::DibHeader(width, height, 24), {}, fixture::DibRows(rows, 24));
}

const Bytes& Gif640() {
  static const Bytes bytes = MakeGif(640, 480, 1);
  return bytes;
}
const Bytes& Bmp1024() {
  static const Bytes bytes = MakeBmp(1024, 768);
  return bytes;
}

void OursGif(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGif(Gif640()));
  state.SetBytesProcessed(state.iterations() * Gif640().size());
}

struct MemoryReader {
  const Bytes* bytes;
  std::size_t at = 0;
};

int ReadFromMemory(GifFileType* file, GifByteType* out, int size) {
  auto* reader = static_cast<MemoryReader*>(file->UserData);
  const std::size_t n = std::min<std::size_t>(size, reader->bytes->size() - reader->at);
  std::memcpy(out, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

// giflib decodes to palette indices; the colour lookup to RGB that our decoder also does
// is added so both produce the same pixels.
void GiflibGif(benchmark::State& state) {
  for (auto _ : state) {
    MemoryReader reader{&Gif640()};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadFromMemory, &error);
    DGifSlurp(file);
    const SavedImage& image = file->SavedImages[0];
    const ColorMapObject* map = file->SColorMap;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(file->SWidth) * file->SHeight * 4);
    const int pixels = image.ImageDesc.Width * image.ImageDesc.Height;
    for (int i = 0; i < pixels; ++i) {
      const GifColorType c = map->Colors[image.RasterBits[i]];
      rgba[i * 4] = c.Red;
      rgba[i * 4 + 1] = c.Green;
      rgba[i * 4 + 2] = c.Blue;
      rgba[i * 4 + 3] = 255;
    }
    benchmark::DoNotOptimize(rgba.data());
    DGifCloseFile(file, &error);
  }
  state.SetBytesProcessed(state.iterations() * Gif640().size());
}

void StbGif(benchmark::State& state) {
  for (auto _ : state) {
    int w, h, n;
    stbi_uc* pixels =
        stbi_load_from_memory(Gif640().data(), static_cast<int>(Gif640().size()), &w, &h, &n, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  state.SetBytesProcessed(state.iterations() * Gif640().size());
}

void OursBmp(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DecodeBmp(Bmp1024()));
  state.SetBytesProcessed(state.iterations() * Bmp1024().size());
}

void StbBmp(benchmark::State& state) {
  for (auto _ : state) {
    int w, h, n;
    stbi_uc* pixels =
        stbi_load_from_memory(Bmp1024().data(), static_cast<int>(Bmp1024().size()), &w, &h, &n, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  state.SetBytesProcessed(state.iterations() * Bmp1024().size());
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// A 120 × 120 three-frame GIF at 10 fps playing for one second: CPU per second of play,
// as a percentage of one core (counter "cpu_percent"). The worker composes each frame and
// renders its surface; repaints are only counted.
void IdleAnimation(benchmark::State& state) {
  const Bytes gif = MakeGif(120, 120, 3);
  for (auto _ : state) {
    auto animation = GifAnimation::Create(gif);
    std::atomic<int> repaints = 0;
    const double cpu_before = ProcessCpuSeconds();
    {
      const SurfacePlacement own_size =
          PlaceImage(DisplayMode::kOwnSize, 120, 120, 120, 120, 120, 120);
      AnimationWorker worker(std::move(*animation), own_size, [&] { ++repaints; });
      worker.Start();
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    state.counters["cpu_percent"] = (ProcessCpuSeconds() - cpu_before) * 100.0;
    state.counters["frames"] = repaints.load();
  }
}

// Rendering the surface a picture box draws: the 640 × 480 picture shrunk into a 110 × 56
// box (box averaging), and enlarged from 40 × 30 (bicubic), as once per frame.
void SurfaceShrink(benchmark::State& state) {
  const Bitmap picture = DecodeGif(Gif640())->first_image;
  const SurfacePlacement placement =
      PlaceImage(DisplayMode::kCentreShrink, 110, 56, 640, 480, 640, 480);
  for (auto _ : state) benchmark::DoNotOptimize(RenderSurface(picture, placement, true));
}

void SurfaceEnlarge(benchmark::State& state) {
  const Bitmap picture = DecodeGif(MakeGif(40, 30, 1))->first_image;
  const SurfacePlacement placement = PlaceImage(DisplayMode::kStretch, 110, 56, 40, 30, 40, 30);
  for (auto _ : state) benchmark::DoNotOptimize(RenderSurface(picture, placement, true));
}

BENCHMARK(OursGif);
BENCHMARK(GiflibGif);
BENCHMARK(StbGif);
BENCHMARK(OursBmp);
BENCHMARK(StbBmp);
BENCHMARK(SurfaceShrink);
BENCHMARK(SurfaceEnlarge);
BENCHMARK(IdleAnimation)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
