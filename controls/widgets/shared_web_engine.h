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
GtkWidget* NewSharedWebView();

}  // namespace varnelo
