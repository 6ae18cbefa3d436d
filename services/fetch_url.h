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
//   and the final body is returned. An outside server cannot steer the fetch to this
//   machine or its own network (the blocks of special_addresses.h): a redirect to
//   another host whose address is internal (an IP literal or numeric host, a loopback
//   name, or, on a direct connection, a name that resolves to one) ends the fetch with
//   nothing, and nothing is sent there. On a direct connection every request after a
//   redirect is also refused an internal peer at connect time, whatever its name
//   resolved to before, unless it goes to the host name of the first request and that
//   request itself was answered from an internal address. Through a proxy, which
//   resolves names itself, no name is looked up here.
// - The proxy is the one GIO's default resolver gives for the address: in a GNOME
//   session the desktop's proxy settings, and then the proxy environment variables
//   count for nothing; elsewhere the proxy environment variables (http_proxy, also
//   for https where https_proxy is not set, https_proxy and no_proxy, in lower or
//   upper case; all_proxy is not read). User-info in the proxy's address is dropped:
//   no proxy credentials are ever sent.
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
