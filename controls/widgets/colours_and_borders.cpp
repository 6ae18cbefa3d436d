#include "controls/widgets/colours_and_borders.h"

#include <wx/pen.h>
#include <wx/settings.h>

namespace varnelo {
namespace {

wxColour ShadeColour(EdgeShade shade) {
  switch (shade) {
    case EdgeShade::kLight: return wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    case EdgeShade::kHighlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    case EdgeShade::kShadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    case EdgeShade::kDarkShadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    case EdgeShade::kFace: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    case EdgeShade::kBlack: return *wxBLACK;
  }
  return *wxBLACK;
}

// One rectangle outline with separate colours for the top-left and bottom-right sides.
void DrawEdge(wxDC& dc, const wxRect& rect, const wxColour& top_left,
              const wxColour& bottom_right) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int l = rect.x, t = rect.y, r = rect.GetRight(), b = rect.GetBottom();
  dc.SetPen(wxPen(top_left));
  dc.DrawLine(l, t, r, t);
  dc.DrawLine(l, t, l, b);
  dc.SetPen(wxPen(bottom_right));
  dc.DrawLine(l, b, r + 1, b);
  dc.DrawLine(r, t, r, b);
}

}  // namespace

wxColour ToWxColour(Colour colour) {
  if (colour.IsDefault()) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  return wxColour(colour.red(), colour.green(), colour.blue());
}

wxRect DrawBorder(wxDC& dc, const wxSize& size, BorderStyle border) {
  wxRect rect(wxPoint(0, 0), size);
  for (const BorderEdge& edge : BorderEdges(border)) {
    DrawEdge(dc, rect, ShadeColour(edge.top_left), ShadeColour(edge.bottom_right));
    rect.Deflate(1);
  }
  return rect;
}

}  // namespace varnelo
