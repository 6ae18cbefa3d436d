#pragma once
// Helpers for tests that look inside web views: the engine's view of a control, its
// pages' scripts, and the engine's processes.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/window.h>

#include <webkit2/webkit2.h>

#include "tests/support/http_test_server.h"

namespace varnelo::gui_test {

// The server that every http address of a web test program reaches, as its proxy:
// the program's own pages and the tests' pages on hosts that do not exist. It answers
// a plain page unless a test sets another reply. Servers of a test's own on 127.0.0.1
// are reached directly. The engine's network process reads the proxy setting once,
// when the first web view starts it, so the server is routed in before the first test
// and lives as long as the process.
test::HttpTestServer& PageServer();
// A 200 reply with `html` as its page.
test::Reply Page(const std::string& html);
// Whether `server` has been asked for `target` (absolute, as a proxy sees it).
bool Requested(const test::HttpTestServer& server, const std::string& target);

// The engine's view inside a web view control's outer window, or null.
WebKitWebView* EngineViewIn(wxWindow* host);

// Waits until `view` shows `uri` (any address when empty) and has stopped loading.
bool WaitUntilLoaded(WebKitWebView* view, const std::string& uri = "",
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Evaluates `script` in the page of `view` and gives its value as text ("" when it
// fails, gives no value or takes over 10 s), running the event loop meanwhile.
std::string Evaluate(WebKitWebView* view, const std::string& script);

// The live processes below this one whose name (as /proc/PID/comm gives it) starts with
// `name`: "WebKitWebProces", "WebKitNetworkPr".
std::vector<pid_t> ChildProcessesNamed(const std::string& name);

}  // namespace varnelo::gui_test
