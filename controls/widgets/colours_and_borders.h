#pragma once
// Stored colours and Border styles as the toolkit draws them.

#include <wx/colour.h>
#include <wx/dc.h>

#include "controls/value_types.h"

namespace varnelo {

// A stored colour as the toolkit colour; the default colour gives the button face.
wxColour ToWxColour(Colour colour);

// The colour in which to draw text of colour `text` on `back`: the template's own,
// except on the theme's button face in a dark or high-contrast theme, where a colour
// too faint to read there gives way to the nearest readable shade of its hue.
wxColour TextColourOn(Colour text, Colour back);

// Draws one of the Border styles along the edge of a `size` rectangle and returns
// the client rectangle inside it.
wxRect DrawBorder(wxDC& dc, const wxSize& size, BorderStyle border);

}  // namespace varnelo
