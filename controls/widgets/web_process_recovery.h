#pragma once
// What a web view does when the web process under it ends (a crash, a kill, the
// engine's memory limit): the engine leaves the view blank, or showing a stale
// picture of the dead page, until something navigates it again.

#include <webkit2/webkit2.h>

namespace varnelo {

// A view loads the page it showed again at most once in this long; a process that
// ends again sooner gets the stopped page instead, so a page that kills its process
// each time it loads never turns into a reload loop.
inline constexpr gint64 kMinSecondsBetweenRecoveries = 30;

// From now on, when the web process under `view` ends while the view shows a page,
// the view loads that page again (a load, not a reload, so that the new process is
// the one that every view shares again), or,
// when it already did so less than kMinSecondsBetweenRecoveries ago, shows a page
// saying that the page stopped, with its address, in its place. Both are ordinary
// loads: the view's load signals follow as for any navigation.
void RecoverFromWebProcessEnd(WebKitWebView* view);

// The stopped page shown in place of `address` (UTF-8), as HTML.
char* StoppedPageHtml(const char* address);

}  // namespace varnelo
