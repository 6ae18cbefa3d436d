#include "imaging/picture.h"

#include <utility>

#include "imaging/bmp.h"
#include "imaging/gif.h"
#include "imaging/icon.h"
#include "imaging/jpeg.h"
#include "imaging/pcx.h"

namespace varnelo::imaging {
namespace {

std::optional<Picture> StillPicture(PictureFormat format, Decoded<Bitmap> decoded) {
  if (!decoded) return std::nullopt;
  Picture picture;
  picture.format = format;
  picture.width = decoded->width;
  picture.height = decoded->height;
  picture.image = std::move(decoded).value();
  return picture;
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> data) noexcept {
  // The file stays in memory beside its picture, so its bytes count too.
  const std::int64_t budget = DecodeBudgetBeside(static_cast<std::int64_t>(data.size()));
  if (budget < 0) return std::nullopt;
  const PictureFormat format = SniffPicture(data);
  switch (format) {
    case PictureFormat::Bmp: return StillPicture(format, DecodeBmp(data, budget));
    case PictureFormat::Jpeg: return StillPicture(format, DecodeJpeg(data, budget));
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return StillPicture(format, DecodeIcon(data, budget));
    case PictureFormat::Pcx: return StillPicture(format, DecodePcx(data, budget));
    case PictureFormat::Gif: {
      auto gif = DecodeGif(data, budget);
      if (!gif) return std::nullopt;
      Picture picture;
      picture.format = format;
      picture.width = gif->screen_width;
      picture.height = gif->screen_height;
      picture.animated = gif->animated;
      if (!picture.animated) picture.image = std::move(gif->first_image);
      return picture;
    }
    case PictureFormat::None: break;
  }
  return std::nullopt;
}

}  // namespace varnelo::imaging
