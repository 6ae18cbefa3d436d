#include "app/frame_style.h"

#include <wx/frame.h>

namespace varnelo {

long FrameStyleFor(const WindowSettings& settings) {
  long style = wxBORDER_NONE;
  if (settings.border_style != FrameBorder::kNone) {
    style = wxCAPTION | wxCLIP_CHILDREN;
    if (settings.control_box) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (settings.min_button) style |= wxMINIMIZE_BOX;
    if (settings.max_button) style |= wxMAXIMIZE_BOX;
    switch (settings.border_style) {
      case FrameBorder::kResizable:
      case FrameBorder::kDialogResizable: style |= wxRESIZE_BORDER; break;
      case FrameBorder::kToolResizable: style |= wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW; break;
      case FrameBorder::kToolFixed: style |= wxFRAME_TOOL_WINDOW; break;
      default: break;
    }
  }
  if (!settings.show_in_taskbar) style |= wxFRAME_NO_TASKBAR;
  if (settings.top_most) style |= wxSTAY_ON_TOP;
  return style;
}

}  // namespace varnelo
