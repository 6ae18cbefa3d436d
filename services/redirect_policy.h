#pragma once
// Which redirects a fetch follows: the statuses, the limit, how a Location value
// becomes the next address, and the refusal to let an outside host send the fetch
// to an address of this machine or its private network.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "services/host_resolution.h"
#include "services/http_address.h"

namespace varnelo {

// Redirects followed in one fetch; the reply after the last of them must not be another.
inline constexpr int kMaxRedirects = 10;

// 301, 302, 303, 307 and 308 redirect; any other status with a Location is a body.
bool IsRedirectStatus(long status);

// The next address of a fetch: `location` resolved against the address that sent it.
// Nothing when it cannot be resolved or is not an address that can be fetched. A
// target on the same origin that names no user-info keeps the credentials of `from`.
std::optional<HttpAddress> RedirectTarget(const HttpAddress& from, std::string_view location);

// Loopback, unspecified, private, shared (100.64/10) or link-local, in IPv4 or IPv6,
// an IPv4-mapped IPv6 address counting as its IPv4 address.
bool IsInternalAddress(const IpAddress& address);

// Whether a redirect from `from` leads to a host with another name (compared without
// regard to case). Only such a redirect can be turned against this machine: a host
// that redirects to itself reaches nothing it could not reach already.
bool LeadsToAnotherHost(const HttpAddress& from, const HttpAddress& to);

// Whether the fetch may follow a redirect from `from` to `to`. A redirect to another
// host is refused when the target's address is internal: an IP literal (an IPv6
// literal that cannot be read counts as internal), "localhost" or a name under it, or
// a name that resolves, within `timeout`, to any internal address. A trailing dot of
// the name is ignored. A name that does not resolve is let through; the request then
// fails or goes through a proxy, as without the check.
bool MayFollowRedirect(const HttpAddress& from, const HttpAddress& to,
                       std::chrono::milliseconds timeout, std::stop_token stop);

}  // namespace varnelo
