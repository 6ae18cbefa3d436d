#pragma once
// The plain browser window in which a page's request for a new window opens.

#include <webkit2/webkit2.h>

#include "controls/widgets/web_page_policy.h"

namespace varnelo {

// At most this many popups live at once in the whole program.
inline constexpr int kMaxLivePopups = 3;

// Whether a page's request for a new window (the engine's "create" signal with
// `action`) may open one: it comes from a user's gesture and fewer than
// kMaxLivePopups popups live.
bool MayOpenWebPopup(WebKitNavigationAction* action);

// Makes the web view that a new window asked for by a page in `opener` shows; the
// engine loads the page into it. It lives in the opener's web process under the
// opener's `policy` (Offline, Silent; no downloads, as every view). The view gets a
// top-level window of its own once the engine says it is ready, follows the page's
// title and closes when the page closes it. It is not one of the program's windows:
// it neither keeps the program running nor outlives it. Its own pages' new windows
// open the same way, under the same policy and limits. Suitable as the result of the
// engine's "create" signal once MayOpenWebPopup has agreed.
GtkWidget* CreateWebPopupView(WebKitWebView* opener, const PagePolicy& policy);

// How many popups live now.
int LiveWebPopups();

}  // namespace varnelo
