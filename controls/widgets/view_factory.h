#pragma once
// Making the toolkit side of a control: one Create<Kind>View per kind (in the kind's
// folder, <kind>_widget.cpp), chosen through the kind list.

#include <memory>
#include <vector>

#include <wx/window.h>

#include "controls/control.h"

namespace varnelo {

// Where a control's view goes: the toolkit window it becomes a child of, and a home for
// views that have no window of their own (timers), which live as long as the host.
class ViewHost {
 public:
  ViewHost(wxWindow* parent, std::vector<std::unique_ptr<ControlView>>& owned)
      : parent_(parent), owned_(owned) {}

  wxWindow* parent() const { return parent_; }
  // Keeps `view` until the window goes; returns it.
  ControlView* Adopt(std::unique_ptr<ControlView> view) const;
  // The same host with another parent window, for the children of a container.
  ViewHost WithParent(wxWindow* parent) const { return ViewHost(parent, owned_); }

 private:
  wxWindow* parent_;
  std::vector<std::unique_ptr<ControlView>>& owned_;
};

// Creates the view of `control` in `host` and attaches it to the control. Toolkit
// windows belong to their parent window.
ControlView* CreateView(Control& control, const ViewHost& host);

}  // namespace varnelo
