#include "tools/picdecode/image_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <vector>

namespace varnelo::picdecode {
namespace {

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(4 + data.size()));
  PutBe32(out, static_cast<std::uint32_t>(crc));
}

// Interleaved RGB or RGBA samples, row after row.
std::vector<std::uint8_t> Samples(const imaging::Bitmap& bitmap, bool with_alpha,
                                  bool png_filters) {
  const int channels = with_alpha ? 4 : 3;
  std::vector<std::uint8_t> out;
  out.reserve((static_cast<std::size_t>(bitmap.width) * channels + 1) * bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) {
    if (png_filters) out.push_back(0);  // filter type None
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint8_t* p = bitmap.pixel(x, y);
      out.insert(out.end(), p, p + channels);
    }
  }
  return out;
}

bool EncodePng(const imaging::Bitmap& bitmap, bool with_alpha, std::vector<std::uint8_t>& out) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(bitmap.width));
  PutBe32(header, static_cast<std::uint32_t>(bitmap.height));
  header.insert(header.end(), {8, static_cast<std::uint8_t>(with_alpha ? 6 : 2), 0, 0, 0});
  PutChunk(out, "IHDR", header);

  const std::vector<std::uint8_t> raw = Samples(bitmap, with_alpha, true);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return false;
  }
  packed.resize(size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return true;
}

std::vector<std::uint8_t> EncodePam(const imaging::Bitmap& bitmap, bool with_alpha) {
  const std::string header = "P7\nWIDTH " + std::to_string(bitmap.width) + "\nHEIGHT " +
                             std::to_string(bitmap.height) + "\nDEPTH " + (with_alpha ? "4" : "3") +
                             "\nMAXVAL 255\nTUPLTYPE " + (with_alpha ? "RGB_ALPHA" : "RGB") +
                             "\nENDHDR\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  const std::vector<std::uint8_t> samples = Samples(bitmap, with_alpha, false);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

}  // namespace

ImageFileType ImageFileTypeFor(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return ImageFileType::Unknown;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return ImageFileType::Png;
  if (extension == "pam") return ImageFileType::Pam;
  return ImageFileType::Unknown;
}

bool WriteImage(const std::string& path, ImageFileType type, const imaging::Bitmap& bitmap,
                bool with_alpha, std::string* error) {
  std::vector<std::uint8_t> bytes;
  if (type == ImageFileType::Png) {
    if (!EncodePng(bitmap, with_alpha, bytes)) {
      *error = "cannot compress the image";
      return false;
    }
  } else {
    bytes = EncodePam(bitmap, with_alpha);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace varnelo::picdecode
