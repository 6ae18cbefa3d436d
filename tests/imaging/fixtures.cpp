#include "tests/imaging/fixtures.h"

#include <cstring>
#include <map>
#include <utility>

namespace varnelo::imaging::fixture {

void PutU8(Bytes& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value)); }
void PutU16(Bytes& out, unsigned value) {
  PutU8(out, value & 0xFF);
  PutU8(out, (value >> 8) & 0xFF);
}
void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Rgb PixelAt(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.pixel(x, y);
  return {p[0], p[1], p[2]};
}
int AlphaAt(const Bitmap& bitmap, int x, int y) { return bitmap.pixel(x, y)[3]; }

Bytes DibHeader(std::int32_t width, std::int32_t height, int bit_count, std::uint32_t compression,
                std::uint32_t colours_used, std::uint32_t header_size) {
  Bytes out;
  PutU32(out, header_size);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(bit_count));
  PutU32(out, compression);
  PutU32(out, 0);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, colours_used);
  PutU32(out, 0);
  out.resize(header_size > 40 ? header_size : 40, 0);
  return out;
}

Bytes DibPalette(const std::vector<Rgb>& colours) {
  Bytes out;
  for (const Rgb& c : colours) {
    PutU8(out, c.b);
    PutU8(out, c.g);
    PutU8(out, c.r);
    PutU8(out, 0);
  }
  return out;
}

Bytes DibRows(const std::vector<std::vector<std::uint32_t>>& rows, int bit_count, bool top_down,
              std::uint8_t fourth_byte) {
  Bytes out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[top_down ? r : rows.size() - 1 - r];
    Bytes packed;
    if (bit_count <= 8) {
      packed.assign((row.size() * bit_count + 7) / 8, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * bit_count;
        packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bit_count - bit % 8));
      }
    } else {
      for (std::uint32_t v : row) {
        PutU8(packed, v & 0xFF);
        PutU8(packed, (v >> 8) & 0xFF);
        PutU8(packed, (v >> 16) & 0xFF);
        if (bit_count == 32) PutU8(packed, fourth_byte);
      }
    }
    packed.resize((packed.size() + 3) / 4 * 4, 0);
    Append(out, packed);
  }
  return out;
}

Bytes Bmp(const Bytes& info_header, const Bytes& palette, const Bytes& pixels, int gap) {
  Bytes out = {'B', 'M'};
  const std::uint32_t offset =
      static_cast<std::uint32_t>(14 + info_header.size() + palette.size() + gap);
  PutU32(out, static_cast<std::uint32_t>(offset + pixels.size()));
  PutU32(out, 0);
  PutU32(out, offset);
  Append(out, info_header);
  Append(out, palette);
  out.resize(out.size() + gap, 0);
  Append(out, pixels);
  return out;
}

