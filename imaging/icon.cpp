#include "imaging/icon.h"

#include "imaging/byte_reader.h"
#include "imaging/dib.h"

namespace varnelo::imaging {
namespace {

using detail::ByteReader;

// ICONDIR, 6 bytes, little-endian: 0 reserved u16 (0), 2 type u16 (1 icon, 2 cursor),
// 4 entry count u16. ICONDIRENTRY, 16 bytes each from offset 6:
//   0 width u8   1 height u8   2 colour count u8   3 reserved u8
//   4 planes (cursor: hot spot x) u16   6 bit count (cursor: hot spot y) u16
//   8 bytes in resource u32   12 image offset u32
constexpr std::uint64_t kDirSize = 6;
constexpr std::uint64_t kEntrySize = 16;

// The entry is read up to the end of the file rather than its stated byte count: some
// writers get that count wrong, and every read is bounded by the data anyway.
Decoded<Bitmap> DecodeEntry(const ByteReader& in, std::uint64_t offset,
                            std::int64_t decode_budget) {
  if (in.Has(offset, 4) && in.U8(offset) == 0x89 && in.U8(offset + 1) == 'P' &&
      in.U8(offset + 2) == 'N' && in.U8(offset + 3) == 'G') {
    return DecodeError::Unsupported;
  }
  auto header = detail::ReadDibHeader(in, offset);
  if (!header) return header.error();
  // The stored height covers the colour image and the mask; icons are always bottom-up.
  const std::int64_t width = header->width;
  const std::int64_t height = header->height / 2;
  if (width <= 0 || height <= 0) return DecodeError::Malformed;
  if (!FitsPictureLimits(width, height, decode_budget)) return DecodeError::TooLarge;

  const std::uint64_t palette_offset = offset + detail::kDibHeaderSize;
  auto palette = detail::ReadDibPalette(in, palette_offset, *header);
  if (!palette) return palette.error();
  const std::uint64_t colour_offset = palette_offset + detail::DibPaletteEntries(*header) * 4;
  const std::uint64_t colour_bytes =
      detail::DibRowStride(width, header->bit_count) * static_cast<std::uint64_t>(height);
  const std::uint64_t mask_offset = colour_offset + colour_bytes;
  const std::uint64_t mask_stride = detail::DibRowStride(width, 1);
  if (!in.Has(colour_offset, colour_bytes) ||
      !in.Has(mask_offset, mask_stride * static_cast<std::uint64_t>(height))) {
    return DecodeError::Truncated;
  }

  Bitmap out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<std::size_t>(width * height * 4));
  detail::DecodeDibRows(in, colour_offset, out.width, out.height, true, header->bit_count, *palette,
                        out);
  // Mask rows are bottom-up like the colour rows; a set bit lets the background through.
  for (int row = 0; row < out.height; ++row) {
    const std::uint64_t src = mask_offset + mask_stride * static_cast<std::uint64_t>(row);
    const int y = out.height - 1 - row;
    for (int x = 0; x < out.width; ++x) {
      if ((in.U8(src + static_cast<std::uint64_t>(x >> 3)) >> (7 - (x & 7))) & 1) {
        out.pixel(x, y)[3] = 0;
      }
    }
  }
  return out;
}

Decoded<Bitmap> Decode(std::span<const std::uint8_t> data, std::int64_t decode_budget) {
  const ByteReader in(data);
  if (!in.Has(0, kDirSize)) return DecodeError::Truncated;
  const std::uint16_t type = in.U16(2);
  const std::uint16_t count = in.U16(4);
  if (in.U16(0) != 0 || (type != 1 && type != 2)) return DecodeError::Unsupported;
  if (count == 0) return DecodeError::NoImage;
  if (!in.Has(kDirSize, kEntrySize * count)) return DecodeError::Truncated;

  std::uint64_t chosen = count - 1u;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = kDirSize + kEntrySize * i;
    if (in.U8(entry) == 32 && in.U8(entry + 2) > 15) {
      chosen = i;
      break;
    }
  }
  return DecodeEntry(in, in.U32(kDirSize + kEntrySize * chosen + 12), decode_budget);
}

}  // namespace

Decoded<Bitmap> DecodeIcon(std::span<const std::uint8_t> data,
                           std::int64_t decode_budget) noexcept {
  return detail::CatchAllocationFailure<Decoded<Bitmap>>(
      [&] { return Decode(data, decode_budget); });
}

}  // namespace varnelo::imaging
