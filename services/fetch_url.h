#pragma once
// Synchronous HTTP GET for the event handlers: the reply body of an address, or nothing.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

#ifndef VARNELO_BYTE_SET_DEFINED
#define VARNELO_BYTE_SET_DEFINED
// A counted sequence of bytes: a reply body or a picture box's image data.
using ByteSet = std::vector<std::uint8_t>;
#endif

// The user interface is frozen while a fetch runs, so every wait has an end:
// an unreachable host should not hang the window for longer than a user waits.
inline constexpr std::chrono::milliseconds kFetchConnectTimeout{std::chrono::seconds(10)};
// A server that sends nothing at all for this long is given up on.
inline constexpr std::chrono::milliseconds kFetchStallTimeout{std::chrono::seconds(15)};
// Upper bound for a whole fetch, redirects included, even when data keeps trickling in.
inline constexpr std::chrono::milliseconds kFetchTotalTimeout{std::chrono::seconds(60)};
// A body that grows without end must not exhaust memory; the images fetched are a few KiB.
inline constexpr std::size_t kFetchBodyCap = std::size_t{64} * 1024 * 1024;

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
//   and the final body is returned.
// - The body is read until the server closes the connection, whatever Content-Length
//   says. A connection that breaks, stalls or runs past the total time-out gives the
//   bytes received so far; a body longer than the cap gives its first cap bytes.
// - The proxy is the one the desktop configures, as GIO resolves it for the address
//   (proxy environment variables where the desktop sets nothing); no proxy credentials
//   are added.
// - Each fetch opens and closes its own connection.
// Safe to call from any thread, though the program calls it from the UI thread only.
ByteSet FetchUrl(std::string_view address) noexcept;

// Limits and trust anchors that tests shrink or replace to exercise time-outs, the
// body cap and https without waiting minutes or touching the system trust store.
struct FetchTuning {
  std::chrono::milliseconds connect_timeout = kFetchConnectTimeout;
  std::chrono::milliseconds stall_timeout = kFetchStallTimeout;
  std::chrono::milliseconds total_timeout = kFetchTotalTimeout;
  std::size_t body_cap = kFetchBodyCap;
  std::string ca_file;  // when set, trust only the certificates in this PEM file
};

// Test hook: every later FetchUrl uses `tuning`; SetFetchTuningForTesting({})
// restores the defaults.
void SetFetchTuningForTesting(FetchTuning tuning);

}  // namespace varnelo
