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

PicBox::PicBox(const ControlTemplate& t, int template_index, WindowModel& window)
    : KindControl(t, template_index, window),
      image_(std::make_shared<const ByteSet>(std::move(settings_.image))),
      held_bytes_(static_cast<std::int64_t>(image_->size())) {}

void PicBox::SetImage(ByteSet bytes) {
  image_ = std::make_shared<const ByteSet>(std::move(bytes));
  held_bytes_ = static_cast<std::int64_t>(image_->size());
  NotifyView(ViewChange::kState);
}

}  // namespace varnelo
