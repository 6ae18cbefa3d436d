// One line per kind: the model class that represents it.

#include "controls/control.h"
#include "controls/edit_box.h"
#include "controls/html_viewer.h"
#include "controls/hyper_linker.h"
#include "controls/pic_box.h"
#include "controls/radio_box.h"
#include "controls/tab_control.h"
#include "controls/timer.h"
#include "controls/titled_control.h"
#include "controls/vscroll_bar.h"

namespace varnelo {
namespace {

template <typename Kind>
std::unique_ptr<Control> Make(const ControlTemplate& t, int index, WindowModel& window) {
  return std::make_unique<Kind>(t, index, window);
}

}  // namespace

std::unique_ptr<Control> MakeControl(const ControlTemplate& t, int index, WindowModel& window) {
  switch (t.kind) {
    case ControlKind::kWindow: return Make<TitledControl>(t, index, window);
    case ControlKind::kEditBox: return Make<EditBox>(t, index, window);
    case ControlKind::kPicBox: return Make<PicBox>(t, index, window);
    case ControlKind::kShapeBox: return Make<Control>(t, index, window);
    case ControlKind::kGroupBox: return Make<TitledControl>(t, index, window);
    case ControlKind::kLabel: return Make<TitledControl>(t, index, window);
    case ControlKind::kButton: return Make<Button>(t, index, window);
    case ControlKind::kRadioBox: return Make<RadioBox>(t, index, window);
    case ControlKind::kVScrollBar: return Make<VScrollBar>(t, index, window);
    case ControlKind::kHyperLinker: return Make<HyperLinker>(t, index, window);
    case ControlKind::kTimer: return Make<Timer>(t, index, window);
    case ControlKind::kHtmlViewer: return Make<HtmlViewer>(t, index, window);
    case ControlKind::kTab: return Make<TabControl>(t, index, window);
  }
  return Make<Control>(t, index, window);
}

}  // namespace varnelo
