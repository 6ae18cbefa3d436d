#pragma once
// RadioBox: checking one unchecks the other radio boxes of the same container.

#include "controls/titled_kind.h"
#include "services/gbk.h"

namespace varnelo {

struct RadioBoxSettings : SettingsOf<RadioBoxSettings> {
  Text title = Gbk("单选框");
  bool checked = false;
  Colour text_color = Colour::Rgb(0, 0, 0);
  Colour back_color = Colour::Default();
  HorizontalAlign alignment = HorizontalAlign::kLeft;
  VerticalAlign vertical_alignment = VerticalAlign::kCentre;
};

extern const KindDescriptor kRadioBoxKind;

class RadioBox : public TitledKind<RadioBoxSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kRadioBoxKind; }

  bool checked() const { return settings_.checked; }
  void SetChecked(bool checked);
};

}  // namespace varnelo
