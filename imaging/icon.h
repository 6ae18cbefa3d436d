#pragma once
// Icon (.ico) and cursor (.cur) files: a directory of images, each a device-independent
// bitmap of twice the image height holding the colour image and then a 1-bit mask.

#include <cstdint>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging {

// Decodes the one directory entry the picture box shows: the first entry whose width byte
// is 32 and whose colour-count byte is greater than 15, otherwise the last entry. The
// entry must be an uncompressed BITMAPINFOHEADER bitmap of 1, 4, 8, 24 or 32 bits (a
// PNG-compressed entry is Unsupported). The result is bitmap width × half the bitmap
// height; pixels whose mask bit is set get alpha 0, all others alpha 255 (the alpha byte
// of 32-bit entries is ignored: the mask alone decides). Handles type 1 (icon) and type 2
// (cursor) directories alike; the hot spot of a cursor plays no part in drawing.
// `decode_budget` is the memory the decoded pixels and the decoder's own work may take
// (see picture_budget.h); a picture that needs more fails with TooLarge.
Decoded<Bitmap> DecodeIcon(std::span<const std::uint8_t> data,
                           std::int64_t decode_budget = kDecodeBudgetBytes) noexcept;

}  // namespace varnelo::imaging
