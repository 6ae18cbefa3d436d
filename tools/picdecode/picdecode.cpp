// picdecode: decodes a file exactly as the picture box does and writes what the box would
// draw, to check the decoders against other tools by eye or by diff.
//
//   picdecode [--frame N] INPUT OUTPUT.png|OUTPUT.pam
//
// Still pictures are written as decoded (a GIF's first image at its own size; icons and
// cursors with alpha 0 where the mask lets the background through). For an animated GIF the
// canvas after N playback cycles is written (N = 1 by default: the first frame on white).
// Exit status: 0 written, 2 the data is not a picture, 1 usage or file errors.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/bmp.h"
#include "imaging/gif.h"
#include "imaging/gif_animation.h"
#include "imaging/icon.h"
#include "imaging/jpeg.h"
#include "imaging/pcx.h"
#include "imaging/picture.h"
#include "tools/picdecode/image_writer.h"

namespace {

using varnelo::imaging::Bitmap;
using varnelo::imaging::DecodeBmp;
using varnelo::imaging::DecodeErrorName;
using varnelo::imaging::DecodeGif;
using varnelo::imaging::DecodeIcon;
using varnelo::imaging::DecodeJpeg;
using varnelo::imaging::DecodePcx;
using varnelo::imaging::DecodePicture;
using varnelo::imaging::GifAnimation;
using varnelo::imaging::Picture;
using varnelo::imaging::PictureFormat;
using varnelo::imaging::PictureFormatName;
using varnelo::imaging::SniffPicture;
namespace picdecode = varnelo::picdecode;

constexpr int kExitWritten = 0;
constexpr int kExitFailure = 1;
constexpr int kExitNoPicture = 2;
// Far more cycles than anyone steps through by hand, yet a bound on a mistyped number.
constexpr long kMaxCycles = 1000000;

int Usage(const std::string& problem) {
  std::cerr << "picdecode: " << problem << "\n"
            << "usage: picdecode [--frame N] INPUT OUTPUT.png|OUTPUT.pam\n";
  return kExitFailure;
}

// Why a recognised file failed, from its own decoder.
const char* FailureReason(PictureFormat format, const std::vector<std::uint8_t>& data) {
  auto name = [](const auto& decoded) {
    return decoded ? "decoded" : DecodeErrorName(decoded.error());
  };
  switch (format) {
    case PictureFormat::Bmp: return name(DecodeBmp(data));
    case PictureFormat::Jpeg: return name(DecodeJpeg(data));
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return name(DecodeIcon(data));
    case PictureFormat::Gif: return name(DecodeGif(data));
    case PictureFormat::Pcx: return name(DecodePcx(data));
    case PictureFormat::None: break;
  }
  return "not recognised";
}

}  // namespace

int main(int argc, char** argv) {
  long cycles = 1;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frame") {
      if (++i >= argc) return Usage("--frame needs a number");
      char* end = nullptr;
      cycles = std::strtol(argv[i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0' || cycles < 1 || cycles > kMaxCycles) {
        return Usage("--frame takes a whole number from 1 to " + std::to_string(kMaxCycles));
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) return Usage("expected an input and an output file");
  const std::string& input = paths[0];
  const std::string& output = paths[1];
  const picdecode::ImageFileType type = picdecode::ImageFileTypeFor(output);
  if (type == picdecode::ImageFileType::Unknown) {
    return Usage("the output must end in .png or .pam");
  }

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "picdecode: cannot read " << input << "\n";
    return kExitFailure;
  }
  std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  if (in.bad()) {
    std::cerr << "picdecode: cannot read " << input << "\n";
    return kExitFailure;
  }

  const std::optional<Picture> picture = DecodePicture(data);
  if (!picture) {
    const PictureFormat format = SniffPicture(data);
    std::cerr << "picdecode: " << input << ": not a picture (" << PictureFormatName(format) << ": "
              << FailureReason(format, data) << ")\n";
    return kExitNoPicture;
  }

  Bitmap canvas;
  const Bitmap* image = &picture->image;
  if (picture->animated) {
    auto animation = GifAnimation::Create(data);
    if (!animation) {  // DecodePicture accepted the same header, so this is memory
      std::cerr << "picdecode: " << input << ": " << DecodeErrorName(animation.error()) << "\n";
      return kExitFailure;
    }
    for (long i = 0; i < cycles; ++i) animation->Advance();
    canvas = animation->canvas();
    image = &canvas;
  }
  if (image->empty()) {
    std::cerr << "picdecode: " << input << ": the picture has no pixels to write\n";
    return kExitFailure;
  }
  const bool with_alpha =
      picture->format == PictureFormat::Icon || picture->format == PictureFormat::Cursor;
  std::string error;
  if (!picdecode::WriteImage(output, type, *image, with_alpha, &error)) {
    std::cerr << "picdecode: " << error << "\n";
    return kExitFailure;
  }
  return kExitWritten;
}
