// Label: custom-drawn static text.

#include <wx/dcbuffer.h>

#include "controls/titled_control.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class LabelWidget : public wxWindow, public Widget {
 public:
  LabelWidget(Control& control, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(control, this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeFont(control.FontSetting("Font")));
    Bind(wxEVT_PAINT, &LabelWidget::OnPaint, this);
    Realize();
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const Control& c = control();
    dc.SetBackground(wxBrush(ToWxColour(c.ColourSetting("BackColor"))));
    dc.Clear();
    const wxRect client = DrawBorder(dc, GetSize(), c.IntSetting("Border"));
    dc.SetFont(GetFont());
    dc.SetTextForeground(ToWxColour(c.ColourSetting("TextColor")));
    DrawTextBlock(dc, ToWx(c.TextSetting("Title")), client,
                  static_cast<HorizontalAlign>(c.IntSetting("Alignment")),
                  static_cast<VerticalAlign>(c.IntSetting("VerticalAlignment")),
                  c.BoolSetting("WordWrap"));
  }
};

}  // namespace

Widget* CreateLabelWidget(Control& control, wxWindow* parent) {
  return new LabelWidget(control, parent);
}

}  // namespace varnelo
