#pragma once
// Recognising picture data by its first bytes, as the picture box does before decoding.

#include <cstdint>
#include <span>

namespace varnelo::imaging {

enum class PictureFormat { None, Bmp, Jpeg, Icon, Cursor, Gif, Pcx };

// Printable name of a format ("none", "bmp", "jpeg", "icon", "cursor", "gif", "pcx").
const char* PictureFormatName(PictureFormat format);

// Tests, in this order, with fewer than 6 bytes never a picture:
//   "BM" → Bmp;  0xFF 0xD8 → Jpeg;
//   little-endian 16-bit words 0, 1, n with n > 0 → Icon;  0, 2, n with n > 0 → Cursor;
//   "GIF87a" or "GIF89a" → Gif;
//   bytes 10, v ≤ 5, 1, 8 (8 bits per pixel, run-length) → Pcx;
//   bytes 10, 3, 1, 1 (version 3, 1 bit per pixel) → Pcx;
//   anything else, PNG included → None.
PictureFormat SniffPicture(std::span<const std::uint8_t> data);

}  // namespace varnelo::imaging
