#pragma once
// HTTP GET for the event handlers: the reply body of an address, or nothing.

#include <stop_token>
#include <string_view>

#include "services/byte_set.h"
#include "services/fetch_tuning.h"

namespace varnelo {

// Fetches `address` with an HTTP/1.0 GET and returns the reply body, whatever its
// status (a 404 page is a body like any other). Never throws, never prints; any
// failure gives the empty ByteSet.
//
// - Only http and https addresses are fetched (https verified against the system
//   trust store); an empty address, another scheme or no scheme gives empty, and
//   nothing is sent.
// - The address is taken as bytes: nothing is percent-encoded or decoded, "." and
//   ".." path segments are resolved, the fragment from the first "#" is dropped.
//   Leading and trailing blanks are trimmed; any other control byte makes it invalid.
//   User-info is sent as Basic credentials. Limits: host 256 bytes, user name and
//   password 128 each, everything after the host 2048 (fragment included), port 1..65535.
// - The request carries the fixed old-browser User-Agent, one "Accept: */*", no
//   Referer, and asks every cache on the way for a fresh copy; nothing is cached here.
// - Redirects (301, 302, 303, 307, 308, at most 10) are followed to http/https targets
//   and the final body is returned. A redirect to another host whose address is
//   loopback, private, link-local or unspecified (an IP literal, or a name that
//   resolves to one) ends the fetch with nothing, and nothing is sent there.
// - The body is read until the server closes the connection, whatever Content-Length
//   says. A connection that breaks, stalls or runs past the total time-out gives the
//   bytes received so far; a body longer than the cap gives its first cap bytes.
// - The proxy is the one the desktop configures, as GIO resolves it for the address
//   (proxy environment variables where the desktop sets nothing); no proxy credentials
//   are added.
// - Each fetch opens and closes its own connection.
// - A stop request through `stop` ends the fetch within milliseconds, wherever it is
//   (proxy look-up, name resolution, connecting, reading, between redirects), and the
//   result is then empty.
// Safe to call from several threads at once.
ByteSet FetchUrl(std::string_view address, std::stop_token stop = {}) noexcept;

// Test hook: every later FetchUrl uses `tuning`; SetFetchTuningForTesting({})
// restores the defaults.
void SetFetchTuningForTesting(FetchTuning tuning);

}  // namespace varnelo