Bytes IconFile(const std::vector<IconEntry>& entries, int type) {
  Bytes out;
  PutU16(out, 0);
  PutU16(out, static_cast<unsigned>(type));
  PutU16(out, static_cast<unsigned>(entries.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    PutU8(out, e.width_byte);
    PutU8(out, e.width_byte);
    PutU8(out, e.colour_count);
    PutU8(out, 0);
    PutU16(out, 1);
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(e.image.size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(e.image.size());
  }
  for (const IconEntry& e : entries) Append(out, e.image);
  return out;
}

Bytes IconImage(int width, int height, int bit_count, const std::vector<Rgb>& palette,
                const std::vector<std::vector<std::uint32_t>>& colour_rows,
                const std::vector<std::vector<std::uint32_t>>& mask_rows) {
  Bytes out =
      DibHeader(width, height * 2, bit_count, 0, static_cast<std::uint32_t>(palette.size()));
  Append(out, DibPalette(palette));
  Append(out, DibRows(colour_rows, bit_count));
  Append(out, DibRows(mask_rows, 1));
  return out;
}

namespace {

class BitWriter {
 public:
  void Write(int code, int size) {
    buffer_ |= static_cast<std::uint32_t>(code) << bits_;
    bits_ += size;
    while (bits_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
      buffer_ >>= 8;
      bits_ -= 8;
    }
  }
  Bytes Finish() {
    if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
    return std::move(out_);
  }

 private:
  Bytes out_;
  std::uint32_t buffer_ = 0;
  int bits_ = 0;
};

}  // namespace

Bytes LzwEncode(const std::vector<std::uint8_t>& indices, int min_code_size, bool defer_clear) {
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  BitWriter writer;
  // The code width follows the decoder's table, which lags one entry behind ours: it adds
  // an entry for every code after the first one since the last clear.
  int size = min_code_size + 1;
  int decoder_next = end + 1;
  bool first_since_clear = true;
  auto emit = [&](int code) {
    writer.Write(code, size);
    if (!first_since_clear && decoder_next < 4096) {
      ++decoder_next;
      if (decoder_next == (1 << size) && size < 12) ++size;
    }
    first_since_clear = false;
  };
  auto emit_clear = [&] {
    writer.Write(clear, size);
    size = min_code_size + 1;
    decoder_next = end + 1;
    first_since_clear = true;
  };

  std::map<std::pair<int, int>, int> table;
  int next = end + 1;
  emit_clear();
  int current = -1;
  for (std::uint8_t k : indices) {
    if (current < 0) {
      current = k;
      continue;
    }
    const auto found = table.find({current, k});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    emit(current);
    if (next < 4096) {
      table[{current, k}] = next++;
    } else if (!defer_clear) {
      emit_clear();
      table.clear();
      next = end + 1;
    }
    current = k;
  }
  if (current >= 0) emit(current);
  writer.Write(end, size);
  return writer.Finish();
}

Bytes SubBlocks(const Bytes& data, std::size_t block) {
  Bytes out;
  for (std::size_t at = 0; at < data.size(); at += block) {
    const std::size_t n = std::min(block, data.size() - at);
    PutU8(out, static_cast<unsigned>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  PutU8(out, 0);
  return out;
}

namespace {

unsigned TableBits(std::size_t entries) {
  unsigned bits = 0;
  while ((std::size_t{2} << bits) < entries) ++bits;
  return bits;
}

void PutTable(Bytes& out, const std::vector<Rgb>& table) {
  const std::size_t size = std::size_t{2} << TableBits(table.size());
  for (std::size_t i = 0; i < size; ++i) {
    const Rgb c = i < table.size() ? table[i] : Rgb{};
    PutU8(out, c.r);
    PutU8(out, c.g);
    PutU8(out, c.b);
  }
}

}  // namespace

GifWriter::GifWriter(int width, int height, const std::vector<Rgb>& global_table,
                     const char* signature) {
  bytes_.assign(signature, signature + 6);
  PutU16(bytes_, static_cast<unsigned>(width));
  PutU16(bytes_, static_cast<unsigned>(height));
  PutU8(bytes_, global_table.empty() ? 0 : 0x80 | TableBits(global_table.size()));
  PutU8(bytes_, 0);
  PutU8(bytes_, 0);
  if (!global_table.empty()) PutTable(bytes_, global_table);
}

GifWriter& GifWriter::Control(int disposal, bool transparent, int delay, int transparent_index) {
  Append(bytes_, {0x21, 0xF9, 4});
  PutU8(bytes_, static_cast<unsigned>((disposal << 2) | (transparent ? 1 : 0)));
  PutU16(bytes_, static_cast<unsigned>(delay));
  PutU8(bytes_, static_cast<unsigned>(transparent_index));
  PutU8(bytes_, 0);
  return *this;
}

GifWriter& GifWriter::Comment(const std::string& text) {
  Append(bytes_, {0x21, 0xFE});
  Append(bytes_, SubBlocks(Bytes(text.begin(), text.end())));
  return *this;
}

GifWriter& GifWriter::Loop(int count) {
  Append(bytes_, {0x21, 0xFF, 11});
  const char* id = "NETSCAPE2.0";
  bytes_.insert(bytes_.end(), id, id + 11);
  Append(bytes_, {3, 1});
  PutU16(bytes_, static_cast<unsigned>(count));
  PutU8(bytes_, 0);
  return *this;
}

GifWriter& GifWriter::Image(const GifImage& image) {
  PutU8(bytes_, 0x2C);
  PutU16(bytes_, static_cast<unsigned>(image.left));
  PutU16(bytes_, static_cast<unsigned>(image.top));
  PutU16(bytes_, static_cast<unsigned>(image.width));
  PutU16(bytes_, static_cast<unsigned>(image.height));
  unsigned packed = image.interlaced ? 0x40 : 0;
  if (!image.local_table.empty()) packed |= 0x80 | TableBits(image.local_table.size());
  PutU8(bytes_, packed);
  if (!image.local_table.empty()) PutTable(bytes_, image.local_table);
  std::vector<std::uint8_t> stored = image.indices;
  if (image.interlaced) {
    stored.clear();
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = starts[pass]; y < image.height; y += steps[pass]) {
        const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        stored.insert(stored.end(), row, row + image.width);
      }
    }
  }
  PutU8(bytes_, static_cast<unsigned>(image.min_code_size));
  Append(bytes_, SubBlocks(LzwEncode(stored, image.min_code_size)));
  return *this;
}

GifWriter& GifWriter::Raw(const Bytes& bytes) {
  Append(bytes_, bytes);
  return *this;
}

GifWriter& GifWriter::Trailer() {
  PutU8(bytes_, 0x3B);
  return *this;
}

Bytes PcxFile(std::uint8_t version, std::uint8_t bits, int width, int height, int planes,
              int bytes_per_line, const Bytes& body) {
  Bytes out = {10, version, 1, bits};
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, static_cast<unsigned>(width - 1));
  PutU16(out, static_cast<unsigned>(height - 1));
  PutU16(out, 72);
  PutU16(out, 72);
  out.resize(65, 0);
  PutU8(out, static_cast<unsigned>(planes));
  PutU16(out, static_cast<unsigned>(bytes_per_line));
  PutU16(out, 1);
  out.resize(128, 0);
  Append(out, body);
  return out;
}

Bytes PcxRunLength(const Bytes& raw) {
  Bytes out;
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t run = 1;
    while (i + run < raw.size() && raw[i + run] == raw[i] && run < 63) ++run;
    if (run > 1 || (raw[i] & 0xC0) == 0xC0) {
      PutU8(out, 0xC0 | static_cast<unsigned>(run));
    }
    PutU8(out, raw[i]);
    i += run;
  }
  return out;
}

Bytes PcxPalette(const std::vector<Rgb>& colours) {
  Bytes out = {0x0C};
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb c = i < colours.size() ? colours[i] : Rgb{};
    PutU8(out, c.r);
    PutU8(out, c.g);
    PutU8(out, c.b);
  }
  return out;
}

}  // namespace varnelo::imaging::fixture
