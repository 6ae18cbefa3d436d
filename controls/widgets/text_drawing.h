#pragma once
// Drawing of label-style text: word wrapping, alignment, clipping.

#include <wx/dc.h>

#include <vector>

#include "controls/value_types.h"

namespace varnelo {

// Breaks `text` into lines no wider than `width`: at explicit line breaks, after
// blanks, and between CJK characters; a word wider than the line is broken anywhere.
std::vector<wxString> WrapText(const wxDC& dc, const wxString& text, int width);

// Draws `text` into `rect` with the dc's font and text colour and a transparent
// background, clipped to `rect`. With `wrap` the lines start at the top; otherwise the
// text is one line placed by `valign`.
void DrawTextBlock(wxDC& dc, const wxString& text, const wxRect& rect, HorizontalAlign halign,
                   VerticalAlign valign, bool wrap);

}  // namespace varnelo
