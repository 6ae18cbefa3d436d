#include "imaging/dib.h"

namespace varnelo::imaging::detail {

// BITMAPINFOHEADER, 40 bytes, little-endian:
//   0 biSize u32 (40)      4 biWidth s32       8 biHeight s32     12 biPlanes u16
//  14 biBitCount u16      16 biCompression u32 (0 = BI_RGB)      20 biSizeImage u32
//  24 biXPelsPerMeter s32 28 biYPelsPerMeter s32                  32 biClrUsed u32
//  36 biClrImportant u32
Decoded<DibHeader> ReadDibHeader(const ByteReader& in, std::uint64_t offset) {
  if (!in.Has(offset, 4)) return DecodeError::Truncated;
  // Core (12-byte) and V4/V5 headers are other layouts the picture box does not read.
  if (in.U32(offset) != kDibHeaderSize) return DecodeError::Unsupported;
  if (!in.Has(offset, kDibHeaderSize)) return DecodeError::Truncated;
  DibHeader header;
  header.width = in.S32(offset + 4);
  header.height = in.S32(offset + 8);
  header.bit_count = in.U16(offset + 14);
  header.colours_used = in.U32(offset + 32);
  if (in.U32(offset + 16) != 0) return DecodeError::Unsupported;
  switch (header.bit_count) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32: return header;
    default: return DecodeError::Unsupported;
  }
}

std::uint64_t DibPaletteEntries(const DibHeader& header) {
  if (header.colours_used != 0) return header.colours_used;
  return header.bit_count <= 8 ? (std::uint64_t{1} << header.bit_count) : 0;
}

Decoded<DibPalette> ReadDibPalette(const ByteReader& in, std::uint64_t offset,
                                   const DibHeader& header) {
  const std::uint64_t entries = DibPaletteEntries(header);
  if (!in.Has(offset, entries * 4)) return DecodeError::Truncated;  // entries < 2^32
  DibPalette palette{};
  const std::uint64_t kept = entries < palette.size() ? entries : palette.size();
  for (std::uint64_t i = 0; i < kept; ++i) {
    const std::uint64_t at = offset + i * 4;
    palette[i] = {in.U8(at + 2), in.U8(at + 1), in.U8(at)};
  }
  return palette;
}

std::uint64_t DibRowStride(std::int64_t width, int bit_count) {
  return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bit_count) + 31) / 32 * 4;
}

void DecodeDibRows(const ByteReader& in, std::uint64_t offset, int width, int rows, bool bottom_up,
                   int bit_count, const DibPalette& palette, Bitmap& out) {
  const std::uint64_t stride = DibRowStride(width, bit_count);
  const std::uint8_t* data = in.bytes().data();
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* src = data + offset + stride * static_cast<std::uint64_t>(row);
    std::uint8_t* dst = out.pixel(0, bottom_up ? rows - 1 - row : row);
    for (int x = 0; x < width; ++x, dst += 4) {
      switch (bit_count) {
        case 1:
        case 4:
        case 8: {
          // Paletted rows pack pixels from the most significant bits of each byte.
          const int bit = x * bit_count;
          const int shift = 8 - bit_count - (bit & 7);
          const int index = (src[bit >> 3] >> shift) & ((1 << bit_count) - 1);
          dst[0] = palette[index][0];
          dst[1] = palette[index][1];
          dst[2] = palette[index][2];
          break;
        }
        case 24:
          dst[0] = src[x * 3 + 2];
          dst[1] = src[x * 3 + 1];
          dst[2] = src[x * 3];
          break;
        default:  // 32: B, G, R and an unused byte that is not alpha
          dst[0] = src[x * 4 + 2];
          dst[1] = src[x * 4 + 1];
          dst[2] = src[x * 4];
          break;
      }
      dst[3] = 255;
    }
  }
}

}  // namespace varnelo::imaging::detail
