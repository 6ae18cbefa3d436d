#pragma once
// Device-independent bitmaps (a BITMAPINFOHEADER, colour table and pixel rows), shared by
// the BMP decoder and the icon/cursor decoder. Internal to the decoders.

#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/bitmap.h"
#include "imaging/byte_reader.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging::detail {

inline constexpr std::size_t kDibHeaderSize = 40;

struct DibHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;  // as stored: negative means top-down rows
  int bit_count = 0;        // one of 1, 4, 8, 24, 32
  std::uint32_t colours_used = 0;
};

// Reads the 40-byte BITMAPINFOHEADER at `offset` and accepts only uncompressed 1, 4, 8,
// 24 and 32 bits per pixel. Sizes are not checked here.
Decoded<DibHeader> ReadDibHeader(const ByteReader& in, std::uint64_t offset);

// Colour table of a paletted bitmap: entries past the stated size stay black, so that
// out-of-palette indices draw black.
using DibPalette = std::array<std::array<std::uint8_t, 3>, 256>;

// Number of colour-table entries the header states: biClrUsed, or 2^bits when that is 0
// and the bitmap is paletted (none for 24 and 32 bits).
std::uint64_t DibPaletteEntries(const DibHeader& header);

// Reads the stated colour table (4 bytes B, G, R, unused per entry) starting at `offset`,
// keeping at most 256 entries. Fails when the stated table runs past the data.
Decoded<DibPalette> ReadDibPalette(const ByteReader& in, std::uint64_t offset,
                                   const DibHeader& header);

// Bytes per stored row: bits rounded up to a multiple of 32.
std::uint64_t DibRowStride(std::int64_t width, int bit_count);

// Converts `rows` stored rows of `width` pixels starting at `offset` into out's opaque
// RGBA; stored row i lands on out row (bottom_up ? rows - 1 - i : i). The caller has
// checked that stride × rows bytes are present and that out is width × rows.
void DecodeDibRows(const ByteReader& in, std::uint64_t offset, int width, int rows, bool bottom_up,
                   int bit_count, const DibPalette& palette, Bitmap& out);

}  // namespace varnelo::imaging::detail
