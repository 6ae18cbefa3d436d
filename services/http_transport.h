#pragma once
// One HTTP request of a fetch, made with libcurl: the process-wide session that holds
// the fixed request settings, the callbacks that gather the reply, and a transfer loop
// that a stop request interrupts at once.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

#include "services/byte_set.h"
#include "services/fetch_tuning.h"
#include "services/http_address.h"

namespace varnelo {

// How a request reaches its server.
struct RequestRoute {
  std::string proxy;  // a curl proxy string; "" for a direct connection
  // Set for a direct connection after a redirect to another host: even if the name
  // resolves for curl to another address than it did for the redirect check, no
  // connection is made to an internal address.
  bool refuse_internal_peers = false;
};

// What one request gives.
struct RequestOutcome {
  ByteSet body;                         // the reply body; empty for a redirect reply
  std::optional<std::string> location;  // the Location value of a redirect reply
};

// The limits every later request uses; the defaults until a test sets others.
FetchTuning CurrentFetchTuning();
void SetFetchTuning(FetchTuning tuning);

// Sends one GET for `address` over a connection of its own and reads the reply to its
// end. The request line is "GET <target> HTTP/1.0" (through an HTTP proxy a plain-http
// target is the whole address, bytes as given) with the fixed old-browser User-Agent,
// one "Accept: */*", no-cache headers, no Referer; user-info goes as Basic credentials.
// The status decides nothing but whether the reply is a redirect (see
// redirect_policy.h); any other reply's body is the outcome, read until the server
// closes the connection: a connection that breaks, stalls or passes `deadline` gives
// the bytes received so far, a body longer than the cap its first cap bytes. A request
// that cannot be made gives nothing. A stop request ends the request within
// milliseconds; its outcome is then of no use.
RequestOutcome PerformRequest(const HttpAddress& address, const RequestRoute& route,
                              const FetchTuning& tuning,
                              std::chrono::steady_clock::time_point deadline, std::stop_token stop);

}  // namespace varnelo
