#pragma once
// Picture bombs: small replies that declare pictures far larger than their data, or that
// make the decoder repeat work, as a hostile server would send them to a picture box.
// Built in code from the file layouts, so nothing hostile is stored in the repository.

#include <string>
#include <vector>

#include "tests/imaging/fixtures.h"

namespace varnelo::imaging::fixture {

struct PictureBomb {
  std::string name;  // short, usable as a test or file name
  Bytes bytes;
};

// The four replies of the hostile-network report, each declaring 16384 × 4096 pixels:
//   gif_screen   a 64-byte GIF whose logical screen is 16384 × 4096, animated with two
//                1 × 1 frames 10 ms apart;
//   pcx_header   a 1-bit PCX header with two bytes of run-length data;
//   bmp_header   a 1-bit BMP header with no pixel data;
//   jpeg_scans   a progressive JPEG of a flat picture whose last scan is repeated 400 times.
std::vector<PictureBomb> ReportedPictureBombs();

// Bombs that stay within the size limits and are caught by the rules on data and work:
//   pcx_plausible    a 2048 × 2048 PCX header with two bytes of data;
//   jpeg_plausible   a 2048 × 2048 baseline JPEG cut after its first scan header;
//   jpeg_work        a 1024 × 1024 progressive JPEG whose last scan is repeated 400 times;
//   gif_big_frames   a 16 × 16 animation whose 10 ms frames declare 4000 × 3000 pixels.
std::vector<PictureBomb> SmallPictureBombs();

// A progressive JPEG (libjpeg's simple progression, 3 components, 4:2:0) of a flat grey
// picture, with its last scan repeated `repeats` more times before the end marker.
Bytes ProgressiveJpegWithRepeatedScan(int width, int height, int repeats);

}  // namespace varnelo::imaging::fixture
