#include "controls/shape_box/shape_box.h"

#include <array>

namespace varnelo {
namespace {

using S = ShapeBoxSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::back_color>("BackColor"),
    Field<&S::shape>("Shape", 0, 7),
    Field<&S::relief>("Relief", 0, 2),
    Field<&S::line_style>("LineStyle", 0, 5),
    Field<&S::line_width>("LineWidth", 1, 32767),
    Field<&S::line_color>("LineColor"),
    Field<&S::fill_color>("FillColor"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kShapeBoxKind{
    .name = "ShapeBox",
    .stored_name = "外形框",
    .container = true,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<ShapeBox>,
};

}  // namespace varnelo
