#include "tests/imaging/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace varnelo::imaging::fixture {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::optional<PngImage> Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::optional<PngImage> ReadPng(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, "cannot open " + path);
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 8 || !std::equal(kSignature, kSignature + 8, data.begin())) {
    return Fail(error, "not a PNG");
  }
  std::uint32_t width = 0, height = 0;
  int colour_type = -1;
  std::vector<std::uint8_t> compressed;
  for (std::size_t pos = 8; pos + 12 <= data.size();) {
    const std::uint32_t length = Be32(&data[pos]);
    if (length > data.size() - pos - 12) return Fail(error, "chunk past end");
    const std::string type(data.begin() + static_cast<std::ptrdiff_t>(pos) + 4,
                           data.begin() + static_cast<std::ptrdiff_t>(pos) + 8);
    const std::uint8_t* body = &data[pos + 8];
    if (type == "IHDR" && length >= 13) {
      width = Be32(body);
      height = Be32(body + 4);
      if (body[8] != 8 || body[12] != 0) return Fail(error, "not 8-bit non-interlaced");
      colour_type = body[9];
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), body, body + length);
    } else if (type == "IEND") {
      break;
    }
    pos += 12 + length;
  }
  int channels = 0;
  switch (colour_type) {
    case 0: channels = 1; break;
    case 4: channels = 2; break;
    case 2: channels = 3; break;
    case 6: channels = 4; break;
    default: return Fail(error, "unsupported colour type");
  }
  if (width == 0 || height == 0 || width > 20000 || height > 20000) {
    return Fail(error, "bad size");
  }
  const std::size_t stride = std::size_t{width} * channels;
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_size, compressed.data(), static_cast<uLong>(compressed.size())) !=
          Z_OK ||
      raw_size != raw.size()) {
    return Fail(error, "bad image data");
  }

  std::vector<std::uint8_t> pixels(stride * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &pixels[y * stride];
    const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(channels) ? out[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = (up && i >= static_cast<std::size_t>(channels)) ? up[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: return Fail(error, "bad filter");
      }
      out[i] = static_cast<std::uint8_t>(in[i] + predicted);
    }
  }

  PngImage image;
  image.has_alpha = channels == 2 || channels == 4;
  image.bitmap.width = static_cast<int>(width);
  image.bitmap.height = static_cast<int>(height);
  image.bitmap.rgba.resize(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    const std::uint8_t* p = &pixels[i * channels];
    std::uint8_t* q = &image.bitmap.rgba[i * 4];
    const bool grey = channels <= 2;
    q[0] = p[0];
    q[1] = grey ? p[0] : p[1];
    q[2] = grey ? p[0] : p[2];
    q[3] = channels == 2 ? p[1] : channels == 4 ? p[3] : 255;
  }
  return image;
}

}  // namespace varnelo::imaging::fixture
