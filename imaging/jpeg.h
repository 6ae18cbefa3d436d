#pragma once
// JPEG files through the IJG libjpeg API (libjpeg-turbo), decoded from memory.

#include <cstdint>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/decode_result.h"

namespace varnelo::imaging {

// Decodes a baseline or progressive Huffman-coded JPEG into an opaque 24-bit bitmap, with
// libjpeg's default settings (accurate integer IDCT, smooth upsampling). Greyscale files
// come out as grey RGB. Fails for anything libjpeg reports as an error (12-bit precision,
// CMYK/YCCK colour, corrupt markers …), for arithmetic-coded files (refused after the
// header is read, although the library could decode them), and with TooLarge for images
// beyond the picture limits, for progressive files whose scans exceed the work limit (more
// than 500 scans, or scans that together cover the picture's 8 × 8 blocks more than 32
// times), and when libjpeg's memory (a progressive file keeps every coefficient) and the
// decoded pixels together would exceed the decoding budget.
//
// libjpeg's warnings do not fail the picture. In particular a truncated file decodes:
// libjpeg supplies an end-of-image marker where the data stops, so the part that was never
// received shows as flat grey (baseline) or with coarser detail (progressive), at the
// file's full size. This matches what the IJG library gives with only its fatal-error
// handler replaced, and a partly received picture is more use to the user than none. The
// declared size is believed only as far as the data could fill it: data with fewer bits
// than the picture has 8 × 8 blocks (each block of a scan takes at least one bit) fails as
// Truncated before anything is decoded.
// `decode_budget` is the memory the decoded pixels and the decoder's own work may take
// (see picture_budget.h); a picture that needs more fails with TooLarge.
Decoded<Bitmap> DecodeJpeg(std::span<const std::uint8_t> data,
                           std::int64_t decode_budget = kDecodeBudgetBytes) noexcept;

}  // namespace varnelo::imaging
