#pragma once
// Builders for small picture files used as test fixtures, written from the file formats'
// layouts independently of the decoders under test.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace varnelo::imaging::fixture {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

void PutU8(Bytes& out, unsigned value);
void PutU16(Bytes& out, unsigned value);
void PutU32(Bytes& out, std::uint32_t value);
void Append(Bytes& out, const Bytes& more);

// Colour of pixel (x, y) and its alpha.
Rgb PixelAt(const Bitmap& bitmap, int x, int y);
int AlphaAt(const Bitmap& bitmap, int x, int y);

// --- Windows bitmaps -------------------------------------------------------------------

// A 40-byte BITMAPINFOHEADER (or a header of `header_size` bytes, zero-padded).
Bytes DibHeader(std::int32_t width, std::int32_t height, int bit_count,
                std::uint32_t compression = 0, std::uint32_t colours_used = 0,
                std::uint32_t header_size = 40);
// Colour table entries as B, G, R, 0.
Bytes DibPalette(const std::vector<Rgb>& colours);
// Packs rows (given top row first) into 4-byte padded rows, stored bottom-up unless
// `top_down`. Values are palette indices for 1/4/8 bits and 0xRRGGBB for 24/32 bits
// (32-bit rows get `fourth_byte` as their unused byte).
Bytes DibRows(const std::vector<std::vector<std::uint32_t>>& rows, int bit_count,
              bool top_down = false, std::uint8_t fourth_byte = 0);
// File header + info header + palette + `gap` zero bytes + pixels; bfOffBits points at
// the pixels.
Bytes Bmp(const Bytes& info_header, const Bytes& palette, const Bytes& pixels, int gap = 0);

// --- Icons and cursors -----------------------------------------------------------------

struct IconEntry {
  std::uint8_t width_byte = 0;
  std::uint8_t colour_count = 0;
  Bytes image;  // DIB (or PNG) bytes of the entry
};
// ICONDIR + entries + images; type 1 icon, 2 cursor.
Bytes IconFile(const std::vector<IconEntry>& entries, int type = 1);
// A DIB icon image: doubled-height header, palette, colour rows, 1-bit mask rows (rows
// given top row first; mask value 1 = background shows).
Bytes IconImage(int width, int height, int bit_count, const std::vector<Rgb>& palette,
                const std::vector<std::vector<std::uint32_t>>& colour_rows,
                const std::vector<std::vector<std::uint32_t>>& mask_rows);

// --- GIF -------------------------------------------------------------------------------

// GIF LZW of `indices` with the given minimum code size. When the 4096-entry table fills,
// a clear code is sent, or with `defer_clear` the table just stops growing.
Bytes LzwEncode(const std::vector<std::uint8_t>& indices, int min_code_size,
                bool defer_clear = false);
// Wraps data into sub-blocks of at most `block` bytes plus the zero terminator.
Bytes SubBlocks(const Bytes& data, std::size_t block = 255);

struct GifImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // top row first, width × height
  std::vector<Rgb> local_table;       // power-of-two size, or empty
  bool interlaced = false;
  int min_code_size = 2;
};

class GifWriter {
 public:
  GifWriter(int width, int height, const std::vector<Rgb>& global_table,
            const char* signature = "GIF89a");
  GifWriter& Control(int disposal, bool transparent, int delay, int transparent_index);
  GifWriter& Comment(const std::string& text);
  GifWriter& Loop(int count);  // NETSCAPE2.0 application extension
  GifWriter& Image(const GifImage& image);
  GifWriter& Raw(const Bytes& bytes);
  GifWriter& Trailer();
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// --- PCX -------------------------------------------------------------------------------

// Header with the given signature bytes, window (0, 0)-(width-1, height-1), planes and
// bytes per line, followed by `body`.
Bytes PcxFile(std::uint8_t version, std::uint8_t bits, int width, int height, int planes,
              int bytes_per_line, const Bytes& body);
// Run-length encodes each byte as a run (count ≤ 63) or a literal.
Bytes PcxRunLength(const Bytes& raw);
// 0x0C and 256 RGB triples.
Bytes PcxPalette(const std::vector<Rgb>& colours);

}  // namespace varnelo::imaging::fixture
