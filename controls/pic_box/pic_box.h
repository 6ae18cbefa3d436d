#pragma once
// PicBox: shows one picture given as image-file bytes; also a container.

#include "controls/control.h"
#include "imaging/display_rect.h"

namespace varnelo {

struct PicBoxSettings : SettingsOf<PicBoxSettings> {
  BorderStyle border = BorderStyle::kNone;
  Colour back_color = Colour::Default();
  ByteSet image;
  imaging::DisplayMode display_mode = imaging::DisplayMode::kOwnSize;
  bool play_animation = true;
};

extern const KindDescriptor kPicBoxKind;

class PicBox : public KindControl<PicBoxSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kPicBoxKind; }

  // The bytes last assigned, decodable or not.
  const ByteSet& image() const { return settings_.image; }
  // Stores a copy of the bytes; the view decodes and shows them before this returns.
  void SetImage(ByteSet bytes);
};

}  // namespace varnelo
