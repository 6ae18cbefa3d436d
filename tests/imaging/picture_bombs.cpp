#include "tests/imaging/picture_bombs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <jpeglib.h>

namespace varnelo::imaging::fixture {
namespace {

constexpr int kWide = 16384;
constexpr int kHigh = 4096;

// Position of the last start-of-scan marker. Inside entropy-coded data a 0xFF byte is
// always followed by 0x00 or a restart marker, so 0xFF 0xDA is a real marker.
std::size_t LastScanStart(const Bytes& jpeg) {
  std::size_t last = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last = i;
  }
  return last;
}

// A 1-bit version 3 PCX header for width × height with one run of white.
Bytes PcxHeaderOnly(int width, int height) {
  return PcxFile(3, 1, width, height, 1, (width + 7) / 8, {0xC2, 0xFF});
}

}  // namespace

Bytes EncodeJpeg(int width, int height, int components, int quality, JpegCoding coding,
                 const std::vector<std::uint8_t>& row) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (coding == JpegCoding::kProgressive) jpeg_simple_progression(&cinfo);
  if (coding == JpegCoding::kArithmetic) cinfo.arith_code = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> samples(row.begin(), row.end());
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {samples.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes FlatJpeg(int width, int height, bool progressive) {
  return EncodeJpeg(width, height, 3, 75,
                    progressive ? JpegCoding::kProgressive : JpegCoding::kBaseline,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 3, 128));
}

Bytes ProgressiveJpegWithRepeatedScan(int width, int height, int repeats) {
  const Bytes jpeg = FlatJpeg(width, height, true);
  const std::size_t scan = LastScanStart(jpeg);
  const std::size_t end = jpeg.size() - 2;  // the end-of-image marker
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  for (int i = 0; i < repeats; ++i) {
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan),
               jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  }
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

const char* PictureBombName(PictureBomb bomb) {
  switch (bomb) {
    case PictureBomb::kGifScreen: return "gif_screen";
    case PictureBomb::kPcxHeader: return "pcx_header";
    case PictureBomb::kBmpHeader: return "bmp_header";
    case PictureBomb::kJpegScans: return "jpeg_scans";
    case PictureBomb::kPcxPlausible: return "pcx_plausible";
    case PictureBomb::kJpegPlausible: return "jpeg_plausible";
    case PictureBomb::kJpegWork: return "jpeg_work";
    case PictureBomb::kGifBigFrames: return "gif_big_frames";
    case PictureBomb::kGifAtTheLimit: return "gif_at_the_limit";
  }
  return "unknown";
}

Bytes MakePictureBomb(PictureBomb bomb) {
  switch (bomb) {
    case PictureBomb::kGifScreen: {
      GifImage dot;
      dot.width = dot.height = 1;
      dot.indices = {1};
      GifWriter gif(kWide, kHigh, {{0, 0, 0}, {255, 0, 0}});
      return gif.Control(0, false, 1, 0)
          .Image(dot)
          .Control(0, false, 1, 0)
          .Image(dot)
          .Trailer()
          .bytes();
    }
    case PictureBomb::kPcxHeader: return PcxHeaderOnly(kWide, kHigh);
    case PictureBomb::kBmpHeader:
      return Bmp(DibHeader(kWide, kHigh, 1), DibPalette({{0, 0, 0}, {255, 255, 255}}), {});
    case PictureBomb::kJpegScans: return ProgressiveJpegWithRepeatedScan(kWide, kHigh, 400);
    case PictureBomb::kPcxPlausible: return PcxHeaderOnly(2048, 2048);
    case PictureBomb::kJpegPlausible: {
      Bytes cut = FlatJpeg(2048, 2048, false);
      cut.resize(LastScanStart(cut) + 14);  // the scan header of three components, no data
      return cut;
    }
    case PictureBomb::kJpegWork: return ProgressiveJpegWithRepeatedScan(1024, 1024, 400);
    case PictureBomb::kGifBigFrames: {
      GifImage big;
      big.width = 4000;
      big.height = 3000;
      big.indices = {1};  // the rest of each frame is index 0
      GifWriter gif(16, 16, {{0, 0, 0}, {255, 0, 0}});
      return gif.Control(0, false, 1, 0)
          .Image(big)
          .Control(0, false, 1, 0)
          .Image(big)
          .Trailer()
          .bytes();
    }
    case PictureBomb::kGifAtTheLimit: {
      GifImage most;
      most.width = 4096;
      most.height = 3071;
      most.indices = {1};
      return GifWriter(4096, 3071, {{0, 0, 0}, {255, 0, 0}}).Image(most).Trailer().bytes();
    }
  }
  return {};
}

std::string BigAnimatedGif(int width, int height, int frames) {
  std::string out = "GIF89a";
  auto u16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  u16(width);
  u16(height);
  out += '\xF7';  // global table of 256 entries
  out += '\0';
  out += '\0';
  for (int i = 0; i < 256; ++i) {
    out += static_cast<char>(i);
    out += static_cast<char>(255 - i);
    out += static_cast<char>((i * 7) & 0xFF);
  }
  std::uint32_t noise = 12345;
  for (int frame = 0; frame < frames; ++frame) {
    out += "\x21\xF9\x04";
    out += '\0';  // disposal 0, no transparency
    u16(1);       // 10 ms
    out += '\0';
    out += '\0';
    out += '\x2C';
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    out += '\0';
    out += '\x08';  // minimum code size
    std::string codes;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](std::uint32_t code) {
      bits |= code << count;
      count += 9;
      while (count >= 8) {
        codes += static_cast<char>(bits & 0xFF);
        bits >>= 8;
        count -= 8;
      }
    };
    const std::int64_t pixels = std::int64_t{width} * height;
    for (std::int64_t i = 0; i < pixels; ++i) {
      if (i % 250 == 0) put(256);
      noise = noise * 1664525u + 1013904223u;
      put(noise >> 24);
    }
    put(257);
    if (count > 0) codes += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
      out += static_cast<char>(length);
      out.append(codes, at, length);
    }
    out += '\0';
  }
  out += '\x3B';
  return out;
}

std::vector<PictureBomb> AllPictureBombs() {
  std::vector<PictureBomb> bombs(std::begin(kReportedPictureBombs),
                                 std::end(kReportedPictureBombs));
  bombs.insert(bombs.end(), std::begin(kSmallPictureBombs), std::end(kSmallPictureBombs));
  return bombs;
}

}  // namespace varnelo::imaging::fixture
