#pragma once
// One factory per control kind; the window builder calls them through CreateWidget.

#include <memory>

#include <wx/window.h>

#include "controls/widgets/widget.h"

namespace varnelo {

class Timer;

// The toolkit side of a timer: it has no window.
class TimerView : public ControlView {
 public:
  ~TimerView() override = default;
  // Stops the timer for good (its window is closing).
  virtual void Stop() = 0;
};
std::unique_ptr<TimerView> CreateTimerView(Timer& timer);

// Creates the widget for `control` (any kind but the window and the timer) as a child
// of `parent`. The toolkit owns the returned window.
Widget* CreateWidget(Control& control, wxWindow* parent);

Widget* CreateEditBoxWidget(Control& control, wxWindow* parent);
Widget* CreatePicBoxWidget(Control& control, wxWindow* parent);
Widget* CreateShapeBoxWidget(Control& control, wxWindow* parent);
Widget* CreateGroupBoxWidget(Control& control, wxWindow* parent);
Widget* CreateLabelWidget(Control& control, wxWindow* parent);
Widget* CreateButtonWidget(Control& control, wxWindow* parent);
Widget* CreateRadioBoxWidget(Control& control, wxWindow* parent);
Widget* CreateVScrollBarWidget(Control& control, wxWindow* parent);
Widget* CreateHyperLinkerWidget(Control& control, wxWindow* parent);
Widget* CreateHtmlViewerWidget(Control& control, wxWindow* parent);
Widget* CreateTabWidget(Control& control, wxWindow* parent);

}  // namespace varnelo
