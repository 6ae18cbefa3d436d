#include "controls/html_viewer/web_popup_widget.h"

#include "controls/widgets/web_process_recovery.h"

namespace varnelo {
namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

int live_popups = 0;

// One popup: its window, made hidden with the view and shown when the engine is ready,
// and the policy its pages live under. Lives until the window is destroyed.
struct Popup {
  GtkWidget* window;
  WebKitWebView* view;
  PagePolicy policy;
};

void FollowTitle(WebKitWebView* view, GParamSpec*, Popup* popup) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(popup->window), title ? title : "");
}

void ShowWhenReady(WebKitWebView* view, Popup* popup) {
  // The size the page asked for (window.open features), else a usual browser size.
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(popup->window),
                              geometry.width > 0 ? geometry.width : kDefaultWidth,
                              geometry.height > 0 ? geometry.height : kDefaultHeight);
  gtk_widget_show_all(popup->window);
}

void CloseOnRequest(WebKitWebView*, Popup* popup) { gtk_widget_destroy(popup->window); }

void Forget(GtkWidget*, Popup* popup) {
  g_signal_handlers_disconnect_by_data(popup->view, popup);
  --live_popups;
  delete popup;
}

gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      Popup* popup) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return RefuseFileReply(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      RefusesNavigation(popup->policy, WEBKIT_NAVIGATION_POLICY_DECISION(decision))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

GtkWidget* OpenNested(WebKitWebView* opener, WebKitNavigationAction* action, Popup* popup) {
  return MayOpenWebPopup(action) ? CreateWebPopupView(opener, popup->policy) : nullptr;
}

gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, Popup* popup) {
  return AnswerScriptDialog(popup->policy.silent, dialog);
}

gboolean Authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, Popup* popup) {
  return AnswerAuthentication(popup->policy.silent, request);
}

gboolean Print(WebKitWebView*, WebKitPrintOperation*, Popup* popup) {
  return AnswerPrint(popup->policy.silent);
}

}  // namespace

bool MayOpenWebPopup(WebKitNavigationAction* action) {
  return webkit_navigation_action_is_user_gesture(action) && live_popups < kMaxLivePopups;
}

GtkWidget* CreateWebPopupView(WebKitWebView* opener, const PagePolicy& policy) {
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener));
  auto* popup = new Popup{gtk_window_new(GTK_WINDOW_TOPLEVEL), view, policy};
  ++live_popups;
  gtk_container_add(GTK_CONTAINER(popup->window), GTK_WIDGET(view));
  g_signal_connect(popup->window, "destroy", G_CALLBACK(Forget), popup);
  g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicy), popup);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(ShowWhenReady), popup);
  g_signal_connect(view, "notify::title", G_CALLBACK(FollowTitle), popup);
  g_signal_connect(view, "close", G_CALLBACK(CloseOnRequest), popup);
  g_signal_connect(view, "create", G_CALLBACK(OpenNested), popup);
  g_signal_connect(view, "script-dialog", G_CALLBACK(ScriptDialog), popup);
  g_signal_connect(view, "authenticate", G_CALLBACK(Authenticate), popup);
  g_signal_connect(view, "print", G_CALLBACK(Print), popup);
  RecoverFromWebProcessEnd(view);
  return GTK_WIDGET(view);
}

int LiveWebPopups() { return live_popups; }

}  // namespace varnelo
