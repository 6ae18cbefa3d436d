// HtmlViewer: a WebKitGTK view of the program's shared engine (shared_web_engine.h),
// on a white host area.
//
// The view is owned here rather than through wxWebView, which gives every view an
// engine process of its own and cannot make related views. It sits in a plain GTK
// container that the toolkit wraps: the toolkit listens for keys on the container, so
// it hears only the keys the page passed on (Tab and Esc included). The engine view
// joins the container once the engine may start (web_engine_start.h: at start-up,
// after MainWindow's first paint); until then the model keeps the address, and the view
// loads the last one written when it joins.
//
// Where the events come from, all engine signals:
// - BeforeNavigate: "decide-policy" for navigation actions.
// - NewWindow: "create", once the request may open a window at all (a user's gesture,
//   fewer popups than the limit; web_popup_widget.h).
// - DownloadBegin, NavigateComplete, DownloadComplete, DocumentComplete: "load-changed"
//   (started, committed, finished), in one handler so that DownloadComplete comes
//   before DocumentComplete. Begin and complete bracket a navigation's loading, from
//   its start to its end however it ends; the engine saves no files. A load that
//   failed or was superseded completes its download but not its document; the
//   engine's error page is a document of its own.
// - ProgressChange: "notify::estimated-load-progress".
// - StatusTextChange: "mouse-target-changed", the address of the link under the pointer.
// - TitleChange: "notify::title".
// - CommandStateChange: the back-forward list's "changed", for each direction whose
//   availability changed.

#include <wx/nativewin.h>
#include <wx/panel.h>

#include <webkit2/webkit2.h>

#include <array>
#include <memory>

#include "controls/focus_order.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/html_viewer/web_popup_widget.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/shared_web_engine.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/web_engine_start.h"
#include "controls/widgets/web_page_policy.h"
#include "controls/widgets/web_view_focus.h"
#include "controls/widgets/widget.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

Text FromUtf8(const char* utf8) { return utf8 ? Utf8ToGbk(utf8) : Text(); }

// The event time of the last Tab key press whose focus move a web view made itself.
guint32 handed_over_tab_press = 0;

// A view narrower or lower than this shows no page to speak of (a visit counter of
// 1 × 1): it is one Tab stop that says what it holds, and its page's links stay out
// of the Tab order.
constexpr int kSmallestShowingView = 8;

// Text zoom factors of ZoomLevel 0 to 4, smallest to largest; 2 is the page's own size.
constexpr std::array<double, 5> kZoomFactors = {0.4, 0.7, 1.0, 1.3, 1.6};

class HtmlViewerWidget : public wxPanel, public Widget, public WebEngine {
 public:
  HtmlViewerWidget(HtmlViewer& viewer, wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(viewer, this),
        viewer_(viewer) {
    SetBackgroundColour(*wxWHITE);
    holder_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    host_ = new wxNativeWindow(this, wxID_ANY, holder_);
    host_->SetSize(GetClientSize());
    if (!ShowsPage()) {
      gtk_widget_set_can_focus(holder_, TRUE);
      g_signal_connect(holder_, "focus-in-event", G_CALLBACK(&HtmlViewerWidget::OnFocusIn), this);
      g_signal_connect(holder_, "focus-out-event", G_CALLBACK(&HtmlViewerWidget::OnFocusOut), this);
    }
    // ATK tells no one of an object's first name: give it an empty one, so that the
    // name it gets when the window is exposed reaches the engine's view too.
    AtkObject* holder_object = gtk_widget_get_accessible(holder_);
    atk_object_set_name(holder_object, "");
    g_signal_connect(holder_object, "notify::accessible-name",
                     G_CALLBACK(&HtmlViewerWidget::OnHolderNamed), this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      host_->SetSize(GetClientSize());
      e.Skip();
    });
    Realize();
    // Until the engine is there the model keeps the address: the view loads the
    // last one assigned when it joins.
    engine_wait_ = WhenWebEngineReady([this] { JoinEngine(); });
  }

  ~HtmlViewerWidget() override {
    if (view_) {
      g_signal_handlers_disconnect_by_data(view_, this);
      g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
    }
    if (window_) g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(holder_, this);
    g_signal_handlers_disconnect_by_data(gtk_widget_get_accessible(holder_), this);
    viewer_.AttachEngine(nullptr);
  }

