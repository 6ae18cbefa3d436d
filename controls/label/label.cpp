#include "controls/label/label.h"

#include <array>

namespace varnelo {
namespace {

using S = LabelSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::effect>("Effect", 0, 0),
    Field<&S::border>("Border", 0, 6),
    Field<&S::text_color>("TextColor"),
    Field<&S::back_color>("BackColor"),
    Field<&S::font>("Font"),
    Field<&S::alignment>("Alignment", 0, 2),
    Field<&S::word_wrap>("WordWrap"),
    Field<&S::vertical_alignment>("VerticalAlignment", 0, 2),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kLabelKind{
    .name = "Label",
    .stored_name = "标签",
    .container = false,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<Label>,
};

}  // namespace varnelo
