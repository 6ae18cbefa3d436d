// HtmlViewer: an embedded WebKitGTK view through wxWebView, on a white host area.
//
// Where the events come from: TitleChange is wxWebView's title event. Everything else
// is taken from the engine's own signals, because wxWebView either has no event for
// it or reports it in a way the view cannot use:
// - BeforeNavigate: "decide-policy" for navigation actions. wxWebView's handler of
//   that signal refuses every request for a new window, so the view replaces it.
// - NewWindow: "create", which also replaces wxWebView's handler (that one hands back
//   the opener itself, on which the engine aborts the process).
// - DownloadBegin, NavigateComplete, DownloadComplete, DocumentComplete: "load-changed"
//   (started, committed, finished), in one handler so that DownloadComplete comes
//   before DocumentComplete. Begin and complete bracket a navigation's loading, from
//   its start to its end however it ends; files the engine saves are not reported. A
//   load that failed or was superseded completes its download but not its document;
//   the engine's error page is a document of its own.
// - ProgressChange: "notify::estimated-load-progress".
// - StatusTextChange: "mouse-target-changed", the address of the link under the pointer.
// - CommandStateChange: the back-forward list's "changed", for each direction whose
//   availability changed.

#include <wx/panel.h>
#include <wx/webview.h>

#include <webkit2/webkit2.h>

#include <string_view>

#include "controls/html_viewer/html_viewer.h"
#include "controls/html_viewer/web_popup_widget.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

Text FromUtf8(const char* utf8) { return utf8 ? Utf8ToGbk(utf8) : Text(); }

// Addresses that Offline keeps the view from loading: everything fetched from a
// server. Local documents (about:, data:, file:) still load.
bool IsNetworkAddress(std::string_view uri) {
  for (std::string_view scheme : {"http:", "https:", "ftp:", "ws:", "wss:"}) {
    if (uri.size() >= scheme.size() &&
        g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0)
      return true;
  }
  return false;
}

// Removes the handlers that `web` connected to `signal` of its engine view, so that
// the host handles the signal alone. wxWebView connects them with itself as data.
void TakeOverSignal(wxWebView* web, WebKitWebView* view, const char* signal) {
  g_signal_handlers_disconnect_matched(
      view, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
      g_signal_lookup(signal, WEBKIT_TYPE_WEB_VIEW), 0, nullptr, nullptr, dynamic_cast<void*>(web));
}

