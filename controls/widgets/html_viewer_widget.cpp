// HtmlViewer: an embedded WebKitGTK view through wxWebView, on a white host area.

#include <wx/panel.h>
#include <wx/webview.h>

#include "controls/html_viewer.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

class HtmlViewerWidget : public wxPanel, public Widget, public WebEngine {
 public:
  HtmlViewerWidget(HtmlViewer& viewer, wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(viewer, this),
        viewer_(viewer) {
    SetBackgroundColour(*wxWHITE);
    const Text& initial = viewer.TextSetting("PageAddress");
    // Created blank so the handlers below see the first navigation too.
    web_ = wxWebView::New(this, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize);
    web_->EnableContextMenu(true);
    web_->SetZoomType(wxWEBVIEW_ZOOM_TYPE_TEXT);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      web_->SetSize(GetClientSize());
      e.Skip();
    });
    web_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& e) {
      const HandlerResult result =
          viewer_.RaiseAbout(event::kBeforeNavigate, FromWx(e.GetURL()));
      if (result && *result == 0) e.Veto();
    });
    web_->Bind(wxEVT_WEBVIEW_NAVIGATED, [this](wxWebViewEvent& e) {
      viewer_.RaiseAbout(event::kNavigateComplete, FromWx(e.GetURL()));
    });
    web_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& e) {
      viewer_.RaiseAbout(event::kDocumentComplete, FromWx(e.GetURL()));
    });
    web_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED,
               [this](wxWebViewEvent& e) { viewer_.RaiseTitleChange(FromWx(e.GetString())); });
    viewer.AttachEngine(this);
    Realize();
    ApplyZoom(viewer.zoom_level());
    if (!initial.empty()) Navigate(initial);
  }

  ~HtmlViewerWidget() override { viewer_.AttachEngine(nullptr); }

  wxWindow* focus_target() const override { return web_; }

  void Navigate(const Text& address) override { web_->LoadURL(ToWx(address)); }
  Text CurrentAddress() const override { return FromWx(web_->GetCurrentURL()); }
  Text CurrentTitle() const override { return FromWx(web_->GetCurrentTitle()); }
  void ApplyZoom(int level) override { web_->SetZoom(static_cast<wxWebViewZoom>(level)); }

 private:
  HtmlViewer& viewer_;
  wxWebView* web_;
};

}  // namespace

Widget* CreateHtmlViewerWidget(Control& control, wxWindow* parent) {
  return new HtmlViewerWidget(static_cast<HtmlViewer&>(control), parent);
}

}  // namespace varnelo
