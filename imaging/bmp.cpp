#include "imaging/bmp.h"

#include <cstdlib>

#include "imaging/byte_reader.h"
#include "imaging/dib.h"

namespace varnelo::imaging {
namespace {

using detail::ByteReader;

// BITMAPFILEHEADER, 14 bytes, little-endian:
//   0 bfType "BM"   2 bfSize u32 (ignored)   6 two reserved u16   10 bfOffBits u32
// followed by the BITMAPINFOHEADER at 14 and the colour table at 54.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kHeadersSize = kFileHeaderSize + detail::kDibHeaderSize;

Decoded<Bitmap> Decode(std::span<const std::uint8_t> data, std::int64_t decode_budget) {
  const ByteReader in(data);
  if (!in.Has(0, kFileHeaderSize)) return DecodeError::Truncated;
  if (in.U8(0) != 'B' || in.U8(1) != 'M') return DecodeError::Unsupported;
  const std::uint64_t pixel_offset = in.U32(10);

  auto header = detail::ReadDibHeader(in, kFileHeaderSize);
  if (!header) return header.error();
  const std::int64_t width = header->width;
  const std::int64_t height = std::llabs(static_cast<std::int64_t>(header->height));
  if (width <= 0 || height <= 0) return DecodeError::Malformed;
  if (!FitsPictureLimits(width, height, decode_budget)) return DecodeError::TooLarge;

  detail::DibPalette palette{};
  if (header->bit_count <= 8) {
    auto read = detail::ReadDibPalette(in, kHeadersSize, *header);
    if (!read) return read.error();
    palette = *read;
  }
  // The offset may leave a gap after the colour table, and 24/32-bit files may carry an
  // unused table before their pixels: only the offset says where rows begin.
  if (pixel_offset < kHeadersSize) return DecodeError::Malformed;
  const std::uint64_t stride = detail::DibRowStride(width, header->bit_count);
  if (!in.Has(pixel_offset, stride * static_cast<std::uint64_t>(height))) {
    return DecodeError::Truncated;
  }

  Bitmap out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<std::size_t>(width * height * 4));
  detail::DecodeDibRows(in, pixel_offset, out.width, out.height, header->height > 0,
                        header->bit_count, palette, out);
  return out;
}

}  // namespace

Decoded<Bitmap> DecodeBmp(std::span<const std::uint8_t> data, std::int64_t decode_budget) noexcept {
  return detail::CatchAllocationFailure<Decoded<Bitmap>>(
      [&] { return Decode(data, decode_budget); });
}

}  // namespace varnelo::imaging
