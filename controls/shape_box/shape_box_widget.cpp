// ShapeBox: a rectangle, ellipse, line or similar figure; also a container.

#include <wx/dcbuffer.h>

#include <algorithm>

#include "controls/shape_box/shape_box.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

wxPenStyle PenStyleFor(LineStyle line_style) {
  switch (line_style) {
    case LineStyle::kDash: return wxPENSTYLE_SHORT_DASH;
    case LineStyle::kDot: return wxPENSTYLE_DOT;
    case LineStyle::kDashDot: return wxPENSTYLE_DOT_DASH;
    case LineStyle::kDashDotDot: return wxPENSTYLE_DOT_DASH;  // the toolkit has no dash-dot-dot
    default: return wxPENSTYLE_SOLID;
  }
}

class ShapeBoxWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  ShapeBoxWidget(ShapeBox& box, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(box, this),
        box_(box) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ShapeBoxWidget::OnPaint, this);
    Realize();
  }

  // Decoration: its controls belong to its parent.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    return MakePassThroughNode(*this);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const ShapeBoxSettings& s = box_.settings();
    dc.SetBackground(wxBrush(ToWxColour(s.back_color)));
    dc.Clear();
    const LineStyle line_style = s.line_style;
    wxRect area(wxPoint(0, 0), GetClientSize());
    if (box_.keeps_square()) {
      const int side = std::min(area.width, area.height);
      area = wxRect((area.width - side) / 2, (area.height - side) / 2, side, side);
    }
    const Colour fill = s.fill_color;
    auto draw = [&](const wxRect& r, const wxColour& colour, int width, bool filled) {
      if (line_style == LineStyle::kNone) {
        dc.SetPen(*wxTRANSPARENT_PEN);
      } else {
        wxPen pen(colour, width, PenStyleFor(line_style));
        dc.SetPen(pen);
      }
      dc.SetBrush(filled && !fill.IsDefault() ? wxBrush(ToWxColour(fill)) : *wxTRANSPARENT_BRUSH);
      // A solid outline lies inside the frame.
      wxRect inner = r;
      if (line_style == LineStyle::kSolid && width > 1) inner.Deflate(width / 2);
      switch (s.shape) {
        case Shape::kEllipse:
        case Shape::kCircle: dc.DrawEllipse(inner); break;
        case Shape::kRoundedRectangle:
        case Shape::kRoundedSquare: {
          const double radius = std::min(area.width, area.height) / 10.0;
          dc.DrawRoundedRectangle(inner, radius);
          break;
        }
        case Shape::kHorizontalLine: dc.DrawLine(r.x, r.y, r.GetRight() + 1, r.y); break;
        case Shape::kVerticalLine: dc.DrawLine(r.x, r.y, r.x, r.GetBottom() + 1); break;
        case Shape::kRectangle:
        case Shape::kSquare: dc.DrawRectangle(inner); break;
      }
    };
    if (s.relief == Relief::kFlat) {
      const int width = line_style == LineStyle::kSolid ? s.line_width : 1;
      draw(area, ToWxColour(s.line_color), width, true);
      return;
    }
    // Drawn twice one pixel apart diagonally: sunken puts white at the lower right.
    const wxColour first = s.relief == Relief::kSunken ? *wxBLACK : *wxWHITE;
    const wxColour second = s.relief == Relief::kSunken ? *wxWHITE : *wxBLACK;
    wxRect upper = area, lower = area;
    upper.width -= 1;
    upper.height -= 1;
    lower.Offset(1, 1);
    lower.width -= 1;
    lower.height -= 1;
    draw(upper, first, 1, true);
    draw(lower, second, 1, false);
  }

  ShapeBox& box_;
};

}  // namespace

ControlView* CreateShapeBoxView(Control& control, const ViewHost& host) {
  return new ShapeBoxWidget(static_cast<ShapeBox&>(control), host.parent());
}

}  // namespace varnelo
