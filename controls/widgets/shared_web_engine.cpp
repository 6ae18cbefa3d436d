#include "controls/widgets/shared_web_engine.h"

#include "controls/widgets/web_process_recovery.h"

namespace varnelo {
namespace {

// Pages never write files. Every route to a download (a download attribute, an
// attachment reply, a reply the engine cannot show, the context menu) ends here, and
// the download is cancelled before it has a destination to write to. Views also turn
// attachment replies away before they become downloads (see web_page_policy.h).
gboolean RefuseDestination(WebKitDownload* download, char*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;  // no destination is ever given
}

void CancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(RefuseDestination), nullptr);
  webkit_download_cancel(download);
}

WebKitWebContext* MakeContext() {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  g_signal_connect(context, "download-started", G_CALLBACK(CancelDownload), nullptr);
  return context;
}

WebKitSettings* MakeSettings() {
  WebKitSettings* settings = webkit_settings_new();
  // The zoom levels scale text only.
  webkit_settings_set_zoom_text_only(settings, TRUE);
  // No page is kept alive for going back: the views go back rarely, and a page left
  // behind held its memory in the web process (going back loads it again).
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // The engine refuses window.open without a user's gesture (its popup blocking).
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  return settings;
}

// Views related to one view share its web process. This one is never shown and never
// loads anything; it only keeps the process, whichever windows come and go. Never
// destroyed: the engine's processes end with the program's.
WebKitWebView* ProcessAnchor() {
  static WebKitWebView* const anchor = [] {
    WebKitWebContext* context = MakeContext();
    WebKitSettings* settings = MakeSettings();
    auto* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
    g_object_ref_sink(view);
    g_object_unref(settings);
    g_object_unref(context);  // the view keeps it
    return view;
  }();
  return anchor;
}

// The user content of views that draw no scroll bars: a style sheet above the pages'
// own that gives no frame a bar. The pages still scroll and lay out as before.
WebKitUserContentManager* ContentWithoutScrollBars() {
  static WebKitUserContentManager* const content = [] {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
        "::-webkit-scrollbar{display:none!important}", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(manager, sheet);
    webkit_user_style_sheet_unref(sheet);
    return manager;
  }();
  return content;
}

}  // namespace

GtkWidget* NewSharedWebView(ScrollBars scroll_bars) {
  WebKitWebView* anchor = ProcessAnchor();
  GtkWidget* view =
      scroll_bars == ScrollBars::kShown
          ? webkit_web_view_new_with_related_view(anchor)
          : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", anchor, "settings",
                                    webkit_web_view_get_settings(anchor), "user-content-manager",
                                    ContentWithoutScrollBars(), nullptr));
  RecoverFromWebProcessEnd(WEBKIT_WEB_VIEW(view));
  return view;
}

}  // namespace varnelo
