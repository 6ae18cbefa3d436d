#pragma once
// Label: static text, drawn by the program.

#include "controls/titled_kind.h"

namespace varnelo {

struct LabelSettings : SettingsOf<LabelSettings> {
  Text title;
  int effect = 0;  // only the plain effect exists
  BorderStyle border = BorderStyle::kNone;
  Colour text_color = Colour::Rgb(0, 0, 0);
  Colour back_color = Colour::Default();
  OptionalFont font;
  HorizontalAlign alignment = HorizontalAlign::kLeft;
  bool word_wrap = false;
  VerticalAlign vertical_alignment = VerticalAlign::kCentre;
};

extern const KindDescriptor kLabelKind;

class Label : public TitledKind<LabelSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kLabelKind; }
};

}  // namespace varnelo
