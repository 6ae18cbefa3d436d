#include "controls/widgets/colours_and_borders.h"

#include <gtk/gtk.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <string>

#include "controls/colour_contrast.h"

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

// A dark theme (a dark button face) or a high-contrast one. The template's colours were
// chosen for a light face, and the default light theme keeps them exactly.
bool ThemeAsksForContrast() {
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  if (RelativeLuminance(Colour::Rgb(face.Red(), face.Green(), face.Blue())) < 0.2) return true;
  gchar* theme = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, nullptr);
  std::string name = theme ? theme : "";
  g_free(theme);
  if (const char* forced = g_getenv("GTK_THEME")) name = forced;
  return name.find("HighContrast") != std::string::npos;
}

}  // namespace

wxColour ToWxColour(Colour colour) {
  if (colour.IsDefault()) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  return wxColour(colour.red(), colour.green(), colour.blue());
}

wxColour TextColourOn(Colour text, Colour back) {
  const wxColour drawn = ToWxColour(text);
  if (!back.IsDefault() || !ThemeAsksForContrast()) return drawn;
  const wxColour face = ToWxColour(back);
  const Colour readable = ReadableOn(Colour::Rgb(drawn.Red(), drawn.Green(), drawn.Blue()),
                                     Colour::Rgb(face.Red(), face.Green(), face.Blue()));
  return wxColour(readable.red(), readable.green(), readable.blue());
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
