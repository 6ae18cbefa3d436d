// HyperLinker: text that opens its address through the desktop when pressed.

#include <gio/gio.h>
#include <wx/dcbuffer.h>

#include "controls/hyper_linker/hyper_linker.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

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

class HyperLinkerWidget : public wxWindow, public Widget {
 public:
  HyperLinkerWidget(HyperLinker& link, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(link, this),
        link_(link) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeFont(link.settings().font));
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &HyperLinkerWidget::OnPaint, this);
    Bind(wxEVT_MOTION, &HyperLinkerWidget::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
      if (!HasCapture()) link_.SetHover(false);
      e.Skip();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { link_.SetHover(false); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      Open();
      e.Skip();
    });
    Realize();
  }

  bool Activate() override {
    Open();
    return true;
  }

 private:
  void OnMotion(wxMouseEvent& e) {
    const bool inside = wxRect(GetClientSize()).Contains(e.GetPosition());
    if (inside && !link_.hover()) {
      link_.SetHover(true);
      if (!HasCapture()) CaptureMouse();
    } else if (!inside && link_.hover()) {
      link_.SetHover(false);
      if (HasCapture()) ReleaseMouse();
    }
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
    dc.SetTextForeground(ToWxColour(link_.CurrentTextColour()));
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
