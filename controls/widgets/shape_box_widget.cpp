// ShapeBox: a rectangle, ellipse, line or similar figure; also a container.

#include <wx/dcbuffer.h>

#include <algorithm>

#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

wxPenStyle PenStyleFor(int line_style) {
  switch (line_style) {
    case 2: return wxPENSTYLE_SHORT_DASH;
    case 3: return wxPENSTYLE_DOT;
    case 4: return wxPENSTYLE_DOT_DASH;
    case 5: return wxPENSTYLE_DOT_DASH;  // the toolkit has no dash-dot-dot
    default: return wxPENSTYLE_SOLID;
  }
}

class ShapeBoxWidget : public wxWindow, public Widget {
 public:
  ShapeBoxWidget(Control& control, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(control, this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ShapeBoxWidget::OnPaint, this);
    Realize();
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const Control& c = control();
    dc.SetBackground(wxBrush(ToWxColour(c.ColourSetting("BackColor"))));
    dc.Clear();
    const int shape = c.IntSetting("Shape");
    const int line_style = c.IntSetting("LineStyle");
    wxRect area(wxPoint(0, 0), GetClientSize());
    if (shape == 1 || shape == 3 || shape == 5) {
      const int side = std::min(area.width, area.height);
      area = wxRect((area.width - side) / 2, (area.height - side) / 2, side, side);
    }
    const Colour fill = c.ColourSetting("FillColor");
    const int relief = c.IntSetting("Relief");
    auto draw = [&](const wxRect& r, const wxColour& colour, int width, bool filled) {
      if (line_style == 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
      } else {
        wxPen pen(colour, width, PenStyleFor(line_style));
        dc.SetPen(pen);
      }
      dc.SetBrush(filled && !fill.IsDefault() ? wxBrush(ToWxColour(fill)) : *wxTRANSPARENT_BRUSH);
      // A solid outline lies inside the frame.
      wxRect inner = r;
      if (line_style == 1 && width > 1) inner.Deflate(width / 2);
      switch (shape) {
        case 2:
        case 3: dc.DrawEllipse(inner); break;
        case 4:
        case 5: {
          const double radius = std::min(area.width, area.height) / 10.0;
          dc.DrawRoundedRectangle(inner, radius);
          break;
        }
        case 6: dc.DrawLine(r.x, r.y, r.GetRight() + 1, r.y); break;
        case 7: dc.DrawLine(r.x, r.y, r.x, r.GetBottom() + 1); break;
        default: dc.DrawRectangle(inner); break;
      }
    };
    if (relief == 0) {
      const int width = line_style == 1 ? c.IntSetting("LineWidth") : 1;
      draw(area, ToWxColour(c.ColourSetting("LineColor")), width, true);
      return;
    }
    // Drawn twice one pixel apart diagonally: relief 1 puts white at the lower right.
    const wxColour first = relief == 1 ? *wxBLACK : *wxWHITE;
    const wxColour second = relief == 1 ? *wxWHITE : *wxBLACK;
    wxRect upper = area, lower = area;
    upper.width -= 1;
    upper.height -= 1;
    lower.Offset(1, 1);
    lower.width -= 1;
    lower.height -= 1;
    draw(upper, first, 1, true);
    draw(lower, second, 1, false);
  }
};

}  // namespace

Widget* CreateShapeBoxWidget(Control& control, wxWindow* parent) {
  return new ShapeBoxWidget(control, parent);
}

}  // namespace varnelo
