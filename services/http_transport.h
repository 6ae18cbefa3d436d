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
#include "services/ip_address.h"

namespace varnelo {

// How a request reaches its server.
struct RequestRoute {
  std::string proxy;  // a curl proxy string; "" for a direct connection
  // For a direct connection: whether it may reach an internal address. Each address
  // curl is about to connect to is checked before its socket exists, so a name that
  // resolves for curl to another address than it did for a redirect check, or than it
  // did for the request before, still reaches no internal address.
  bool internal_peers_allowed = true;
};

// What one request gives.
struct RequestOutcome {
  ByteSet body;                         // the reply body; empty for a redirect reply
  std::optional<std::string> location;  // the Location value of a redirect reply
  // The address the request was connected to (the proxy's, through a proxy); nothing
  // when no connection was made.
  std::optional<IpAddress> peer;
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
