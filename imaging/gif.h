#pragma once
// GIF files as the picture box first sees them: the logical screen and the first image,
// and whether more than that image follows (an animation, played by GifAnimation).

#include <cstdint>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging {

struct GifPicture {
  int screen_width = 0;  // logical screen: the picture's display size
  int screen_height = 0;
  // The first image at its own size, opaque: pixels of the transparent index show their
  // palette colour. Its position on the logical screen plays no part in showing it. Empty
  // when animated: an animation shows its canvas instead, so the image is not decoded.
  Bitmap first_image;
  // More than one byte (the trailer) follows the first image's data.
  bool animated = false;
};

// Reads the header (at least 14 bytes, "GIF87a" or "GIF89a"), the logical screen and the
// global colour table, walks the blocks up to the first image (skipping extensions of any
// label) and decodes that image with LZW, using its local table or else the global one
// (indices a table does not cover are black; pixels a short code stream does not reach
// are index 0). Fails when no image comes before the trailer or the end, when the LZW
// minimum code size is outside 2..8, when the logical screen or the first image exceeds
// the picture limits, when an animation's logical screen exceeds the canvas limits, and
// for a single-frame file whose only image has no pixels.
// `decode_budget` is the memory the decoded pixels and the decoder's own work may take
// (see picture_budget.h); a picture that needs more fails with TooLarge.
Decoded<GifPicture> DecodeGif(std::span<const std::uint8_t> data,
                              std::int64_t decode_budget = kDecodeBudgetBytes) noexcept;

}  // namespace varnelo::imaging
