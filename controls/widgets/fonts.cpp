#include "controls/widgets/fonts.h"

#include <wx/settings.h>

#include <cmath>

namespace varnelo {

wxFont MakeFont(const OptionalFont& stored) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!stored) return font;
  // Heights are pixels at 96 DPI; the toolkit wants points (a pixel size would be
  // matched against the line height and come out too small).
  if (stored->height != 0) {
    const double points = std::abs(stored->height) * 72.0 / 96.0;
    font.SetFractionalPointSize(points);
  }
  if (stored->weight > 0) font.SetNumericWeight(stored->weight);
  font.SetStyle(stored->italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  font.SetUnderlined(stored->underline);
  font.SetStrikethrough(stored->strike_out);
  if (!stored->face_name.empty()) font.SetFaceName(wxString::FromUTF8(stored->face_name));
  return font;
}

}  // namespace varnelo
