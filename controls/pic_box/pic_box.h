#pragma once
// PicBox: shows one picture given as image-file bytes; also a container.

#include "controls/control.h"
#include "imaging/display_rect.h"
#include "imaging/shared_bytes.h"

namespace varnelo {

struct PicBoxSettings : SettingsOf<PicBoxSettings> {
  BorderStyle border = BorderStyle::kNone;
  Colour back_color = Colour::Default();
  ByteSet image;  // the template's picture; the box takes it over when it is built
  imaging::DisplayMode display_mode = imaging::DisplayMode::kOwnSize;
  bool play_animation = true;
};

extern const KindDescriptor kPicBoxKind;

class PicBox : public KindControl<PicBoxSettings> {
 public:
  PicBox(const ControlTemplate& t, int template_index, WindowModel& window);
  static const KindDescriptor& Descriptor() { return kPicBoxKind; }

  // The bytes last assigned, decodable or not.
  const ByteSet& image() const { return *image_; }
  // The same bytes, for an animation that plays them without a copy of its own.
  const imaging::SharedBytes& shared_image() const { return image_; }
  // Keeps the bytes (moved in, not copied: a lookup's reply may be tens of MiB); the view
  // decodes and shows them before this returns.
  void SetImage(ByteSet bytes);

  // The most memory the picture shown may hold at once, its file's bytes included, as
  // the view that shows it reckons it (the file alone while no view shows it).
  std::int64_t held_bytes() const { return held_bytes_; }
  void SetHeldBytes(std::int64_t bytes) { held_bytes_ = bytes; }

 private:
  imaging::SharedBytes image_;  // never null
  std::int64_t held_bytes_ = 0;
};

}  // namespace varnelo
