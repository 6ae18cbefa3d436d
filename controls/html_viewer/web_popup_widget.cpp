#include "controls/html_viewer/web_popup_widget.h"

namespace varnelo {
namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

void FollowTitle(WebKitWebView* view, GParamSpec*, GtkWindow* window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(window, title ? title : "");
}

void ShowWhenReady(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The size the page asked for (window.open features), else a usual browser size.
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(window),
                              geometry.width > 0 ? geometry.width : kDefaultWidth,
                              geometry.height > 0 ? geometry.height : kDefaultHeight);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  FollowTitle(view, nullptr, GTK_WINDOW(window));
  g_signal_connect(view, "notify::title", G_CALLBACK(FollowTitle), window);
  gtk_widget_show_all(window);
}

void CloseOnRequest(WebKitWebView* view, gpointer) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  gtk_widget_destroy(top);
}

GtkWidget* OpenNested(WebKitWebView* opener, WebKitNavigationAction*, gpointer) {
  return CreateWebPopupView(opener);
}

}  // namespace

GtkWidget* CreateWebPopupView(WebKitWebView* opener) {
  GtkWidget* view = webkit_web_view_new_with_related_view(opener);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(ShowWhenReady), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(CloseOnRequest), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(OpenNested), nullptr);
  return view;
}

}  // namespace varnelo