class HtmlViewerWidget : public wxPanel, public Widget, public WebEngine {
 public:
  HtmlViewerWidget(HtmlViewer& viewer, wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(viewer, this),
        viewer_(viewer) {
    SetBackgroundColour(*wxWHITE);
    // wxWebView loads about:blank while it is made; the events of that load are not
    // the page's and stay unreported (see ready_).
    web_ = wxWebView::New(this, wxID_ANY, wxString(), wxPoint(0, 0), wxDefaultSize);
    view_ = WEBKIT_WEB_VIEW(web_->GetNativeBackend());
    web_->EnableContextMenu(true);
    // Pages may open new windows from scripts without a user's click, as embedded
    // views usually let them; WebKit's popup blocking would refuse those.
    webkit_settings_set_javascript_can_open_windows_automatically(
        webkit_web_view_get_settings(view_), TRUE);
    ConnectEngine();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      web_->SetSize(GetClientSize());
      e.Skip();
    });
    web_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED,
               [this](wxWebViewEvent& e) { viewer_.RaiseTitleChange(FromWx(e.GetString())); });
    viewer.AttachEngine(this);
    Realize();
    // Offline and Silent are read from the model whenever the engine asks, so they
    // are in force from here on; then the zoom, then the initial page.
    web_->SetZoomType(wxWEBVIEW_ZOOM_TYPE_TEXT);
    ApplyZoom(viewer.zoom_level());
    const Text& initial = viewer.settings().page_address;
    if (!initial.empty()) Navigate(initial);
  }

  ~HtmlViewerWidget() override {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
    viewer_.AttachEngine(nullptr);
  }

  wxWindow* focus_target() const override { return web_; }
  // wxWebView's own SetFocus does not reach the engine's view inside its scrolled
  // container, so the view takes it directly.
  void TakeFocus() override { gtk_widget_grab_focus(GTK_WIDGET(view_)); }

  void Navigate(const Text& address) override { web_->LoadURL(ToWx(address)); }
  Text CurrentAddress() const override { return FromUtf8(webkit_web_view_get_uri(view_)); }
  Text CurrentTitle() const override { return FromWx(web_->GetCurrentTitle()); }
  void ApplyZoom(int level) override { web_->SetZoom(static_cast<wxWebViewZoom>(level)); }

 private:
  void ConnectEngine() {
    TakeOverSignal(web_, view_, "decide-policy");
    TakeOverSignal(web_, view_, "create");
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&HtmlViewerWidget::OnDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&HtmlViewerWidget::OnCreate), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&HtmlViewerWidget::OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&HtmlViewerWidget::OnLoadFailed), this);
    g_signal_connect(view_, "notify::estimated-load-progress",
                     G_CALLBACK(&HtmlViewerWidget::OnProgress), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(&HtmlViewerWidget::OnMouseTarget),
                     this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(&HtmlViewerWidget::OnScriptDialog), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(&HtmlViewerWidget::OnAuthenticate), this);
    g_signal_connect(view_, "print", G_CALLBACK(&HtmlViewerWidget::OnPrint), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                     G_CALLBACK(&HtmlViewerWidget::OnHistoryChanged), this);
    g_signal_connect(view_, "focus-in-event", G_CALLBACK(&HtmlViewerWidget::OnFocusIn), this);
    g_signal_connect(view_, "focus-out-event", G_CALLBACK(&HtmlViewerWidget::OnFocusOut), this);
  }

  // wxWebView watches a container around the engine's view for the focus and so
  // never learns that the page has it; the window's Tab handling asks the toolkit
  // which control holds the focus.
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, HtmlViewerWidget* self) {
    self->web_->GTKHandleFocusIn();
    return FALSE;
  }

  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, HtmlViewerWidget* self) {
    if (wxWindow::FindFocus() == self->web_) self->web_->GTKHandleFocusOut();
    return FALSE;
  }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, HtmlViewerWidget* self) {
    // New windows are decided in OnCreate; responses are left to the engine.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const HandlerResult result = self->viewer_.RaiseAbout(HtmlViewerEvent::kBeforeNavigate, FromUtf8(uri));
    if (Cancels(result) || (self->viewer_.offline() && uri && IsNetworkAddress(uri))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction*, HtmlViewerWidget* self) {
    if (Cancels(self->viewer_.Raise(HtmlViewerEvent::kNewWindow))) return nullptr;
    return CreateWebPopupView(view);
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent load, HtmlViewerWidget* self) {
    if (!self->ready_) {
      self->ready_ = load == WEBKIT_LOAD_FINISHED;
      return;
    }
    HtmlViewer& viewer = self->viewer_;
    switch (load) {
      case WEBKIT_LOAD_STARTED:
        self->load_failed_ = false;
        viewer.Raise(HtmlViewerEvent::kDownloadBegin);
        break;
      case WEBKIT_LOAD_REDIRECTED:
        break;
      case WEBKIT_LOAD_COMMITTED:
        viewer.RaiseAbout(HtmlViewerEvent::kNavigateComplete, FromUtf8(webkit_web_view_get_uri(view)));
        break;
      case WEBKIT_LOAD_FINISHED: {
        const bool failed = self->load_failed_;
        self->load_failed_ = false;
        // Read before the first handler runs: a handler may navigate elsewhere.
        const Text address = FromUtf8(webkit_web_view_get_uri(view));
        viewer.Raise(HtmlViewerEvent::kDownloadComplete);
        if (!failed) viewer.RaiseAbout(HtmlViewerEvent::kDocumentComplete, address);
        break;
      }
    }
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char*, GError*,
                               HtmlViewerWidget* self) {
    self->load_failed_ = true;
    return FALSE;  // the engine shows its error page
  }

  static void OnProgress(WebKitWebView* view, GParamSpec*, HtmlViewerWidget* self) {
    if (!self->ready_) return;
    self->viewer_.RaiseProgressChange(webkit_web_view_get_estimated_load_progress(view), 1.0);
  }

  static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint,
                            HtmlViewerWidget* self) {
    const Text status = webkit_hit_test_result_context_is_link(hit)
                            ? FromUtf8(webkit_hit_test_result_get_link_uri(hit))
                            : Text();
    if (status != self->viewer_.status_text()) self->viewer_.RaiseStatusTextChange(status);
  }

  static void OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                               HtmlViewerWidget* self) {
    const bool forward = webkit_web_view_can_go_forward(self->view_);
    const bool back = webkit_web_view_can_go_back(self->view_);
    if (forward != self->can_go_forward_) {
      self->can_go_forward_ = forward;
      self->viewer_.RaiseCommandStateChange(0, forward);
    }
    if (back != self->can_go_back_) {
      self->can_go_back_ = back;
      self->viewer_.RaiseCommandStateChange(1, back);
    }
  }

  // With Silent the engine's dialogs are answered unseen, as if dismissed; a page
  // that asks before it is left is let go.
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                 HtmlViewerWidget* self) {
    if (!self->viewer_.silent()) return FALSE;
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
  }

  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                 HtmlViewerWidget* self) {
    if (!self->viewer_.silent()) return FALSE;
    webkit_authentication_request_cancel(request);
    return TRUE;
  }

  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, HtmlViewerWidget* self) {
    return self->viewer_.silent();
  }

  HtmlViewer& viewer_;
  wxWebView* web_;
  WebKitWebView* view_;
  bool ready_ = false;        // the about:blank load of wxWebView's creation is over
  bool load_failed_ = false;  // the current load failed or was superseded
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
};

}  // namespace

ControlView* CreateHtmlViewerView(Control& control, const ViewHost& host) {
  return new HtmlViewerWidget(static_cast<HtmlViewer&>(control), host.parent());
}

}  // namespace varnelo
