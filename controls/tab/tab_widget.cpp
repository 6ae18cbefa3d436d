// Tab: a custom-drawn tab control with a 24-pixel header row; the pages' controls are
// its direct children at their own coordinates, header row included.

#include <gtk/gtk.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "controls/tab/tab_control.h"
#include "controls/widgets/accessible_node.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

class TabNode;

// One page tab of a tab control; the page's controls are its children.
class PageTab : public AccessibleDelegate {
 public:
  PageTab(TabNode& tab, int index);
  ~PageTab() override {
    DetachDelegate(object_);
    g_object_unref(object_);
  }

  AtkObject* object() const { return object_; }
  std::vector<AtkObject*> Children() const override;
  void AddStates(AtkStateSet* states) const override;
  int IndexInParent() const override { return index_; }
  bool Extents(AtkCoordType coords, int* x, int* y, int* width, int* height) const override;
  std::vector<const char*> ActionNames() const override { return {"click"}; }
  const char* ActionDescription(int) const override { return "Shows the page"; }
  bool AcceptsInput() const override;
  void RunAction(int) override;

 private:
  TabNode& tab_;
  const int index_;
  AtkObject* object_;
};

// A tab control: a page tab list whose page tabs select their page, by action or
// through the selection; controls on no page follow the page tabs.
class TabNode : public DrawnNode {
 public:
  TabNode(Widget& widget, TabControl& tab)
      : DrawnNode(widget, AccessibleFacet::kSelection, ATK_ROLE_PAGE_TAB_LIST),
        tab_(tab),
        current_(tab.current_page()) {
    for (int i = 0; i < static_cast<int>(tab.pages().size()); ++i)
      pages_.push_back(std::make_unique<PageTab>(*this, i));
  }

  const TabControl& tab() const { return tab_; }

  // Picks a page as a click on its tab does.
  void SelectPage(int page) {
    if (AcceptsInput()) tab_.UserSelectPage(page);
  }

  std::vector<AtkObject*> Children() const override {
    std::vector<AtkObject*> children;
    for (const auto& page : pages_) children.push_back(page->object());
    for (AtkObject* object : ChildrenUnder(control(), object_)) children.push_back(object);
    return children;
  }

  AtkObject* HostOf(const Control& child) const override {
    const auto& pages = tab_.pages();
    for (std::size_t i = 0; i < pages.size() && i < pages_.size(); ++i) {
      for (const std::string& name : pages[i].controls)
        if (name == child.name()) return pages_[i]->object();
    }
    return object_;
  }

  int SelectedChild() const override {
    return tab_.current_page() < static_cast<int>(pages_.size()) ? tab_.current_page() : -1;
  }
  bool CanSelectChild(int child) const override {
    return child >= 0 && child < static_cast<int>(pages_.size());
  }
  void SelectChild(int child) override { SelectPage(child); }

  void OnModelChanged(ViewChange change) override {
    if (change == ViewChange::kState && tab_.current_page() != current_) {
      auto notify = [this](int page, bool selected) {
        if (page >= 0 && page < static_cast<int>(pages_.size()))
          atk_object_notify_state_change(pages_[page]->object(), ATK_STATE_SELECTED, selected);
      };
      notify(std::exchange(current_, tab_.current_page()), false);
      notify(current_, true);
      g_signal_emit_by_name(object_, "selection-changed");
    }
    // The page tabs are drawn by the tab control: they follow its state.
    for (const auto& page : pages_) {
      if (change == ViewChange::kEnabled) {
        atk_object_notify_state_change(page->object(), ATK_STATE_ENABLED, control().IsEnabled());
        atk_object_notify_state_change(page->object(), ATK_STATE_SENSITIVE, control().IsEnabled());
      } else if (change == ViewChange::kVisibility) {
        atk_object_notify_state_change(page->object(), ATK_STATE_SHOWING,
                                       widget().outer()->IsShownOnScreen());
      }
    }
  }

 private:
  TabControl& tab_;
  int current_;
  std::vector<std::unique_ptr<PageTab>> pages_;
};

PageTab::PageTab(TabNode& tab, int index)
    : tab_(tab), index_(index), object_(NewItemAccessible(tab.object(), ATK_ROLE_PAGE_TAB, this)) {
  atk_object_set_name(object_, AccessibleText(tab.tab().pages()[index].title).c_str());
}

std::vector<AtkObject*> PageTab::Children() const {
  std::vector<AtkObject*> children;
  const TabPage& page = tab_.tab().pages()[index_];
  for (auto name = page.controls.rbegin(); name != page.controls.rend(); ++name) {
    if (const Control* control = tab_.control().window().Find(*name))
      for (AtkObject* object : ObjectsOf(*control)) children.push_back(object);
  }
  return children;
}

void PageTab::AddStates(AtkStateSet* states) const {
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  if (tab_.tab().current_page() == index_) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (tab_.control().IsEnabled()) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  if (tab_.control().IsShown()) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  if (tab_.widget().outer()->IsShownOnScreen()) atk_state_set_add_state(states, ATK_STATE_SHOWING);
}

bool PageTab::Extents(AtkCoordType coords, int* x, int* y, int* width, int* height) const {
  const std::vector<wxRect> rects = tab_.widget().ItemRects();
  if (index_ >= static_cast<int>(rects.size())) return false;
  const wxRect& rect = rects[index_];
  *width = rect.width;
  *height = rect.height;
  if (coords == ATK_XY_PARENT) {
    *x = rect.x;
    *y = rect.y;
    return true;
  }
  wxWindow* outer = tab_.widget().outer();
  const wxPoint screen = outer->ClientToScreen(rect.GetPosition());
  *x = screen.x;
  *y = screen.y;
  if (coords == ATK_XY_WINDOW) {
    // Relative to the top-level window, as the toolkit's own objects report it.
    GdkWindow* top =
        gtk_widget_get_window(gtk_widget_get_toplevel(static_cast<GtkWidget*>(outer->GetHandle())));
    int left = 0, top_edge = 0;
    if (top) gdk_window_get_origin(top, &left, &top_edge);
    *x -= left;
    *y -= top_edge;
  }
  return true;
}

bool PageTab::AcceptsInput() const {
  return tab_.control().IsEnabled() && tab_.control().window().AcceptsUserInput();
}

void PageTab::RunAction(int) { tab_.SelectPage(index_); }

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

  // A page tab list with one page tab per page, holding that page's controls.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    if (!IsDrawn(*this)) return MakeNativeNode(*this, nullptr);
    return std::make_unique<TabNode>(*this, tab_);
  }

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
