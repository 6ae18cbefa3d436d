#pragma once
// ZSoft PCX files of the two kinds the picture box recognises: 8 bits per pixel with the
// 256-colour palette at the end of the file, and version 3 with 1 bit per pixel.

#include <cstdint>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging {

// Decodes a run-length encoded PCX file with one colour plane into an opaque bitmap of
// (xmax − xmin + 1) × (ymax − ymin + 1) pixels. 8-bit files (header bytes 10, version ≤ 5,
// 1, 8) take their colours from the 256-entry table after the 0x0C byte that starts the
// last 769 bytes; 1-bit version 3 files (10, 3, 1, 1) are black (0) and white (1). Runs may
// cross scan lines. Fails for several planes (24-bit files), a missing 0x0C table, a
// bytes-per-line value too small for the width, pictures beyond the picture limits, and
// data that ends before the last row; data too short to fill the declared rows even with
// the longest runs fails before any pixel memory is reserved, and memory for the rows is
// committed only as they are decoded.
// `decode_budget` is the memory the decoded pixels and the decoder's own work may take
// (see picture_budget.h); a picture that needs more fails with TooLarge.
Decoded<Bitmap> DecodePcx(std::span<const std::uint8_t> data,
                          std::int64_t decode_budget = kDecodeBudgetBytes) noexcept;

}  // namespace varnelo::imaging
