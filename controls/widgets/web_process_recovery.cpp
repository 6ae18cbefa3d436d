#include "controls/widgets/web_process_recovery.h"

#include <cstring>

namespace varnelo {
namespace {

constexpr char kLastRecoveryKey[] = "varnelo-last-recovery";

bool ShowsAPage(const char* uri) { return uri && *uri && std::strcmp(uri, "about:blank") != 0; }

// How long a view may stay without starting the load that recovers it; then it loads
// its address directly.
constexpr guint kRecoveryStartSeconds = 5;
constexpr char kLoadStartedKey[] = "varnelo-load-started";

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) g_object_set_data(G_OBJECT(view), kLoadStartedKey, view);
}

struct PendingRecovery {
  WebKitWebView* view;  // one reference
  char* address;
};

// Now and then the move to the current history item starts no load at all (seen for a
// view on a hidden tab page): the view would stay blank.
gboolean CheckRecoveryStarted(gpointer data) {
  auto* pending = static_cast<PendingRecovery*>(data);
  WebKitWebView* view = pending->view;
  const bool live = gtk_widget_get_parent(GTK_WIDGET(view)) != nullptr;
  if (live && !g_object_get_data(G_OBJECT(view), kLoadStartedKey))
    webkit_web_view_load_uri(view, pending->address);
  g_object_unref(view);
  g_free(pending->address);
  g_free(pending);
  return G_SOURCE_REMOVE;
}

void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer) {
  // The program ends a process only when it goes itself.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (!ShowsAPage(uri)) return;
  const gint64 now = g_get_monotonic_time();
  auto* last = static_cast<gint64*>(g_object_get_data(G_OBJECT(view), kLastRecoveryKey));
  if (!last) {
    last = g_new0(gint64, 1);
    *last = now - kMinSecondsBetweenRecoveries * G_USEC_PER_SEC - 1;
    g_object_set_data_full(G_OBJECT(view), kLastRecoveryKey, last, g_free);
  }
  if (now - *last > kMinSecondsBetweenRecoveries * G_USEC_PER_SEC) {
    *last = now;
    g_object_set_data(G_OBJECT(view), kLoadStartedKey, nullptr);
    auto* pending = g_new0(PendingRecovery, 1);
    pending->view = WEBKIT_WEB_VIEW(g_object_ref(view));
    pending->address = g_strdup(uri);
    g_timeout_add_seconds(kRecoveryStartSeconds, &CheckRecoveryStarted, pending);
    // A move to the current history item: no entry is added, and unlike a reload it
    // starts the new process as a first load does, the one every view shares.
    WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(view);
    if (WebKitBackForwardListItem* current = webkit_back_forward_list_get_current_item(history)) {
      webkit_web_view_go_to_back_forward_list_item(view, current);
    } else {
      char* address = g_strdup(uri);  // the view's own string changes with the load
      webkit_web_view_load_uri(view, address);
      g_free(address);
    }
    return;
  }
  // The address is the view's own until the stopped page replaces it.
  char* address = g_strdup(uri);
  char* html = StoppedPageHtml(address);
  // Shown as that address, so that reloading it tries the page itself again.
  webkit_web_view_load_alternate_html(view, html, address, nullptr);
  g_free(html);
  g_free(address);
}

}  // namespace

char* StoppedPageHtml(const char* address) {
  char* shown = g_markup_escape_text(address, -1);
  char* html = g_strdup_printf(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>网页已停止运行</title>"
      "<style>body{font:13px sans-serif;margin:16px;color:#333}"
      "p.address{word-break:break-all;color:#666}</style></head><body>"
      "<h3>网页已停止运行</h3><p>显示此网页的进程已结束。</p><p class=\"address\">%s</p>"
      "</body></html>",
      shown);
  g_free(shown);
  return html;
}

void RecoverFromWebProcessEnd(WebKitWebView* view) {
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
}

}  // namespace varnelo
