#include "controls/edit_box/edit_box.h"

#include <array>
#include <climits>

namespace varnelo {
namespace {

using S = EditBoxSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::content>("Content"),
    Field<&S::border>("Border", 0, 5),
    Field<&S::text_color>("TextColor"),
    Field<&S::back_color>("BackColor"),
    Field<&S::font>("Font"),
    Field<&S::hide_selection>("HideSelection"),
    Field<&S::max_length>("MaxLength", 0, INT_MAX),
    Field<&S::multiline>("Multiline"),
    Field<&S::scroll_bars>("ScrollBars", 0, 3),
    Field<&S::alignment>("Alignment", 0, 2),
    Field<&S::input_mode>("InputMode", 0, 11),
    Field<&S::password_char>("PasswordChar"),
    Field<&S::case_conversion>("CaseConversion", 0, 2),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

constexpr auto kEvents =
    std::to_array<EventName>({{"ContentChanged", EditBoxEvent::kContentChanged}});

}  // namespace

const KindDescriptor kEditBoxKind{
    .name = "EditBox",
    .stored_name = "编辑框",
    .container = false,
    .takes_focus = true,
    .on_screen = true,
    .events = kEvents,
    .settings = kSettings,
    .make = &MakeModel<EditBox>,
};

void EditBox::SetContent(Text content) {
  settings_.content = std::move(content);
  NotifyView(ViewChange::kState);
  RaiseEvent(static_cast<int>(EditBoxEvent::kContentChanged));
}

void EditBox::OnUserEdited(Text content) {
  if (content == settings_.content) return;
  settings_.content = std::move(content);
  RaiseEvent(static_cast<int>(EditBoxEvent::kContentChanged));
}

bool EditBox::AcceptsTypedCharacter(InputMode mode, char32_t c) {
  if (c < 32) return true;
  const bool digit = c >= '0' && c <= '9';
  switch (mode) {
    case InputMode::kIntegerText:
    case InputMode::kShort:
    case InputMode::kInteger:
    case InputMode::kLong: return digit || c == '-';
    case InputMode::kDecimalText:
    case InputMode::kFloat:
    case InputMode::kDouble: return digit || c == '-' || c == '.';
    case InputMode::kByte: return digit;
    default: return true;
  }
}

}  // namespace varnelo
