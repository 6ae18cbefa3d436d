#pragma once
// What a page may do in this program's web views and in the popups they open: the
// decisions both make the same way.

#include <webkit2/webkit2.h>

#include <string_view>

namespace varnelo {

// The settings of a web view that its pages live under. A popup gets its opener's.
struct PagePolicy {
  bool offline = false;  // no navigation to a network address
  bool silent = false;   // the engine's dialogs are answered unseen
};

// Addresses that Offline keeps a view from loading: everything fetched from a server
// (http, https, ftp, ws, wss). Local documents (about:, data:, file:) still load.
bool IsNetworkAddress(std::string_view uri);

// For a navigation decision: whether `policy` refuses the navigation's target.
bool RefusesNavigation(const PagePolicy& policy, WebKitNavigationPolicyDecision* decision);

// For a reply decision: replies that would be saved as files, attachments and what
// the engine cannot show, are turned away (ignored) so that they never start a
// download. True when the decision was taken.
bool RefuseFileReply(WebKitResponsePolicyDecision* decision);

// The Silent handling of the engine's dialogs ("script-dialog", "authenticate",
// "print"): with `silent` they are answered unseen, as if dismissed, and a page that
// asks before it is left is let go. True when the dialog was answered.
bool AnswerScriptDialog(bool silent, WebKitScriptDialog* dialog);
bool AnswerAuthentication(bool silent, WebKitAuthenticationRequest* request);
bool AnswerPrint(bool silent);

}  // namespace varnelo