  wxWindow* focus_target() const override { return host_; }
  void TakeFocus() override {
    if (!ShowsPage()) {
      gtk_widget_grab_focus(holder_);
    } else if (view_) {
      gtk_widget_grab_focus(GTK_WIDGET(view_));
    }
  }
  // Named like a field (its window's word for it, a label, its template name). The box
  // that holds the engine's view takes the name, and passes it on to the engine's object
  // for the page, which takes the focus, once there is one. A view too small to show its
  // page stands for it with the box, which takes its focus.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    return MakeNativeNode(*this, ShowsPage() ? static_cast<GtkWidget*>(GetHandle()) : holder_,
                          holder_, NameFrom::kBesideOrGroup);
  }

  void Navigate(const Text& address) override {
    webkit_web_view_load_uri(view_, GbkToUtf8(address).c_str());
  }
  Text CurrentAddress() const override { return FromUtf8(webkit_web_view_get_uri(view_)); }
  Text CurrentTitle() const override { return FromUtf8(webkit_web_view_get_title(view_)); }
  void ApplyZoom(int level) override {
    webkit_web_view_set_zoom_level(view_, kZoomFactors[static_cast<std::size_t>(level)]);
  }

 private:
  bool ShowsPage() const {
    return viewer_.width() >= kSmallestShowingView && viewer_.height() >= kSmallestShowingView;
  }
  PagePolicy policy() const { return {viewer_.offline(), viewer_.silent()}; }

  static void OnHolderNamed(AtkObject*, GParamSpec*, HtmlViewerWidget* self) {
    self->PassNameToView();
  }
  void PassNameToView() {
    if (!view_ || !ShowsPage()) return;
    const char* name = atk_object_get_name(gtk_widget_get_accessible(holder_));
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(view_)), name ? name : "");
  }

  void JoinEngine() {
    view_ = WEBKIT_WEB_VIEW(NewSharedWebView(ShowsPage() ? ScrollBars::kShown : ScrollBars::kNone));
    gtk_box_pack_start(GTK_BOX(holder_), GTK_WIDGET(view_), TRUE, TRUE, 0);
    gtk_widget_show(GTK_WIDGET(view_));
    if (!ShowsPage()) gtk_widget_set_can_focus(GTK_WIDGET(view_), FALSE);
    PassNameToView();
    ConnectEngine();
    viewer_.AttachEngine(this);
    // Offline and Silent are read from the model whenever the engine asks, so they
    // are in force from here on; then the zoom, then the page.
    ApplyZoom(viewer_.zoom_level());
    const Text& page = viewer_.settings().page_address;
    if (!page.empty()) Navigate(page);
  }

  void ConnectEngine() {
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&HtmlViewerWidget::OnDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&HtmlViewerWidget::OnCreate), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&HtmlViewerWidget::OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&HtmlViewerWidget::OnLoadFailed), this);
    g_signal_connect(view_, "notify::estimated-load-progress",
                     G_CALLBACK(&HtmlViewerWidget::OnProgress), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(&HtmlViewerWidget::OnTitle), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(&HtmlViewerWidget::OnMouseTarget),
                     this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(&HtmlViewerWidget::OnScriptDialog), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(&HtmlViewerWidget::OnAuthenticate), this);
    g_signal_connect(view_, "print", G_CALLBACK(&HtmlViewerWidget::OnPrint), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed",
                     G_CALLBACK(&HtmlViewerWidget::OnHistoryChanged), this);
    g_signal_connect(view_, "focus-in-event", G_CALLBACK(&HtmlViewerWidget::OnFocusIn), this);
    g_signal_connect(view_, "focus-out-event", G_CALLBACK(&HtmlViewerWidget::OnFocusOut), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(&HtmlViewerWidget::OnKeyPress), this);
    // The engine hands the focus back through the top-level window (see OnFocusMove).
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    if (GTK_IS_WINDOW(top)) {
      window_ = top;
      g_signal_connect(window_, "focus", G_CALLBACK(&HtmlViewerWidget::OnFocusMove), this);
    }
  }

  // The toolkit watches the container for the focus and so never learns that the page
  // has it; the window's Tab handling asks the toolkit which control holds the focus.
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, HtmlViewerWidget* self) {
    self->host_->GTKHandleFocusIn();
    return FALSE;
  }

  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, HtmlViewerWidget* self) {
    if (wxWindow::FindFocus() == self->host_) self->host_->GTKHandleFocusOut();
    return FALSE;
  }

  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* key, HtmlViewerWidget* self) {
    if (key->keyval == GDK_KEY_Tab || key->keyval == GDK_KEY_ISO_Left_Tab ||
        key->keyval == GDK_KEY_KP_Tab)
      self->last_tab_press_ = key->time;
    return FALSE;  // the page has it first
  }

  // When Tab or Shift+Tab takes the page's focus past its last or first element (or
  // the page has nothing to focus), the engine hands the focus back by asking GTK to
  // move it on from the view along GTK's own chain, which follows the controls' places
  // on screen and stops at any container that takes the focus, not the window's rule.
  // The view moves it by the rule instead, and marks the key press as done: the
  // engine often passes the same press on to the window too. The window's own Tab
  // handling never asks GTK to move the focus, so this is the engine's request.
  static gboolean OnFocusMove(GtkWidget* window, GtkDirectionType direction,
                              HtmlViewerWidget* self) {
    const bool backward = direction == GTK_DIR_TAB_BACKWARD;
    if (gtk_window_get_focus(GTK_WINDOW(window)) != GTK_WIDGET(self->view_) ||
        (direction != GTK_DIR_TAB_FORWARD && !backward))
      return FALSE;
    handed_over_tab_press = self->last_tab_press_;
    Control* next = NextFocus(self->viewer_.window(), &self->viewer_, backward);
    if (next && next != &self->viewer_ && next->view()) next->view()->TakeFocus();
    return TRUE;
  }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, HtmlViewerWidget* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
      return RefuseFileReply(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    // New windows are decided in OnCreate.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const HandlerResult result =
        self->viewer_.RaiseAbout(HtmlViewerEvent::kBeforeNavigate, FromUtf8(uri));
    if (Cancels(result) || RefusesNavigation(self->policy(), navigation)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action,
                             HtmlViewerWidget* self) {
    if (!MayOpenWebPopup(action)) return nullptr;
    if (Cancels(self->viewer_.Raise(HtmlViewerEvent::kNewWindow))) return nullptr;
    // The handler ran the event loop perhaps: look at the limit again.
    if (!MayOpenWebPopup(action)) return nullptr;
    return CreateWebPopupView(view, self->policy());
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent load, HtmlViewerWidget* self) {
    HtmlViewer& viewer = self->viewer_;
    switch (load) {
      case WEBKIT_LOAD_STARTED:
        self->load_failed_ = false;
        viewer.Raise(HtmlViewerEvent::kDownloadBegin);
        break;
      case WEBKIT_LOAD_REDIRECTED: break;
      case WEBKIT_LOAD_COMMITTED:
        viewer.RaiseAbout(HtmlViewerEvent::kNavigateComplete,
                          FromUtf8(webkit_web_view_get_uri(view)));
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
    self->viewer_.RaiseProgressChange(webkit_web_view_get_estimated_load_progress(view), 1.0);
  }

  static void OnTitle(WebKitWebView* view, GParamSpec*, HtmlViewerWidget* self) {
    self->viewer_.RaiseTitleChange(FromUtf8(webkit_web_view_get_title(view)));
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

  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                 HtmlViewerWidget* self) {
    return AnswerScriptDialog(self->viewer_.silent(), dialog);
  }

  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                 HtmlViewerWidget* self) {
    return AnswerAuthentication(self->viewer_.silent(), request);
  }

  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, HtmlViewerWidget* self) {
    return AnswerPrint(self->viewer_.silent());
  }

  HtmlViewer& viewer_;
  WebKitWebView* view_ = nullptr;  // once the engine is there
  GtkWidget* holder_;              // the container of view_
  wxNativeWindow* host_;           // wraps holder_
  std::unique_ptr<WebEngineWait> engine_wait_;
  GtkWidget* window_ = nullptr;  // the top-level GTK window
  bool load_failed_ = false;     // the current load failed or was superseded
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
  guint32 last_tab_press_ = 0;  // event time of the last Tab key press the page got
};
}  // namespace

bool TabPressHandedOverByWebView(long timestamp) {
  return timestamp != 0 && static_cast<guint32>(timestamp) == handed_over_tab_press;
}

ControlView* CreateHtmlViewerView(Control& control, const ViewHost& host) {
  return new HtmlViewerWidget(static_cast<HtmlViewer&>(control), host.parent());
}

}  // namespace varnelo
