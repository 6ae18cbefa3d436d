#include "controls/window/window_control.h"

#include <array>

namespace varnelo {
namespace {

using S = WindowSettings;

constexpr auto kFields = std::to_array<SettingField>({
    Field<&S::title>("Title"),
    Field<&S::border_style>("BorderStyle", 0, 6),
    Field<&S::max_button>("MaxButton"),
    Field<&S::min_button>("MinButton"),
    Field<&S::control_box>("ControlBox"),
    Field<&S::start_position>("StartPosition", 0, 3),
    Field<&S::movable>("Movable"),
    Field<&S::esc_closes>("EscCloses"),
    Field<&S::show_in_taskbar>("ShowInTaskbar"),
    Field<&S::top_most>("TopMost"),
    Field<&S::icon>("Icon"),
    Field<&S::back_color>("BackColor"),
});

constexpr SettingTable kSettings{&MakeDefaults<S>, kFields};

}  // namespace

const KindDescriptor kWindowKind{
    .name = "window",
    .stored_name = "窗口",
    .container = true,
    .takes_focus = false,
    .on_screen = true,
    .events = {},
    .settings = kSettings,
    .make = &MakeModel<WindowControl>,
};

bool WindowControl::resizable() const {
  switch (settings_.border_style) {
    case FrameBorder::kResizable:
    case FrameBorder::kToolResizable:
    case FrameBorder::kDialogResizable: return true;
    default: return false;
  }
}

}  // namespace varnelo
