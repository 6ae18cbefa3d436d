#pragma once
// What one picture may cost. A picture box holds one picture at a time, and everything
// that picture needs at once counts together: the file's own bytes (held once, shared by
// the box and its animation), the decoder's working memory and decoded pixels (or an
// animation's canvas and saved area) and the ready-to-draw surfaces at the box's size.
// A picture that would need more is no picture; decoders refuse it before allocating
// anything for it, and a file that leaves no room for decoding is no picture at all.

#include <cstdint>

namespace varnelo::imaging {

inline constexpr std::int64_t kMiB = 1024 * 1024;

// Everything one picture holds at any moment, and the share of it for the box-sized
// surfaces drawn on screen (see surface.h): an animation may hold three at once (the one
// being drawn, the one on screen, the one being painted).
#ifdef VARNELO_FUZZ_PICTURE_BUDGET_BYTES
// The fuzzing build (fuzz/CMakeLists.txt) sets both far lower: the same checks then refuse
// pictures while they are still cheap, so that a fuzzer's run takes microseconds instead
// of filling tens of MiB, and every limit below is within its reach.
inline constexpr std::int64_t kPictureBudgetBytes = VARNELO_FUZZ_PICTURE_BUDGET_BYTES;
inline constexpr std::int64_t kSurfaceBudgetBytes = VARNELO_FUZZ_SURFACE_BUDGET_BYTES;
#else
inline constexpr std::int64_t kPictureBudgetBytes = 64 * kMiB;
inline constexpr std::int64_t kSurfaceBudgetBytes = 16 * kMiB;
#endif
// The rest is for the file and decoding.
inline constexpr std::int64_t kDecodeBudgetBytes = kPictureBudgetBytes - kSurfaceBudgetBytes;

// What is left for decoding beside a file of `file_bytes` bytes, which stays in memory
// while its picture is decoded and shown; negative when the file alone takes more.
constexpr std::int64_t DecodeBudgetBeside(std::int64_t file_bytes) {
  return kDecodeBudgetBytes - file_bytes;
}

// Largest width or height that any picture, GIF frame or canvas may declare.
inline constexpr int kMaxPictureSide = 16384;
// Largest still picture or GIF frame: 4 bytes a pixel fill the decoding budget (12 Mi
// pixels, for example 4096 × 3072). A JPEG decoder's own memory counts too (jpeg.h).
inline constexpr std::int64_t kMaxPicturePixels = kDecodeBudgetBytes / 4;
// Largest animation canvas: the canvas and a saved area of the same size, 4 bytes a pixel
// each (6 Mi pixels, for example 3072 × 2048).
inline constexpr std::int64_t kMaxCanvasPixels = kDecodeBudgetBytes / 8;
// Largest surface: three of them fit the surface budget (about 1.3 Mi pixels, more than
// any box on a 1280 × 1024 screen).
inline constexpr std::int64_t kMaxSurfacePixels = kSurfaceBudgetBytes / (3 * 4);

static_assert(kMaxPicturePixels * 4 + kSurfaceBudgetBytes <= kPictureBudgetBytes);
static_assert(kMaxCanvasPixels * 8 + kSurfaceBudgetBytes <= kPictureBudgetBytes);
static_assert(kMaxSurfacePixels * 4 * 3 <= kSurfaceBudgetBytes);

namespace detail {
constexpr bool FitsArea(std::int64_t width, std::int64_t height, std::int64_t max_pixels) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= max_pixels;
}
}  // namespace detail

// True when a width × height still picture or GIF frame is within the limits above and
// its pixels, 4 bytes each, fit `decode_budget` (zero sizes fit a budget that is not
// negative, negative sizes never fit).
constexpr bool FitsPictureLimits(std::int64_t width, std::int64_t height,
                                 std::int64_t decode_budget = kDecodeBudgetBytes) {
  return decode_budget >= 0 &&
         detail::FitsArea(
             width, height,
             decode_budget / 4 < kMaxPicturePixels ? decode_budget / 4 : kMaxPicturePixels);
}

// The same for the canvas of an animation, which needs a saved area as large beside it.
constexpr bool FitsCanvasLimits(std::int64_t width, std::int64_t height,
                                std::int64_t decode_budget = kDecodeBudgetBytes) {
  return decode_budget >= 0 &&
         detail::FitsArea(
             width, height,
             decode_budget / 8 < kMaxCanvasPixels ? decode_budget / 8 : kMaxCanvasPixels);
}

}  // namespace varnelo::imaging
