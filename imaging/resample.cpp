#include "imaging/resample.h"

#include <algorithm>
#include <array>
#include <vector>

namespace varnelo::imaging::detail {
namespace {

// The arithmetic below follows the toolkit's wxImage::Scale with wxIMAGE_QUALITY_HIGH step
// by step, doubles and truncations included, so that results match it pixel for pixel.

// Source rows or columns averaged into one target row or column.
struct BoxSpan {
  int first = 0;
  int last = 0;
};

// Every source pixel that the target pixel's footprint touches.
BoxSpan BoxFor(int target, int source_size, int target_size) {
  const std::int64_t start = std::int64_t{target} * source_size;
  const std::int64_t end = (std::int64_t{target} + 1) * source_size;
  BoxSpan span;
  span.first = static_cast<int>(start / target_size);
  span.last = static_cast<int>((end + target_size - 1) / target_size - 1);
  return span;
}

// The four source rows or columns, and their weights, for one target row or column.
struct BicubicTaps {
  std::array<int, 4> index{};
  std::array<double, 4> weight{};
};

double Cube(double value) { return value <= 0.0 ? 0.0 : value * value * value; }

// The cubic B-spline: a bell over [-2, 2] whose shifted copies sum to one.
double SplineWeight(double value) {
  return (Cube(value + 2) - 4 * Cube(value + 1) + 6 * Cube(value) - 4 * Cube(value - 1)) / 6;
}

BicubicTaps TapsFor(int target, int source_size, int target_size) {
  // Target corners map onto source corners; a single target pixel takes the middle.
  const double position = target_size > 1
                              ? target * (static_cast<double>(source_size - 1) / (target_size - 1))
                              : static_cast<double>(source_size - 1) / 2.0;
  const double fraction = position - static_cast<int>(position);
  BicubicTaps taps;
  for (int k = -1; k <= 2; ++k) {
    const double at = position + k;
    taps.index[k + 1] = at < 0.0 ? 0 : at >= source_size ? source_size - 1 : static_cast<int>(at);
    taps.weight[k + 1] = SplineWeight(k - fraction);
  }
  return taps;
}

std::uint8_t Truncated(double value) { return static_cast<std::uint8_t>(value); }

}  // namespace

std::uint32_t PremultipliedArgb(Rgba p) {
  auto times_alpha = [&](unsigned colour) {
    const unsigned t = colour * p.a + 0x80;
    return ((t >> 8) + t) >> 8;
  };
  return (std::uint32_t{p.a} << 24) | (times_alpha(p.r) << 16) | (times_alpha(p.g) << 8) |
         times_alpha(p.b);
}

void ResampleBox(const Bitmap& source, bool with_alpha, int width, int height,
                 const DisplayRect& part, std::uint32_t* out) {
  std::vector<BoxSpan> columns(static_cast<std::size_t>(part.width));
  for (int x = 0; x < part.width; ++x) columns[x] = BoxFor(part.x + x, source.width, width);
  for (int y = 0; y < part.height; ++y) {
    const BoxSpan rows = BoxFor(part.y + y, source.height, height);
    for (int x = 0; x < part.width; ++x, ++out) {
      const BoxSpan& cols = columns[x];
      double r = 0, g = 0, b = 0, a = 0;
      int count = 0;
      for (int j = rows.first; j <= rows.last; ++j) {
        for (int i = cols.first; i <= cols.last; ++i) {
          const std::uint8_t* p = source.pixel(i, j);
          if (with_alpha) {
            r += p[0] * p[3];
            g += p[1] * p[3];
            b += p[2] * p[3];
            a += p[3];
          } else {
            r += p[0];
            g += p[1];
            b += p[2];
          }
          ++count;
        }
      }
      Rgba pixel;
      if (!with_alpha) {
        pixel = {Truncated(r / count), Truncated(g / count), Truncated(b / count), 255};
      } else if (a != 0) {
        pixel = {Truncated(r / a), Truncated(g / a), Truncated(b / a), Truncated(a / count)};
      } else {
        pixel = {0, 0, 0, Truncated(a / count)};
      }
      *out = PremultipliedArgb(pixel);
    }
  }
}

void ResampleBicubic(const Bitmap& source, bool with_alpha, int width, int height,
                     const DisplayRect& part, std::uint32_t* out) {
  std::vector<BicubicTaps> columns(static_cast<std::size_t>(part.width));
  for (int x = 0; x < part.width; ++x) columns[x] = TapsFor(part.x + x, source.width, width);
  for (int y = 0; y < part.height; ++y) {
    const BicubicTaps rows = TapsFor(part.y + y, source.height, height);
    for (int x = 0; x < part.width; ++x, ++out) {
      const BicubicTaps& cols = columns[x];
      double r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 4; ++i) {
          const std::uint8_t* p = source.pixel(cols.index[i], rows.index[k]);
          const double weight = rows.weight[k] * cols.weight[i];
          if (with_alpha) {
            r += p[0] * weight * p[3];
            g += p[1] * weight * p[3];
            b += p[2] * weight * p[3];
            a += p[3] * weight;
          } else {
            r += p[0] * weight;
            g += p[1] * weight;
            b += p[2] * weight;
          }
        }
      }
      Rgba pixel;
      if (!with_alpha) {
        pixel = {Truncated(r + 0.5), Truncated(g + 0.5), Truncated(b + 0.5), 255};
      } else if (a != 0) {
        pixel = {Truncated(r / a + 0.5), Truncated(g / a + 0.5), Truncated(b / a + 0.5),
                 Truncated(a)};
      } else {
        pixel = {0, 0, 0, 0};
      }
      *out = PremultipliedArgb(pixel);
    }
  }
}

}  // namespace varnelo::imaging::detail
