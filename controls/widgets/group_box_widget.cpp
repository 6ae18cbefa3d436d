// GroupBox: the platform's group frame. The box is a container of its own so that its
// controls sit at their stored offsets from the box's corner and are clipped by it.

#include <gtk/gtk.h>
#include <wx/panel.h>
#include <wx/statbox.h>

#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class GroupBoxWidget : public wxPanel, public Widget {
 public:
  GroupBoxWidget(Control& control, wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxTAB_TRAVERSAL),
        Widget(control, this) {
    SetBackgroundColour(ToWxColour(control.ColourSetting("BackColor")));
    // Created first, so every control of the group stacks above the frame.
    frame_ = new wxStaticBox(this, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize);
    frame_->SetFont(MakeFont(control.FontSetting("Font")));
    frame_->SetForegroundColour(ToWxColour(control.ColourSetting("TextColor")));
    const float xalign[] = {0.0f, 0.5f, 1.0f};
    gtk_frame_set_label_align(GTK_FRAME(frame_->GetHandle()),
                              xalign[control.IntSetting("Alignment")], 0.5f);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      frame_->SetSize(GetClientSize());
      e.Skip();
    });
    Realize();
    RouteCommonEvents(frame_);
    OnStateChanged();
  }

 private:
  void OnStateChanged() override { frame_->SetLabel(ToWx(control().TextSetting("Title"))); }

  wxStaticBox* frame_;
};

}  // namespace

Widget* CreateGroupBoxWidget(Control& control, wxWindow* parent) {
  return new GroupBoxWidget(control, parent);
}

}  // namespace varnelo
