// VScrollBar: the platform scroll bar; the control model decides every position.

#include <wx/scrolbar.h>

#include "controls/vscroll_bar/vscroll_bar.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

class VScrollBarWidget : public wxScrollBar, public Widget {
 public:
  VScrollBarWidget(VScrollBar& bar, wxWindow* parent)
      : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL),
        Widget(bar, this),
        bar_(bar) {
    auto route = [this](const wxEventTypeTag<wxScrollEvent>& type, ScrollAction action) {
      Bind(type, [this, action](wxScrollEvent& e) {
        bar_.ApplyUserAction(action, e.GetPosition() + bar_.range_min());
        OnStateChanged();
      });
    };
    route(wxEVT_SCROLL_LINEUP, ScrollAction::kLineUp);
    route(wxEVT_SCROLL_LINEDOWN, ScrollAction::kLineDown);
    route(wxEVT_SCROLL_PAGEUP, ScrollAction::kPageUp);
    route(wxEVT_SCROLL_PAGEDOWN, ScrollAction::kPageDown);
    route(wxEVT_SCROLL_THUMBTRACK, ScrollAction::kThumbTrack);
    route(wxEVT_SCROLL_THUMBRELEASE, ScrollAction::kThumbRelease);
    route(wxEVT_SCROLL_TOP, ScrollAction::kTop);
    route(wxEVT_SCROLL_BOTTOM, ScrollAction::kBottom);
    route(wxEVT_SCROLL_CHANGED, ScrollAction::kEndScroll);
    Realize();
    OnStateChanged();
  }

  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    return MakeNativeNode(*this, nullptr, NameFrom::kBesideOrGroup);
  }

 private:
  void OnStateChanged() override {
    const int range = bar_.range_max() - bar_.range_min() + 1;
    SetScrollbar(bar_.position() - bar_.range_min(), 1, range, bar_.settings().page_step);
  }

  VScrollBar& bar_;
};

}  // namespace

ControlView* CreateVScrollBarView(Control& control, const ViewHost& host) {
  return new VScrollBarWidget(static_cast<VScrollBar&>(control), host.parent());
}

}  // namespace varnelo
