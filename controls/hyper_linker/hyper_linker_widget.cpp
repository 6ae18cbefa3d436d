// HyperLinker: text that opens its address through the desktop when pressed.

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <wx/dcbuffer.h>

#include "controls/hyper_linker/hyper_linker.h"
#include "controls/widgets/accessible_node.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

// A hyperlink label: a link named by the text it shows, whose action opens it.
class LinkNode : public DrawnNode {
 public:
  LinkNode(Widget& widget, const HyperLinker& link)
      : DrawnNode(widget, AccessibleFacet::kAction, ATK_ROLE_LINK),
        link_(link),
        visited_(link.visited()) {
    SetName(AccessibleText(link.DisplayText()));
  }

  void AddStates(AtkStateSet* states) const override {
    DrawnNode::AddStates(states);
    if (link_.visited()) atk_state_set_add_state(states, ATK_STATE_VISITED);
  }
  std::vector<const char*> ActionNames() const override { return {"activate"}; }
  const char* ActionDescription(int) const override { return "Opens the link"; }
  void RunAction(int) override {
    if (AcceptsInput()) widget().Activate();
  }

  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    SetName(AccessibleText(link_.DisplayText()));
    if (link_.visited() != visited_) {
      visited_ = link_.visited();
      atk_object_notify_state_change(object_, ATK_STATE_VISITED, visited_);
    }
  }

 private:
  const HyperLinker& link_;
  bool visited_;
};

// Opens `uri` with the desktop's handler for its scheme, falling back to the
// desktop's handler for HTML files. True when either started.
bool OpenLinkTarget(const std::string& uri) {
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr)) return true;
  GAppInfo* html = g_app_info_get_default_for_type("text/html", FALSE);
  if (!html) return false;
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  const bool started = g_app_info_launch_uris(html, &uris, nullptr, nullptr);
  g_object_unref(html);
  return started;
}

class HyperLinkerWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  HyperLinkerWidget(HyperLinker& link, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(link, this),
        link_(link) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeFont(link.settings().font));
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &HyperLinkerWidget::OnPaint, this);
    // Hover follows the pointer through crossing and motion events, which the display
    // server sends in order with the clicks. A pointer grab would not: a press that
    // comes right after the pointer left would still be sent to the label.
    Bind(wxEVT_ENTER_WINDOW, &HyperLinkerWidget::OnPointer, this);
    Bind(wxEVT_MOTION, &HyperLinkerWidget::OnPointer, this);
    // Every leave counts. After a press on the label the toolkit reports the pointer
    // having left meanwhile as the end of its implicit grab, a crossing that the
    // toolkit's own leave event leaves out.
    g_signal_connect(m_wxwindow, "leave-notify-event", G_CALLBACK(&HyperLinkerWidget::OnLeave),
                     this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      if (IsOver(e.GetPosition())) Open();
      e.Skip();
    });
    Realize();
  }

  bool Activate() override {
    Open();
    return true;
  }

  // Role link, named by its caption, with an activate action that opens it.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    if (!IsDrawn(*this)) return MakeNativeNode(*this, nullptr);
    return std::make_unique<LinkNode>(*this, link_);
  }

 private:
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing* crossing, HyperLinkerWidget* self) {
    if (crossing->detail != GDK_NOTIFY_INFERIOR) self->link_.SetHover(false);
    return FALSE;
  }

  bool IsOver(const wxPoint& p) const { return wxRect(GetClientSize()).Contains(p); }

  void OnPointer(wxMouseEvent& e) {
    link_.SetHover(IsOver(e.GetPosition()));
    e.Skip();
  }

  void Open() {
    const Text target = link_.Target();
    if (target.empty()) return;
    if (OpenLinkTarget(GbkToUtf8(target))) link_.MarkVisited();
  }

  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ToWxColour(link_.settings().back_color)));
    dc.Clear();
    const wxRect client = DrawBorder(dc, GetSize(), link_.settings().border);
    dc.SetFont(GetFont());
    dc.SetTextForeground(TextColourOn(link_.CurrentTextColour(), link_.settings().back_color));
    DrawTextBlock(dc, ToWx(link_.DisplayText()), client, HorizontalAlign::kCentre,
                  VerticalAlign::kCentre, false);
  }

  HyperLinker& link_;
};

}  // namespace

ControlView* CreateHyperLinkerView(Control& control, const ViewHost& host) {
  return new HyperLinkerWidget(static_cast<HyperLinker&>(control), host.parent());
}

}  // namespace varnelo
