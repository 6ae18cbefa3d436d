#include "imaging/gif_blocks.h"

#include <cstring>

#include "imaging/bitmap.h"
#include "imaging/byte_reader.h"

namespace varnelo::imaging::detail {
namespace {

// Colour table of 2^(size + 1) RGB triples at `pos`, size being the packed field's low bits.
void ReadColourTable(const ByteReader& in, std::size_t pos, std::size_t entries,
                     GifPalette& palette) {
  for (std::size_t i = 0; i < entries; ++i) {
    palette[i] = {in.U8(pos + i * 3), in.U8(pos + i * 3 + 1), in.U8(pos + i * 3 + 2)};
  }
}

std::size_t TableEntries(std::uint8_t packed) { return std::size_t{2} << (packed & 7); }

}  // namespace

// Header and logical screen descriptor, 13 bytes, little-endian:
//   0 signature "GIF87a" or "GIF89a"   6 width u16   8 height u16
//  10 packed: bit 7 global table present, bits 0-2 table size (2^(n+1) entries)
//  11 background colour index   12 pixel aspect ratio
// then the global table (3 bytes per entry) when present.
Decoded<GifScreen> ReadGifScreen(std::span<const std::uint8_t> data) {
  const ByteReader in(data);
  if (!in.Has(0, 14)) return DecodeError::Truncated;
  if (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0) {
    return DecodeError::Unsupported;
  }
  GifScreen screen;
  screen.width = in.U16(6);
  screen.height = in.U16(8);
  if (!FitsPictureLimits(screen.width, screen.height)) return DecodeError::TooLarge;
  const std::uint8_t packed = in.U8(10);
  screen.first_block = 13;
  if (packed & 0x80) {
    const std::size_t entries = TableEntries(packed);
    // The table must leave at least one byte after it.
    if (!in.Has(13, entries * 3 + 1)) return DecodeError::Truncated;
    ReadColourTable(in, 13, entries, screen.global);
    screen.first_block += entries * 3;
  }
  return screen;
}

std::size_t SkipSubBlocks(std::span<const std::uint8_t> data, std::size_t pos) {
  while (pos < data.size()) {
    const std::size_t length = data[pos];
    if (length == 0) return pos + 1;
    if (length >= data.size() - pos) return data.size();
    pos += length + 1;
  }
  return data.size();
}

// Extension: 0x21, label, then sub-blocks. Graphic control extension (label 0xF9), first
// sub-block of 4 bytes:
//   0 packed: bits 2-4 disposal method, bit 0 transparency flag
//   1 delay u16 (hundredths of a second)   3 transparent colour index
std::size_t ReadExtension(std::span<const std::uint8_t> data, std::size_t pos,
                          GraphicControl& control, bool* had_control) {
  const ByteReader in(data);
  if (!in.Has(pos, 3)) return data.size();
  if (in.U8(pos + 1) == kGifGraphicControl && in.U8(pos + 2) >= 4 && in.Has(pos + 3, 4)) {
    const std::uint8_t packed = in.U8(pos + 3);
    control.disposal = (packed >> 2) & 7;
    control.transparent = (packed & 1) != 0;
    control.delay = in.U16(pos + 4);
    control.transparent_index = in.U8(pos + 6);
    if (had_control) *had_control = true;
  }
  return SkipSubBlocks(data, pos + 2);
}

// Image descriptor, 10 bytes, little-endian:
//   0 separator 0x2C   1 left u16   3 top u16   5 width u16   7 height u16
//   9 packed: bit 7 local table present, bit 6 interlaced, bits 0-2 table size
// then the local table, the LZW minimum code size byte and the data sub-blocks.
Decoded<GifImageHeader> ReadImageHeader(std::span<const std::uint8_t> data, std::size_t pos,
                                        const GifScreen& screen, std::size_t& resume) {
  const ByteReader in(data);
  resume = data.size();
  if (!in.Has(pos, 10)) return DecodeError::Truncated;
  GifImageHeader image;
  image.left = in.U16(pos + 1);
  image.top = in.U16(pos + 3);
  image.width = in.U16(pos + 5);
  image.height = in.U16(pos + 7);
  const std::uint8_t packed = in.U8(pos + 9);
  image.interlaced = (packed & 0x40) != 0;
  std::size_t next = pos + 10;
  if (packed & 0x80) {
    const std::size_t entries = TableEntries(packed);
    if (!in.Has(next, entries * 3)) return DecodeError::Truncated;
    ReadColourTable(in, next, entries, image.palette);
    next += entries * 3;
  } else {
    image.palette = screen.global;
  }
  if (!in.Has(next, 1)) return DecodeError::Truncated;
  image.min_code_size = in.U8(next);
  image.data_pos = next + 1;
  if (!LzwDecoder::ValidMinCodeSize(image.min_code_size) ||
      !FitsPictureLimits(image.width, image.height)) {
    resume = SkipSubBlocks(data, image.data_pos);
    return LzwDecoder::ValidMinCodeSize(image.min_code_size) ? DecodeError::TooLarge
                                                             : DecodeError::Malformed;
  }
  return image;
}

GifRowOrder::GifRowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}

int GifRowOrder::Next() {
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  if (!interlaced_) return y_ < height_ ? y_++ : -1;
  while (y_ >= height_) {
    if (pass_ == 3) return -1;
    y_ = kStart[++pass_];
  }
  const int y = y_;
  y_ += kStep[pass_];
  return y;
}

int StoredRowsNeeded(int height, bool interlaced, int rows_needed) {
  if (rows_needed >= height) return height;
  if (rows_needed <= 0) return 0;
  if (!interlaced) return rows_needed;
  GifRowOrder order(height, true);
  int stored = 0;
  for (int i = 1, y = order.Next(); y >= 0; ++i, y = order.Next()) {
    if (y < rows_needed) stored = i;
  }
  return stored;
}

}  // namespace varnelo::imaging::detail
