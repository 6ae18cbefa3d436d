// Writes the fuzzers' seed corpus into the folder named on the command line: small
// pictures of every kind the picture box reads, each variant its decoder tells apart,
// built with the test fixtures. They fit the fuzzing build's picture budget, so that the
// fuzzers start from pictures that decode all the way rather than from the shared test
// images, most of which that budget refuses as too large. Nothing binary is kept in the
// repository; the folder is made afresh at each run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/imaging/fixtures.h"
#include "tests/imaging/picture_bombs.h"

namespace {

using namespace varnelo::imaging::fixture;

constexpr int kWidth = 19;  // odd, so that rows need padding and bits do not fill bytes
constexpr int kHeight = 13;

const std::vector<Rgb> kColours = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                   {0, 0, 255},   {255, 255, 0},   {0, 255, 255}, {255, 0, 255},
                                   {128, 128, 0}, {0, 128, 128},   {128, 0, 128}, {64, 64, 64},
                                   {192, 0, 64},  {0, 64, 192},    {64, 192, 0},  {200, 200, 200}};

// Rows in a diagonal pattern: palette indices below `colours`, or 0xRRGGBB values when
// `colours` is 0.
std::vector<std::vector<std::uint32_t>> Rows(int width, int height, std::uint32_t colours) {
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint32_t>(x + 2 * y);
      rows[y].push_back(colours ? v % colours : (v * 0x0A1B2Cu) & 0xFFFFFFu);
    }
  }
  return rows;
}

std::vector<std::uint8_t> Indices(int width, int height, int colours) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint8_t>((x / 3 + y) % colours));
  }
  return out;
}

GifImage Frame(int left, int top, int width, int height, int colours = 8) {
  GifImage image;
  image.left = left;
  image.top = top;
  image.width = width;
  image.height = height;
  image.indices = Indices(width, height, colours);
  image.min_code_size = 3;
  return image;
}

std::vector<std::pair<std::string, Bytes>> Bmps() {
  const std::vector<Rgb> two(kColours.begin(), kColours.begin() + 2);
  const std::vector<Rgb> sixteen(kColours.begin(), kColours.end());
  return {
      {"bmp_1bit.bmp",
       Bmp(DibHeader(kWidth, kHeight, 1), DibPalette(two), DibRows(Rows(kWidth, kHeight, 2), 1))},
      {"bmp_4bit.bmp", Bmp(DibHeader(kWidth, kHeight, 4, 0, 16), DibPalette(sixteen),
                           DibRows(Rows(kWidth, kHeight, 16), 4))},
      {"bmp_8bit_gap.bmp", Bmp(DibHeader(kWidth, kHeight, 8, 0, 16), DibPalette(sixteen),
                               DibRows(Rows(kWidth, kHeight, 16), 8), 6)},
      {"bmp_8bit_top_down.bmp", Bmp(DibHeader(kWidth, -kHeight, 8, 0, 16), DibPalette(sixteen),
                                    DibRows(Rows(kWidth, kHeight, 16), 8, true))},
      {"bmp_24bit.bmp",
       Bmp(DibHeader(kWidth, kHeight, 24), {}, DibRows(Rows(kWidth, kHeight, 0), 24))},
      {"bmp_32bit.bmp",
       Bmp(DibHeader(kWidth, kHeight, 32), {}, DibRows(Rows(kWidth, kHeight, 0), 32, false, 0x80))},
      {"bmp_rle8.bmp",
       Bmp(DibHeader(kWidth, kHeight, 8, 1, 16), DibPalette(sixteen), {0x02, 0x01, 0x00, 0x01})},
  };
}

std::vector<std::pair<std::string, Bytes>> Icons() {
  const std::vector<Rgb> sixteen(kColours.begin(), kColours.end());
  auto mask = Rows(16, 16, 2);
  const Bytes small = IconImage(16, 16, 4, sixteen, Rows(16, 16, 16), mask);
  const Bytes large = IconImage(32, 32, 8, sixteen, Rows(32, 32, 16), Rows(32, 32, 2));
  const Bytes true_colour =
      IconImage(kWidth, kHeight, 24, {}, Rows(kWidth, kHeight, 0), Rows(kWidth, kHeight, 2));
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D};
  return {
      {"icon_4bit.ico", IconFile({{16, 16, small}})},
      {"icon_chosen_entry.ico", IconFile({{16, 16, small}, {32, 16, large}, {0, 0, true_colour}})},
      {"icon_last_entry.ico", IconFile({{16, 0, small}, {0, 0, true_colour}})},
      {"icon_png_entry.ico", IconFile({{16, 16, small}, {0, 0, png}})},
      {"cursor_1bit.cur",
       IconFile({{16, 2, IconImage(16, 16, 1, {kColours[0], kColours[1]}, Rows(16, 16, 2), mask)}},
                2)},
  };
}

