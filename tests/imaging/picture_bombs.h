#pragma once
// Picture bombs: small replies that declare pictures far larger than their data, or that
// make the decoder repeat work, as a hostile server would send them to a picture box.
// Built in code from the file layouts, so nothing hostile is stored in the repository.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging::fixture {

enum class PictureBomb {
  // The four replies of the hostile-network report, each declaring 16384 × 4096 pixels:
  kGifScreen,  // a 66-byte GIF animated with two 1 × 1 frames 10 ms apart on that screen
  kPcxHeader,  // a 1-bit PCX header with two bytes of run-length data
  kBmpHeader,  // a 1-bit BMP header with no pixel data
  kJpegScans,  // a progressive JPEG of a flat picture, its last scan repeated 400 times
  // Bombs within the size limits, caught by the rules on data and work:
  kPcxPlausible,   // a 2048 × 2048 PCX header with two bytes of data
  kJpegPlausible,  // a 2048 × 2048 baseline JPEG cut after its first scan header
  kJpegWork,       // a 1024 × 1024 progressive JPEG, its last scan repeated 400 times
  // Pictures that a few bytes may still make, at the limits:
  kGifBigFrames,   // a 16 × 16 animation whose 10 ms frames declare 4000 × 3000 pixels
  kGifAtTheLimit,  // a still GIF declaring 4096 × 3071 with one coded pixel: with its own
                   // few bytes, the most the decoding budget holds
};

inline constexpr PictureBomb kReportedPictureBombs[] = {
    PictureBomb::kGifScreen, PictureBomb::kPcxHeader, PictureBomb::kBmpHeader,
    PictureBomb::kJpegScans};
inline constexpr PictureBomb kSmallPictureBombs[] = {
    PictureBomb::kPcxPlausible, PictureBomb::kJpegPlausible, PictureBomb::kJpegWork,
    PictureBomb::kGifBigFrames, PictureBomb::kGifAtTheLimit};

// Whether the box shows a picture for the bomb (the last two) rather than its background.
constexpr bool ShowsAPicture(PictureBomb bomb) {
  return bomb == PictureBomb::kGifBigFrames || bomb == PictureBomb::kGifAtTheLimit;
}

// Both lists above, reported first.
std::vector<PictureBomb> AllPictureBombs();

// A short name ("gif_screen", …), usable as a test or file name.
const char* PictureBombName(PictureBomb bomb);
// The bomb's bytes, built when asked for (the JPEG ones take a moment).
Bytes MakePictureBomb(PictureBomb bomb);

// An animated GIF of `frames` full-screen frames of noise, 10 ms apart, on a
// width × height screen with a 256-colour table, written as 9-bit literal codes (about
// 1.13 bytes a pixel): the largest file for its pixels that an encoder plausibly writes.
// 3072 × 2048 with 9 frames makes the 61 MiB replies of the hostile-network report.
std::string BigAnimatedGif(int width, int height, int frames);

enum class JpegCoding { kBaseline, kProgressive, kArithmetic };

// A JPEG from libjpeg's defaults at `quality`, every row of which is `row`: width ×
// components samples, 1 component grey, 3 RGB, 4 CMYK. kProgressive is libjpeg's
// simple progression.
Bytes EncodeJpeg(int width, int height, int components, int quality, JpegCoding coding,
                 const std::vector<std::uint8_t>& row);

// A flat grey JPEG from libjpeg (3 components, 4:2:0, quality 75), baseline or with
// libjpeg's simple progression.
Bytes FlatJpeg(int width, int height, bool progressive);

// A progressive JPEG (libjpeg's simple progression, 3 components, 4:2:0) of a flat grey
// picture, with its last scan repeated `repeats` more times before the end marker.
Bytes ProgressiveJpegWithRepeatedScan(int width, int height, int repeats);

}  // namespace varnelo::imaging::fixture
