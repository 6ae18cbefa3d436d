#pragma once
// Stored colours and Border styles as the toolkit draws them.

#include <wx/colour.h>
#include <wx/dc.h>

#include "controls/value_types.h"

namespace varnelo {

// A stored colour as the toolkit colour; the default colour gives the button face.
wxColour ToWxColour(Colour colour);

// Draws one of the Border styles along the edge of a `size` rectangle and returns
// the client rectangle inside it.
wxRect DrawBorder(wxDC& dc, const wxSize& size, BorderStyle border);

}  // namespace varnelo
