#include "controls/button/button.h"

#include <array>

namespace varnelo {
namespace {

using S = ButtonSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::button_type>("ButtonType", 0, 1),
    Field<&S::alignment>("Alignment", 0, 2),
    Field<&S::vertical_alignment>("VerticalAlignment", 0, 2),
    Field<&S::font>("Font"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

constexpr auto kEvents = std::to_array<EventName>({{"Click", ButtonEvent::kClick}});

}  // namespace

const KindDescriptor kButtonKind{
    .name = "Button",
    .stored_name = "按钮",
    .container = false,
    .takes_focus = true,
    .on_screen = true,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<Button>,
};

void Button::Click() {
  if (IsEnabled()) RaiseEvent(static_cast<int>(ButtonEvent::kClick));
}

}  // namespace varnelo
