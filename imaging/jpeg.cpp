#include "imaging/jpeg.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <new>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace varnelo::imaging {
namespace {

// Progressive files can carry thousands of tiny scans that cost time without adding
// detail, or repeat a scan over the whole picture again and again. The decoder stops
// after kMaxScans scans, or when the scans begun so far cover more than kMaxScanPasses
// times the picture's 8 × 8 blocks (an ordinary progressive file covers them 5 to 10 times).
constexpr int kMaxScans = 500;
constexpr std::uint64_t kMaxScanPasses = 32;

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

// The progress monitor, which libjpeg calls before each step of reading input, counts
// the work of the scans begun so far.
struct ScanWork {
  jpeg_progress_mgr mgr;  // first, so that libjpeg's pointer is ours
  int scan = 0;
  std::uint64_t image_blocks = 0;
  std::uint64_t scan_blocks = 0;  // blocks of every scan begun, summed
  bool exceeded = false;
};

// Blocks of the components of the current scan, or of every component.
std::uint64_t Blocks(j_decompress_ptr cinfo, bool scan_only) {
  std::uint64_t blocks = 0;
  const int count = scan_only ? cinfo->comps_in_scan : cinfo->num_components;
  for (int i = 0; i < count; ++i) {
    const jpeg_component_info* c = scan_only ? cinfo->cur_comp_info[i] : &cinfo->comp_info[i];
    blocks += std::uint64_t{c->width_in_blocks} * c->height_in_blocks;
  }
  return blocks;
}

void OnProgress(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* work = reinterpret_cast<ScanWork*>(cinfo->progress);
  if (cinfo->input_scan_number == work->scan) return;
  work->scan = cinfo->input_scan_number;
  work->scan_blocks += Blocks(cinfo, true);
  if (work->scan > kMaxScans || work->scan_blocks > kMaxScanPasses * work->image_blocks) {
    work->exceeded = true;
    common->err->error_exit(common);
  }
}

// Makes room for the picture, whose rows are committed as libjpeg delivers them, and for
// one row of libjpeg's output.
bool Reserve(Bitmap& out, std::vector<std::uint8_t>& row, int width, int height) noexcept {
  try {
    out.ReserveRows(width, height);
    row.resize(static_cast<std::size_t>(width) * 3);
    return true;
  } catch (...) {
    return false;
  }
}

// Has only trivially destructible locals, so a longjmp out of libjpeg skips no
// destructor; `out`, `row` and `failure` belong to the caller. Returns false with
// `failure` set when there is no picture.
bool Run(std::span<const std::uint8_t> data, std::int64_t decode_budget, Bitmap& out,
         std::vector<std::uint8_t>& row, DecodeError& failure) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  ScanWork work;
  failure = DecodeError::Malformed;

  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnError;
  errors.mgr.output_message = OnMessage;
  errors.mgr.emit_message = OnEmitMessage;
  work.mgr.progress_monitor = OnProgress;
  if (setjmp(errors.jump)) {
    // Beyond the memory left in the budget, libjpeg asks for a backing store it lacks.
    if (work.exceeded || errors.mgr.msg_code == JERR_NO_BACKING_STORE) {
      failure = DecodeError::TooLarge;
    }
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &work.mgr;
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);

  if (cinfo.arith_code) {
    failure = DecodeError::Unsupported;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  if (!FitsPictureLimits(cinfo.image_width, cinfo.image_height, decode_budget)) {
    failure = DecodeError::TooLarge;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  // Every block of a scan takes at least one bit (a Huffman code), so data with fewer
  // bits than the picture has blocks cannot hold even the first scan: the size it
  // declares is not believed.
  work.image_blocks = Blocks(&cinfo, false);
  if (std::uint64_t{data.size()} * 8 < work.image_blocks) {
    failure = DecodeError::Truncated;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  // libjpeg's own memory, progressive coefficients included, gets what the decoded
  // pixels leave of the budget.
  const std::int64_t pixels_bytes = std::int64_t{cinfo.image_width} * cinfo.image_height * 4 +
                                    std::int64_t{cinfo.image_width} * 3;
  cinfo.mem->max_memory_to_use = static_cast<long>(decode_budget - pixels_bytes);
  if (cinfo.mem->max_memory_to_use <= 0) {
    failure = DecodeError::TooLarge;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3 || cinfo.output_width != cinfo.image_width ||
      cinfo.output_height != cinfo.image_height) {
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  if (!Reserve(out, row, static_cast<int>(cinfo.output_width),
               static_cast<int>(cinfo.output_height))) {
    failure = DecodeError::OutOfMemory;
    cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    // From memory a row always comes; were it not to, the bitmap would be short of rows.
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
      cinfo.err->error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    std::uint8_t* dst = out.AppendRow();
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

Decoded<Bitmap> DecodeJpeg(std::span<const std::uint8_t> data,
                           std::int64_t decode_budget) noexcept {
  Bitmap out;
  std::vector<std::uint8_t> row;
  DecodeError failure = DecodeError::Malformed;
  if (!Run(data, decode_budget, out, row, failure)) return failure;
  return out;
}

}  // namespace varnelo::imaging