std::vector<std::pair<std::string, Bytes>> Gifs() {
  const std::vector<Rgb> eight(kColours.begin(), kColours.begin() + 8);
  const std::vector<Rgb> four(kColours.begin() + 4, kColours.begin() + 8);
  GifImage interlaced = Frame(0, 0, kWidth, kHeight);
  interlaced.interlaced = true;
  GifImage local = Frame(2, 1, 8, 6, 4);
  local.local_table = four;
  local.min_code_size = 2;
  GifImage wide_codes = Frame(0, 0, kWidth, kHeight, 8);
  wide_codes.min_code_size = 8;
  return {
      {"gif_still.gif",
       GifWriter(kWidth, kHeight, eight).Image(Frame(0, 0, kWidth, kHeight)).Trailer().bytes()},
      {"gif_still_87a.gif",
       GifWriter(kWidth, kHeight, eight, "GIF87a").Image(wide_codes).Trailer().bytes()},
      {"gif_interlaced_no_table.gif",
       GifWriter(kWidth, kHeight, {}).Comment("seed").Image(interlaced).Trailer().bytes()},
      {"gif_animated_disposals.gif", GifWriter(kWidth, kHeight, eight)
                                         .Loop(1)
                                         .Control(0, false, 5, 0)
                                         .Image(Frame(0, 0, kWidth, kHeight))
                                         .Control(2, true, 0, 3)
                                         .Image(local)
                                         .Control(3, false, 2, 0)
                                         .Image(Frame(kWidth - 4, kHeight - 4, 8, 8))
                                         .Image(Frame(3, 3, 5, 5))
                                         .Trailer()
                                         .bytes()},
      {"gif_animated_zero_byte.gif", GifWriter(kWidth, kHeight, eight)
                                         .Control(1, true, 1, 0)
                                         .Image(Frame(0, 0, 4, 4))
                                         .Raw({0x00})
                                         .Image(interlaced)
                                         .Trailer()
                                         .bytes()},
      {"gif_animated_unknown_block.gif", GifWriter(kWidth, kHeight, eight)
                                             .Image(Frame(0, 0, 4, 4))
                                             .Image(Frame(1, 1, 4, 4))
                                             .Raw({0x99})
                                             .Trailer()
                                             .bytes()},
  };
}

std::vector<std::pair<std::string, Bytes>> Pcxs() {
  Bytes eight_bit_rows;
  Bytes one_bit_rows;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth + 1; ++x)
      eight_bit_rows.push_back(static_cast<std::uint8_t>(x < 8 ? y : x + y));
    for (int x = 0; x < 4; ++x)
      one_bit_rows.push_back(static_cast<std::uint8_t>(0xC3 ^ (y * 17 + x)));
  }
  Bytes eight_bit = PcxRunLength(eight_bit_rows);
  Append(eight_bit, PcxPalette(kColours));
  return {
      {"pcx_8bit.pcx", PcxFile(5, 8, kWidth, kHeight, 1, kWidth + 1, eight_bit)},
      {"pcx_1bit.pcx", PcxFile(3, 1, kWidth, kHeight, 1, 4, PcxRunLength(one_bit_rows))},
  };
}

std::vector<std::pair<std::string, Bytes>> Jpegs() {
  std::vector<std::uint8_t> grey(kWidth);
  std::vector<std::uint8_t> rgb(kWidth * 3);
  std::vector<std::uint8_t> cmyk(kWidth * 4);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 13);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 29);
  for (std::size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = static_cast<std::uint8_t>(i * 7);
  // Cut halfway through its scan data: libjpeg supplies the rest as flat grey.
  Bytes truncated = EncodeJpeg(kWidth, kHeight, 3, 90, JpegCoding::kBaseline, rgb);
  std::size_t scan = 0;
  for (std::size_t i = 0; i + 1 < truncated.size(); ++i) {
    if (truncated[i] == 0xFF && truncated[i + 1] == 0xDA) scan = i;
  }
  truncated.resize(scan + (truncated.size() - scan) / 2);
  return {
      {"jpeg_baseline.jpg", EncodeJpeg(kWidth, kHeight, 3, 90, JpegCoding::kBaseline, rgb)},
      {"jpeg_progressive.jpg", EncodeJpeg(kWidth, kHeight, 3, 50, JpegCoding::kProgressive, rgb)},
      {"jpeg_grey.jpg", EncodeJpeg(kWidth, kHeight, 1, 75, JpegCoding::kBaseline, grey)},
      {"jpeg_arithmetic.jpg", EncodeJpeg(kWidth, kHeight, 3, 75, JpegCoding::kArithmetic, rgb)},
      {"jpeg_cmyk.jpg", EncodeJpeg(kWidth, kHeight, 4, 75, JpegCoding::kBaseline, cmyk)},
      {"jpeg_truncated.jpg", truncated},
      {"jpeg_repeated_scans.jpg", ProgressiveJpegWithRepeatedScan(16, 16, 80)},
  };
}

// Every bomb but the two progressive JPEGs, which are large; jpeg_repeated_scans is their
// small kind.
std::vector<std::pair<std::string, Bytes>> Bombs() {
  std::vector<std::pair<std::string, Bytes>> out;
  for (PictureBomb bomb : AllPictureBombs()) {
    if (bomb == PictureBomb::kJpegScans || bomb == PictureBomb::kJpegWork) continue;
    out.emplace_back(std::string("bomb_") + PictureBombName(bomb), MakePictureBomb(bomb));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  int written = 0;
  for (const auto& group : {Bmps(), Icons(), Gifs(), Pcxs(), Jpegs(), Bombs()}) {
    for (const auto& [name, bytes] : group) {
      std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("wrote %d seeds to %s\n", written, folder.c_str());
  return 0;
}
