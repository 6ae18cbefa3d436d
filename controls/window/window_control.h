#pragma once
// The window itself: the root control of every window's tree.

#include "controls/titled_kind.h"

namespace varnelo {

// The frame: BorderStyle as stored.
enum class FrameBorder {
  kNone = 0,
  kResizable = 1,
  kFixed = 2,
  kToolResizable = 3,  // narrow title bar
  kToolFixed = 4,
  kDialogResizable = 5,
  kDialogFixed = 6,
};

enum class StartPosition { kStored = 0, kCentred = 1, kMinimised = 2, kMaximised = 3 };

struct WindowSettings : SettingsOf<WindowSettings> {
  Text title;
  FrameBorder border_style = FrameBorder::kResizable;
  bool max_button = true;
  bool min_button = true;
  bool control_box = true;
  StartPosition start_position = StartPosition::kStored;
  bool movable = true;
  bool esc_closes = false;
  bool show_in_taskbar = true;
  bool top_most = false;
  ByteSet icon;  // empty: the application icon
  Colour back_color = Colour::Default();
};

extern const KindDescriptor kWindowKind;

class WindowControl : public TitledKind<WindowSettings> {
 public:
  using TitledKind::TitledKind;
  static const KindDescriptor& Descriptor() { return kWindowKind; }

  // The user may resize the frame.
  bool resizable() const;
};

}  // namespace varnelo
