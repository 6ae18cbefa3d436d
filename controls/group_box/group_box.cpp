#include "controls/group_box/group_box.h"

#include <array>

namespace varnelo {
namespace {

using S = GroupBoxSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::alignment>("Alignment", 0, 2),
    Field<&S::text_color>("TextColor"),
    Field<&S::back_color>("BackColor"),
    Field<&S::font>("Font"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kGroupBoxKind{
    .name = "GroupBox",
    .stored_name = "分组框",
    .container = true,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<GroupBox>,
};

}  // namespace varnelo
