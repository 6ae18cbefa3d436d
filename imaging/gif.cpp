#include "imaging/gif.h"

#include "imaging/byte_reader.h"
#include "imaging/gif_blocks.h"

namespace varnelo::imaging {
namespace {

Decoded<GifPicture> Decode(std::span<const std::uint8_t> data, std::int64_t decode_budget) {
  auto screen = detail::ReadGifScreen(data);
  if (!screen) return screen.error();

  // Every step moves forward, so the walk ends within the data.
  std::size_t pos = screen->first_block;
  detail::GraphicControl ignored;
  while (pos < data.size() && data[pos] == detail::kGifExtension) {
    pos = detail::ReadExtension(data, pos, ignored, nullptr);
  }
  if (pos >= data.size()) return DecodeError::Truncated;
  if (data[pos] != detail::kGifImage) return DecodeError::NoImage;

  std::size_t resume = 0;
  auto image = detail::ReadImageHeader(data, pos, *screen, resume);
  if (!image) return image.error();

  GifPicture picture;
  picture.screen_width = screen->width;
  picture.screen_height = screen->height;
  // The image data's sub-blocks say where it ends without decoding it.
  picture.animated = data.size() - detail::SkipSubBlocks(data, image->data_pos) > 1;
  if (picture.animated) {
    // Played on a canvas of the logical screen; the first image is not shown by itself.
    if (!FitsCanvasLimits(screen->width, screen->height, decode_budget))
      return DecodeError::TooLarge;
    return picture;
  }

  if (!FitsPictureLimits(image->width, image->height, decode_budget)) return DecodeError::TooLarge;
  Bitmap& out = picture.first_image;
  out.width = image->width;
  out.height = image->height;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const detail::GifPalette& palette = image->palette;
  auto store_row = [&](int y, const std::vector<std::uint8_t>& row) {
    std::uint8_t* dst = out.pixel(0, y);
    for (std::uint8_t index : row) {
      dst[0] = palette[index][0];
      dst[1] = palette[index][1];
      dst[2] = palette[index][2];
      dst[3] = 255;
      dst += 4;
    }
  };
  detail::DecodeImageRows(data, *image, image->height, store_row);
  if (out.empty()) return DecodeError::NoImage;
  return picture;
}

}  // namespace

Decoded<GifPicture> DecodeGif(std::span<const std::uint8_t> data,
                              std::int64_t decode_budget) noexcept {
  return detail::CatchAllocationFailure<Decoded<GifPicture>>(
      [&] { return Decode(data, decode_budget); });
}

}  // namespace varnelo::imaging
