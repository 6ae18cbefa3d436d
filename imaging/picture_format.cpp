#include "imaging/picture_format.h"

#include <cstring>

namespace varnelo::imaging {

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Icon: return "icon";
    case PictureFormat::Cursor: return "cursor";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Pcx: return "pcx";
    case PictureFormat::None: break;
  }
  return "none";
}

PictureFormat SniffPicture(std::span<const std::uint8_t> data) {
  if (data.size() < 6) return PictureFormat::None;
  const std::uint8_t* d = data.data();
  if (d[0] == 'B' && d[1] == 'M') return PictureFormat::Bmp;
  if (d[0] == 0xFF && d[1] == 0xD8) return PictureFormat::Jpeg;
  const unsigned word0 = d[0] | (d[1] << 8);
  const unsigned word1 = d[2] | (d[3] << 8);
  const unsigned word2 = d[4] | (d[5] << 8);
  if (word0 == 0 && word1 == 1 && word2 > 0) return PictureFormat::Icon;
  if (word0 == 0 && word1 == 2 && word2 > 0) return PictureFormat::Cursor;
  if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0) {
    return PictureFormat::Gif;
  }
  if (d[0] == 10 && d[1] <= 5 && d[2] == 1 && d[3] == 8) return PictureFormat::Pcx;
  if (d[0] == 10 && d[1] == 3 && d[2] == 1 && d[3] == 1) return PictureFormat::Pcx;
  return PictureFormat::None;
}

}  // namespace varnelo::imaging
