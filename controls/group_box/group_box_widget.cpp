// GroupBox: the platform's group frame. The box is a container of its own so that its
// controls sit at their stored offsets from the box's corner and are clipped by it.

#include <gtk/gtk.h>
#include <wx/panel.h>
#include <wx/statbox.h>

#include "controls/group_box/group_box.h"
#include "controls/widgets/accessible_node.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

// A group box: a panel named by its title.
class GroupNode : public DrawnNode {
 public:
  GroupNode(Widget& widget, const GroupBox& box)
      : DrawnNode(widget, AccessibleFacet::kPlain, ATK_ROLE_PANEL), box_(box) {
    SetName(Caption());
  }

  std::string Caption() const override { return AccessibleText(box_.title()); }
  bool NamesContents() const override { return true; }
  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    SetName(Caption());
    RenameLabelled();
  }

 private:
  const GroupBox& box_;
};

class GroupBoxWidget : public Unfocusable<wxPanel>, public Widget {
 public:
  GroupBoxWidget(GroupBox& box, wxWindow* parent)
      : Unfocusable<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_NONE | wxTAB_TRAVERSAL),
        Widget(box, this),
        box_(box) {
    const GroupBoxSettings& settings = box.settings();
    SetBackgroundColour(ToWxColour(settings.back_color));
    // Created first, so every control of the group stacks above the frame.
    frame_ = new wxStaticBox(this, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize);
    frame_->SetFont(MakeFont(settings.font));
    frame_->SetForegroundColour(TextColourOn(settings.text_color, settings.back_color));
    const float xalign[] = {0.0f, 0.5f, 1.0f};
    gtk_frame_set_label_align(GTK_FRAME(frame_->GetHandle()),
                              xalign[static_cast<int>(settings.alignment)], 0.5f);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      frame_->SetSize(GetClientSize());
      e.Skip();
    });
    Realize();
    RouteCommonEvents(frame_);
    OnStateChanged();
  }

  // A panel named by its title, which also names the untitled controls inside it.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    if (!IsDrawn(*this)) return MakeNativeNode(*this, nullptr);
    return std::make_unique<GroupNode>(*this, box_);
  }

 private:
  void OnStateChanged() override { frame_->SetLabel(ToWx(box_.title())); }

  GroupBox& box_;
  wxStaticBox* frame_;
};

}  // namespace

ControlView* CreateGroupBoxView(Control& control, const ViewHost& host) {
  return new GroupBoxWidget(static_cast<GroupBox&>(control), host.parent());
}

}  // namespace varnelo
