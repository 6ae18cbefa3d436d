#pragma once
// The picture box's whole decoding step: recognise the data, decode it, and for a GIF
// decide between a still picture and an animation.

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/bitmap.h"
#include "imaging/picture_format.h"

namespace varnelo::imaging {

struct Picture {
  PictureFormat format = PictureFormat::None;
  // Display size, which DisplayMode scales and centres: the image size, the chosen icon
  // entry's bitmap width × half its bitmap height, or a GIF's logical screen (which may be
  // 0 wide or high: then nothing shows).
  int width = 0;
  int height = 0;
  // What to draw at (0, 0) of the display rectangle, scaled by the same factors as the
  // display size. For a GIF this is the first image at its own size, opaque, and may be
  // smaller or larger than the logical screen (the display rectangle clips it); for icons
  // and cursors alpha 0 marks the pixels that show the background. Empty when animated.
  Bitmap image;
  // A GIF with more than one byte after its first image: create a GifAnimation from the
  // same bytes and draw its canvas instead of `image`.
  bool animated = false;
};

// Recognises the data with SniffPicture and decodes it with the matching decoder
// (DecodeBmp, DecodeJpeg, DecodeIcon, DecodeGif, DecodePcx), within the decoding budget
// that the data's own size leaves (DecodeBudgetBeside). Nothing when the data is no
// picture, fails to decode or leaves too little room; never throws, prints or keeps state.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> data) noexcept;

}  // namespace varnelo::imaging
