// Tab: a custom-drawn tab control with a 24-pixel header row; the pages' controls are
// its direct children at their own coordinates, header row included.

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "controls/tab/tab_control.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

constexpr int kHeaderHeight = 24;
constexpr int kTabPadding = 12;

class TabWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  TabWidget(TabControl& tab, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxTAB_TRAVERSAL),
        Widget(tab, this),
        tab_(tab) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeFont(tab.settings().font));
    Bind(wxEVT_PAINT, &TabWidget::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TabWidget::OnLeftDown, this);
    Realize();
  }

  std::vector<wxRect> ItemRects() const override { return TabRects(); }

  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override { return MakeTabNode(*this, tab_); }

 private:
  std::vector<wxRect> TabRects() const {
    std::vector<wxRect> rects;
    wxClientDC dc(const_cast<TabWidget*>(this));
    dc.SetFont(GetFont());
    int x = 2;
    for (const TabPage& page : tab_.pages()) {
      const int w = dc.GetTextExtent(ToWx(page.title)).x + 2 * kTabPadding;
      rects.emplace_back(x, 2, w, kHeaderHeight - 2);
      x += w;
    }
    return rects;
  }

  void OnLeftDown(wxMouseEvent& e) {
    e.Skip();
    if (e.GetPosition().y >= kHeaderHeight) return;
    tab_.OnHeaderClicked();
    const auto rects = TabRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (rects[i].Contains(e.GetPosition())) {
        tab_.UserSelectPage(static_cast<int>(i));
        break;
      }
    }
  }

  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = ToWxColour(tab_.settings().back_color);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    const wxSize size = GetClientSize();
    // The page body's raised frame below the header row.
    const wxRect body(0, kHeaderHeight - 2, size.x, size.y - kHeaderHeight + 2);
    dc.SetPen(wxPen(light));
    dc.DrawLine(body.x, body.y, body.GetRight(), body.y);
    dc.DrawLine(body.x, body.y, body.x, body.GetBottom());
    dc.SetPen(wxPen(dark));
    dc.DrawLine(body.GetRight(), body.y, body.GetRight(), body.GetBottom() + 1);
    dc.DrawLine(body.x, body.GetBottom(), body.GetRight(), body.GetBottom());
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(body.GetRight() - 1, body.y + 1, body.GetRight() - 1, body.GetBottom());
    dc.DrawLine(body.x + 1, body.GetBottom() - 1, body.GetRight() - 1, body.GetBottom() - 1);

    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const auto rects = TabRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      wxRect r = rects[i];
      const bool current = static_cast<int>(i) == tab_.current_page();
      if (current) r.Inflate(2, 0), r.y -= 2, r.height += 3;
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(face));
      dc.DrawRectangle(r);
      dc.SetPen(wxPen(light));
      dc.DrawLine(r.x, r.GetBottom(), r.x, r.y + 2);
      dc.DrawLine(r.x, r.y + 2, r.x + 2, r.y);
      dc.DrawLine(r.x + 2, r.y, r.GetRight() - 1, r.y);
      dc.SetPen(wxPen(dark));
      dc.DrawLine(r.GetRight(), r.y + 1, r.GetRight(), r.GetBottom());
      dc.SetPen(wxPen(shadow));
      dc.DrawLine(r.GetRight() - 1, r.y + 1, r.GetRight() - 1, r.GetBottom());
      const wxString title = ToWx(tab_.pages()[i].title);
      const wxSize extent = dc.GetTextExtent(title);
      dc.DrawText(title, r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2);
    }
  }

  void OnStateChanged() override { Refresh(); }

  TabControl& tab_;
};

}  // namespace

ControlView* CreateTabView(Control& control, const ViewHost& host) {
  return new TabWidget(static_cast<TabControl&>(control), host.parent());
}

}  // namespace varnelo
