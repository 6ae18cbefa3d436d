#pragma once
// The plain browser window in which a page's request for a new window opens.

#include <webkit2/webkit2.h>

namespace varnelo {

// Makes the web view that a new window asked for by a page in `opener` shows; the
// engine loads the page into it. The view gets a top-level window of its own once
// the engine says it is ready, follows the page's title and closes when the page
// closes it. It is not one of the program's windows: it neither keeps the program
// running nor outlives it. Its own pages' new windows open the same way. Suitable
// as the result of the engine's "create" signal.
GtkWidget* CreateWebPopupView(WebKitWebView* opener);

}  // namespace varnelo
