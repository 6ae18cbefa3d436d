#pragma once
// The time and size limits of a fetch, and the trust anchors for https.

#include <chrono>
#include <cstddef>
#include <string>

namespace varnelo {

// A fetch may run on the user-interface thread, freezing it, so every wait has an end:
// an unreachable host should not hang the window for longer than a user waits.
inline constexpr std::chrono::milliseconds kFetchConnectTimeout{std::chrono::seconds(10)};
// A server that sends nothing at all for this long is given up on.
inline constexpr std::chrono::milliseconds kFetchStallTimeout{std::chrono::seconds(15)};
// Upper bound for a whole fetch, redirects included, even when data keeps trickling in.
inline constexpr std::chrono::milliseconds kFetchTotalTimeout{std::chrono::seconds(60)};
// A body that grows without end must not exhaust memory; the images fetched are a few KiB.
inline constexpr std::size_t kFetchBodyCap = std::size_t{64} * 1024 * 1024;

// Limits and trust anchors that tests shrink or replace to exercise time-outs, the
// body cap and https without waiting minutes or touching the system trust store.
struct FetchTuning {
  // For resolving a name (where the fetch resolves one itself) and, again, for connecting.
  std::chrono::milliseconds connect_timeout = kFetchConnectTimeout;
  std::chrono::milliseconds stall_timeout = kFetchStallTimeout;
  std::chrono::milliseconds total_timeout = kFetchTotalTimeout;
  std::size_t body_cap = kFetchBodyCap;
  std::string ca_file;  // when set, trust only the certificates in this PEM file
};

}  // namespace varnelo
