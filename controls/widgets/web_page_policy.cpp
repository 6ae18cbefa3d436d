#include "controls/widgets/web_page_policy.h"

#include <libsoup/soup.h>

namespace varnelo {
namespace {

// Content-Disposition: attachment, whatever its case and parameters.
bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* disposition =
      headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (!disposition) return false;
  while (*disposition == ' ' || *disposition == '\t') ++disposition;
  constexpr std::string_view kAttachment = "attachment";
  return g_ascii_strncasecmp(disposition, kAttachment.data(), kAttachment.size()) == 0;
}

}  // namespace

bool IsNetworkAddress(std::string_view uri) {
  for (std::string_view scheme : {"http:", "https:", "ftp:", "ws:", "wss:"}) {
    if (uri.size() >= scheme.size() &&
        g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0)
      return true;
  }
  return false;
}

bool RefusesNavigation(const PagePolicy& policy, WebKitNavigationPolicyDecision* decision) {
  if (!policy.offline) return false;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri && IsNetworkAddress(uri);
}

bool RefuseFileReply(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  if (!IsAttachment(response) && webkit_response_policy_decision_is_mime_type_supported(decision))
    return false;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

bool AnswerScriptDialog(bool silent, WebKitScriptDialog* dialog) {
  if (!silent) return false;
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return true;
}

bool AnswerAuthentication(bool silent, WebKitAuthenticationRequest* request) {
  if (!silent) return false;
  webkit_authentication_request_cancel(request);
  return true;
}

bool AnswerPrint(bool silent) { return silent; }

}  // namespace varnelo
