// PicBox: background, border and the picture; also a container.

#include <wx/dcbuffer.h>

#include "controls/pic_box.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class PicBoxWidget : public wxWindow, public Widget {
 public:
  PicBoxWidget(PicBox& box, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(box, this),
        box_(box) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PicBoxWidget::OnPaint, this);
    Realize();
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ToWxColour(box_.ColourSetting("BackColor"))));
    dc.Clear();
    DrawBorder(dc, GetSize(), box_.IntSetting("Border"));
  }

  PicBox& box_;
};

}  // namespace

Widget* CreatePicBoxWidget(Control& control, wxWindow* parent) {
  return new PicBoxWidget(static_cast<PicBox&>(control), parent);
}

}  // namespace varnelo
