#pragma once
// Block-level reading of GIF files, shared by the first-image decoder and the animation.
// Internal to the decoders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/decode_result.h"
#include "imaging/lzw.h"

namespace varnelo::imaging::detail {

// Block introducers and extension labels.
inline constexpr std::uint8_t kGifExtension = 0x21;
inline constexpr std::uint8_t kGifImage = 0x2C;
inline constexpr std::uint8_t kGifTrailer = 0x3B;
inline constexpr std::uint8_t kGifGraphicControl = 0xF9;

// A colour table widened to 256 entries; entries the file does not give stay black.
using GifPalette = std::array<std::array<std::uint8_t, 3>, 256>;

struct GifScreen {
  int width = 0;
  int height = 0;
  GifPalette global{};      // all black when the file has no global table
  std::size_t first_block;  // the first block after the header and global table
};

// Reads the header, logical screen descriptor and global colour table. Needs at least 14
// bytes and a "GIF87a"/"GIF89a" signature; a global table that reaches the end of the
// data is Truncated; a logical screen beyond the picture limits is TooLarge.
Decoded<GifScreen> ReadGifScreen(std::span<const std::uint8_t> data);

// Settings of a graphic control extension.
struct GraphicControl {
  int disposal = 0;
  bool transparent = false;
  int delay = 0;  // hundredths of a second
  std::uint8_t transparent_index = 0;
};

// Position after the sub-block chain whose first length byte is at `pos`: just past its
// zero terminator, or the data size when the chain runs off the end.
std::size_t SkipSubBlocks(std::span<const std::uint8_t> data, std::size_t pos);

// Reads the extension at `pos` (the 0x21 byte) and returns the position after it. A
// graphic control extension with its 4 bytes present updates `control` and sets
// *had_control; every other label, known or not, is skipped by its sub-blocks.
std::size_t ReadExtension(std::span<const std::uint8_t> data, std::size_t pos,
                          GraphicControl& control, bool* had_control);

struct GifImageHeader {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  GifPalette palette{};  // the local table when present, otherwise the global one
  int min_code_size = 0;
  std::size_t data_pos = 0;  // first sub-block length byte of the LZW data
};

// Reads the image descriptor at `pos` (the 0x2C byte), its local colour table and the LZW
// minimum code size. When the image cannot be decoded, `resume` is set to the position
// after it (the data size when it is cut off) so that a reader can carry on.
Decoded<GifImageHeader> ReadImageHeader(std::span<const std::uint8_t> data, std::size_t pos,
                                        const GifScreen& screen, std::size_t& resume);

// Stored row order of an image: top to bottom, or the four interlace passes (every 8th
// row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
class GifRowOrder {
 public:
  GifRowOrder(int height, bool interlaced);
  // Picture row of the next stored row, or -1 after the last.
  int Next();

 private:
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int y_ = 0;
};

// Number of stored rows to decode so that every picture row above `rows_needed` has been
// seen: all of them for an interlaced image whose last pass still reaches that far, fewer
// when the rows below it come last.
int StoredRowsNeeded(int height, bool interlaced, int rows_needed);

// Decodes an image's colour indices row by row and calls sink(y, indices) for each stored
// row in stored order whose picture row y is below `rows_needed`; pixels past the end of a
// short code stream are index 0. Decoding stops once no later stored row is needed, so
// rows that would only be clipped away cost nothing. Returns the position after the image
// data.
template <typename RowSink>
std::size_t DecodeImageRows(std::span<const std::uint8_t> data, const GifImageHeader& image,
                            int rows_needed, RowSink&& sink) {
  LzwDecoder lzw(data, image.data_pos, image.min_code_size);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width));
  GifRowOrder order(image.height, image.interlaced);
  const int stored = StoredRowsNeeded(image.height, image.interlaced, rows_needed);
  for (int i = 0; i < stored; ++i) {
    const int y = order.Next();
    const std::size_t got = lzw.Read(row);
    if (y >= rows_needed) continue;
    for (std::size_t x = got; x < row.size(); ++x) row[x] = 0;
    sink(y, static_cast<const std::vector<std::uint8_t>&>(row));
  }
  return lzw.EndOfData();
}

}  // namespace varnelo::imaging::detail
