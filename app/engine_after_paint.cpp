#include "app/engine_after_paint.h"

#include <gtk/gtk.h>
#include <malloc.h>

#include "controls/widgets/web_engine_start.h"

namespace varnelo {
namespace {

constexpr guint kLatestStartMs = 1000;
// By then the engine's start in this process (its objects for the views, the first
// loads) is over.
constexpr guint kTrimAfterStartMs = 2000;

guint fallback_source = 0;

// Start-up leaves freed blocks amid the heap (parsed templates, styles, the engine's
// start), where glibc keeps them resident: about 1.7 MiB, given back here.
gboolean TrimHeap(gpointer) {
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

gboolean StartNow(gpointer) {
  if (fallback_source) g_source_remove(fallback_source);
  fallback_source = 0;
  if (WebEngineStarted()) return G_SOURCE_REMOVE;
  // What the window drew goes to the display before the engine takes the thread.
  gdk_display_flush(gdk_display_get_default());
  StartWebEngine();
  g_timeout_add(kTrimAfterStartMs, TrimHeap, nullptr);
  return G_SOURCE_REMOVE;
}

gboolean StartAtTheLatest(gpointer) {
  fallback_source = 0;
  StartNow(nullptr);
  return G_SOURCE_REMOVE;
}

// After the window's first drawing; the engine starts once this frame's paint cycle
// is over, when the main loop next idles.
void AfterDraw(GtkWidget* window, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&AfterDraw), nullptr);
  if (!WebEngineStarted()) g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, StartNow, nullptr, nullptr);
}

}  // namespace

void HoldWebEngineUntilFirstPaint() { HoldWebEngine(); }

void StartWebEngineOncePainted(wxWindow* frame) {
  if (WebEngineStarted()) return;
  GtkWidget* window = frame ? frame->GetHandle() : nullptr;
  if (window) g_signal_connect_after(window, "draw", G_CALLBACK(AfterDraw), nullptr);
  fallback_source = g_timeout_add(kLatestStartMs, StartAtTheLatest, nullptr);
}

}  // namespace varnelo
