#include "controls/pic_box/pic_box.h"

#include <array>

namespace varnelo {
namespace {

using S = PicBoxSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::border>("Border", 0, 5),
    Field<&S::back_color>("BackColor"),
    Field<&S::image>("Image"),
    Field<&S::display_mode>("DisplayMode", 0, 2),
    Field<&S::play_animation>("PlayAnimation"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kPicBoxKind{
    .name = "PicBox",
    .stored_name = "图片框",
    .container = true,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<PicBox>,
};

void PicBox::SetImage(ByteSet bytes) {
  settings_.image = std::move(bytes);
  NotifyView(ViewChange::kState);
}

}  // namespace varnelo
