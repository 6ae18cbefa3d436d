#include "imaging/pcx.h"

#include <array>
#include <vector>

#include "imaging/byte_reader.h"

namespace varnelo::imaging {
namespace {

using detail::ByteReader;

// Header, 128 bytes, little-endian:
//   0 manufacturer (10)   1 version   2 encoding (1 = run-length)   3 bits per pixel
//   4 xmin u16   6 ymin u16   8 xmax u16   10 ymax u16   12 hdpi u16   14 vdpi u16
//  16 16-colour palette (48 bytes)   64 reserved   65 colour planes   66 bytes per line u16
//  68 palette info u16   70 screen size (2 × u16)   74 filler (54 bytes)
// Run-length data follows: a byte with its top two bits set repeats the next byte
// (byte & 0x3F) times; any other byte is one literal value.
constexpr std::uint64_t kHeaderSize = 128;
// 8-bit files end with 0x0C and 256 RGB triples.
constexpr std::uint64_t kPaletteBlockSize = 769;
// The most one byte of run-length data can unpack to: a run is two bytes for up to 63.
constexpr std::uint64_t kMaxRunLength = 63;

// Whether `encoded` bytes of run-length data can unpack to `unpacked` bytes at all; a
// header is not believed beyond what its data could fill.
bool CanUnpackTo(std::uint64_t encoded, std::uint64_t unpacked) {
  return encoded / 2 * kMaxRunLength + encoded % 2 >= unpacked;
}

// Unpacks run-length data from [pos, end) one scan line at a time.
class RunLengthReader {
 public:
  RunLengthReader(std::span<const std::uint8_t> data, std::size_t pos, std::size_t end)
      : data_(data), pos_(pos), end_(end) {}

  // Fills `line`; false when the data ends first. A run may carry over into the next line.
  bool ReadLine(std::vector<std::uint8_t>& line) {
    std::size_t filled = 0;
    while (filled < line.size()) {
      if (run_ == 0) {
        if (pos_ >= end_) return false;
        const std::uint8_t byte = data_[pos_++];
        if ((byte & 0xC0) == 0xC0) {
          if (pos_ >= end_) return false;
          run_ = byte & 0x3F;  // may be 0: a run that adds nothing
          value_ = data_[pos_++];
          continue;
        }
        run_ = 1;
        value_ = byte;
      }
      line[filled++] = value_;
      --run_;
    }
    return true;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
  std::size_t end_;
  int run_ = 0;
  std::uint8_t value_ = 0;
};

Decoded<Bitmap> Decode(std::span<const std::uint8_t> data, std::int64_t decode_budget) {
  const ByteReader in(data);
  if (!in.Has(0, kHeaderSize)) return DecodeError::Truncated;
  const std::uint8_t version = in.U8(1);
  const std::uint8_t bits = in.U8(3);
  const bool eight_bit = bits == 8 && version <= 5;
  const bool one_bit = bits == 1 && version == 3;
  if (in.U8(0) != 10 || in.U8(2) != 1 || (!eight_bit && !one_bit)) {
    return DecodeError::Unsupported;
  }
  if (in.U8(65) != 1) return DecodeError::Unsupported;
  const std::int64_t width = std::int64_t{in.U16(8)} - in.U16(4) + 1;
  const std::int64_t height = std::int64_t{in.U16(10)} - in.U16(6) + 1;
  if (width <= 0 || height <= 0) return DecodeError::Malformed;
  if (!FitsPictureLimits(width, height, decode_budget)) return DecodeError::TooLarge;
  const std::uint64_t bytes_per_line = in.U16(66);
  if (bytes_per_line * (eight_bit ? 1 : 8) < static_cast<std::uint64_t>(width)) {
    return DecodeError::Malformed;
  }

  std::array<std::array<std::uint8_t, 3>, 256> palette{};
  std::size_t data_end = data.size();
  if (eight_bit) {
    if (!in.Has(kHeaderSize, kPaletteBlockSize)) return DecodeError::Truncated;
    data_end = data.size() - kPaletteBlockSize;
    if (in.U8(data_end) != 0x0C) return DecodeError::Malformed;
    for (std::size_t i = 0; i < 256; ++i) {
      const std::size_t at = data_end + 1 + i * 3;
      palette[i] = {in.U8(at), in.U8(at + 1), in.U8(at + 2)};
    }
  } else {
    palette[1] = {255, 255, 255};
  }

  if (!CanUnpackTo(data_end - kHeaderSize, bytes_per_line * static_cast<std::uint64_t>(height))) {
    return DecodeError::Truncated;
  }

  Bitmap out;
  out.ReserveRows(static_cast<int>(width), static_cast<int>(height));
  RunLengthReader reader(data, kHeaderSize, data_end);
  std::vector<std::uint8_t> line(bytes_per_line);
  for (int y = 0; y < out.height; ++y) {
    if (!reader.ReadLine(line)) return DecodeError::Truncated;
    std::uint8_t* dst = out.AppendRow();
    for (int x = 0; x < out.width; ++x, dst += 4) {
      const int index = eight_bit ? line[static_cast<std::size_t>(x)]
                                  : (line[static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
      dst[0] = palette[index][0];
      dst[1] = palette[index][1];
      dst[2] = palette[index][2];
      dst[3] = 255;
    }
  }
  return out;
}

}  // namespace

Decoded<Bitmap> DecodePcx(std::span<const std::uint8_t> data, std::int64_t decode_budget) noexcept {
  return detail::CatchAllocationFailure<Decoded<Bitmap>>(
      [&] { return Decode(data, decode_budget); });
}

}  // namespace varnelo::imaging
