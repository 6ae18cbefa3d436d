#pragma once
// GroupBox: a framed group with a caption; its controls are its children.

#include "controls/titled_kind.h"

namespace varnelo {

struct GroupBoxSettings : SettingsOf<GroupBoxSettings> {
  Text title;
  HorizontalAlign alignment = HorizontalAlign::kLeft;  // of the caption
  Colour text_color = Colour::Rgb(0, 0, 0);
  Colour back_color = Colour::Default();
  OptionalFont font;
};

extern const KindDescriptor kGroupBoxKind;

class GroupBox : public TitledKind<GroupBoxSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kGroupBoxKind; }
};

}  // namespace varnelo
