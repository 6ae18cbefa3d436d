#pragma once
// Addresses as the fetch meets them: IP literals in a host part (read by our own parser,
// host_resolution.cpp, the same on every platform), socket addresses and the system's
// resolver (host_resolution_sockets.cpp: BSD sockets or Winsock). The rest of the fetch
// sees only IpAddress.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "services/ip_address.h"

struct sockaddr;  // the platform's socket address; only the implementation looks inside

namespace varnelo {

// The address that a host part names literally: dotted-decimal IPv4 ("192.0.2.1") or
// an IPv6 literal in brackets ("[2001:db8::1]", a zone such as "%25eth0" allowed).
// Nothing for a name, or for brackets around anything else.
std::optional<IpAddress> ParseIpLiteral(std::string_view host);

// The IP address of an AF_INET or AF_INET6 socket address; nothing for other families.
std::optional<IpAddress> IpAddressOf(const sockaddr* address);

// The addresses the system's resolver (getaddrinfo) gives for `name`, in its order.
// Empty when the name does not resolve, when `timeout` passes first or when a stop is
// requested; the caller tells the last from the others by `stop`. The look-up runs on
// a thread of its own, which finishes by itself when the caller no longer waits.
std::vector<IpAddress> ResolveHostName(std::string_view name, std::chrono::milliseconds timeout,
                                       std::stop_token stop);

}  // namespace varnelo
