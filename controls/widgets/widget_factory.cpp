#include "controls/widgets/widget_factory.h"

namespace varnelo {

Widget* CreateWidget(Control& control, wxWindow* parent) {
  switch (control.kind()) {
    case ControlKind::kEditBox: return CreateEditBoxWidget(control, parent);
    case ControlKind::kPicBox: return CreatePicBoxWidget(control, parent);
    case ControlKind::kShapeBox: return CreateShapeBoxWidget(control, parent);
    case ControlKind::kGroupBox: return CreateGroupBoxWidget(control, parent);
    case ControlKind::kLabel: return CreateLabelWidget(control, parent);
    case ControlKind::kButton: return CreateButtonWidget(control, parent);
    case ControlKind::kRadioBox: return CreateRadioBoxWidget(control, parent);
    case ControlKind::kVScrollBar: return CreateVScrollBarWidget(control, parent);
    case ControlKind::kHyperLinker: return CreateHyperLinkerWidget(control, parent);
    case ControlKind::kHtmlViewer: return CreateHtmlViewerWidget(control, parent);
    case ControlKind::kTab: return CreateTabWidget(control, parent);
    case ControlKind::kWindow:
    case ControlKind::kTimer: break;
  }
  return nullptr;
}

}  // namespace varnelo
