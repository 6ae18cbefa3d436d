#pragma once
// The platform's side of addresses: reading IP literals and socket addresses, and asking
// the system's resolver for a name. The rest of the fetch sees only IpAddress; each
// platform implements these in a file of its own (host_resolution_posix.cpp here).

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
