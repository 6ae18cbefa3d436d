#include "controls/widgets/text_drawing.h"

#include <wx/dcclient.h>

namespace varnelo {
namespace {

bool IsWide(wxUniChar c) { return c.GetValue() >= 0x2E80; }

}  // namespace

std::vector<wxString> WrapText(const wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  wxString paragraph;
  auto flush_paragraph = [&] {
    wxString line;
    wxString pending_word;
    auto fits = [&](const wxString& s) { return dc.GetTextExtent(s).x <= width; };
    auto push_word = [&](const wxString& word) {
      if (fits(line + word)) {
        line += word;
        return;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      // A word wider than the line is broken between characters.
      wxString rest = word;
      while (!rest.empty() && !fits(rest)) {
        size_t n = 1;
        while (n < rest.length() && fits(rest.Left(n + 1))) ++n;
        lines.push_back(rest.Left(n));
        rest = rest.Mid(n);
      }
      line = rest;
    };
    for (wxUniChar c : paragraph) {
      if (IsWide(c)) {
        if (!pending_word.empty()) push_word(pending_word);
        pending_word.clear();
        push_word(wxString(c));
      } else if (c == ' ') {
        pending_word += c;
        push_word(pending_word);
        pending_word.clear();
      } else {
        pending_word += c;
      }
    }
    if (!pending_word.empty()) push_word(pending_word);
    lines.push_back(line);
    paragraph.clear();
  };
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      flush_paragraph();
      continue;
    }
    paragraph += c;
  }
  flush_paragraph();
  return lines;
}

void DrawTextBlock(wxDC& dc, const wxString& text, const wxRect& rect, HorizontalAlign halign,
                   VerticalAlign valign, bool wrap) {
  if (rect.IsEmpty() || text.empty()) return;
  wxDCClipper clip(dc, rect);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int line_height = dc.GetCharHeight();
  auto x_for = [&](const wxString& line) {
    const int w = dc.GetTextExtent(line).x;
    switch (halign) {
      case HorizontalAlign::kCentre: return rect.x + (rect.width - w) / 2;
      case HorizontalAlign::kRight: return rect.x + rect.width - w;
      case HorizontalAlign::kLeft: break;
    }
    return rect.x;
  };
  if (wrap) {
    int y = rect.y;
    for (const wxString& line : WrapText(dc, text, rect.width)) {
      if (y >= rect.GetBottom() + 1) break;
      dc.DrawText(line, x_for(line), y);
      y += line_height;
    }
    return;
  }
  wxString line = text;
  line.Replace("\r", "");
  line.Replace("\n", "");
  int y = rect.y;
  if (valign == VerticalAlign::kCentre) y = rect.y + (rect.height - line_height) / 2;
  if (valign == VerticalAlign::kBottom) y = rect.y + rect.height - line_height;
  dc.DrawText(line, x_for(line), y);
}

}  // namespace varnelo
