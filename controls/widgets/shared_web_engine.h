#pragma once
// The program's one web engine: every web view, popups included, runs its pages in one
// web process and fetches through one network process, for the program's lifetime.

#include <webkit2/webkit2.h>

namespace varnelo {

// A new engine view (a floating reference, as GTK makes widgets) in the program's web
// process. The first call starts the engine: a context that keeps nothing on disk
// (no caches, cookies or storage) and refuses every download, and a hidden view that
// is never shown and lives as long as the program, so that the process outlives any
// window. The views share one WebKitSettings object.
//
// A view too small to show its page (a 1 × 1 visit counter) is made without scroll
// bars: the engine's overlay bars show for a few seconds after every load and then
// fade, and the fading repainted such a view, and the window behind it, some 30 times
// a second while nobody could see it.
enum class ScrollBars { kShown, kNone };
GtkWidget* NewSharedWebView(ScrollBars scroll_bars);

}  // namespace varnelo
