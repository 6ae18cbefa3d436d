#include "imaging/jpeg.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <new>
#include <vector>

#include <jpeglib.h>

namespace varnelo::imaging {
namespace {

constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

// libjpeg reports fatal errors through error_exit, which must not return: jump back to
// the decoder. Warnings and trace messages are dropped instead of printed.
struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OnMessage(j_common_ptr) {}
void OnEmitMessage(j_common_ptr, int) {}

// Progressive files can carry thousands of tiny scans that cost time without adding
// detail; stop after kMaxScans.
void OnProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    cinfo->err->error_exit(cinfo);
  }
}

bool Allocate(std::vector<std::uint8_t>& buffer, std::size_t size) noexcept {
  try {
    buffer.resize(size);
    return true;
  } catch (...) {
    return false;
  }
}

// Has only trivially destructible locals, so a longjmp out of libjpeg skips no
// destructor; `out`, `row` and `failure` belong to the caller. Returns false with
// `failure` set when there is no picture.
bool Run(std::span<const std::uint8_t> data, Bitmap& out, std::vector<std::uint8_t>& row,
         DecodeError& failure) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  failure = DecodeError::Malformed;

  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnError;
  errors.mgr.output_message = OnMessage;
  errors.mgr.emit_message = OnEmitMessage;
  progress.progress_monitor = OnProgress;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);

  if (cinfo.arith_code) {
    failure = DecodeError::Unsupported;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  if (!FitsPictureLimits(cinfo.image_width, cinfo.image_height)) {
    failure = DecodeError::TooLarge;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3 || !FitsPictureLimits(cinfo.output_width, cinfo.output_height)) {
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  if (!Allocate(out.rgba, static_cast<std::size_t>(out.width) * out.height * 4) ||
      !Allocate(row, static_cast<std::size_t>(out.width) * 3)) {
    failure = DecodeError::OutOfMemory;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;  // cannot happen from memory
    std::uint8_t* dst = out.pixel(0, y);
    for (int x = 0; x < out.width; ++x, dst += 4) {
      dst[0] = row[static_cast<std::size_t>(x) * 3];
      dst[1] = row[static_cast<std::size_t>(x) * 3 + 1];
      dst[2] = row[static_cast<std::size_t>(x) * 3 + 2];
      dst[3] = 255;
    }
  }
  // Every row is in; whatever follows the image in the file does not matter, so the
  // decoder is dropped without reading on to the end marker.
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Decoded<Bitmap> DecodeJpeg(std::span<const std::uint8_t> data) noexcept {
  Bitmap out;
  std::vector<std::uint8_t> row;
  DecodeError failure = DecodeError::Malformed;
  if (!Run(data, out, row, failure)) return failure;
  return out;
}

}  // namespace varnelo::imaging
