#pragma once
// Windows bitmap files: a 14-byte file header and a 40-byte BITMAPINFOHEADER, no
// compression, 1, 4, 8, 24 or 32 bits per pixel. Other header versions, compressions and
// depths are not pictures for the picture box.

#include <cstdint>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging {

// Decodes a "BM" file into an opaque bitmap. Pixel rows start at the file header's
// pixel-data offset; bottom-up and top-down (negative height) files both come out upright.
// Paletted files use a colour table of biClrUsed entries, or 2^bits when that is 0, of
// which the first 256 count; indices beyond the table draw black. The 32-bit format's
// fourth byte is ignored. Pixel data cut short by the end of the file fails the picture.
// `decode_budget` is the memory the decoded pixels and the decoder's own work may take
// (see picture_budget.h); a picture that needs more fails with TooLarge.
Decoded<Bitmap> DecodeBmp(std::span<const std::uint8_t> data,
                          std::int64_t decode_budget = kDecodeBudgetBytes) noexcept;

}  // namespace varnelo::imaging
