#pragma once
// Which redirects a fetch follows: the statuses, the limit, how a Location value
// becomes the next address, and the refusal to let an outside host send the fetch
// to an address of this machine or its own network.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string_view>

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

// Whether a redirect from `from` leads to a host with another name (compared without
// regard to case).
bool LeadsToAnotherHost(const HttpAddress& from, const HttpAddress& to);

// Who connects to the target of a redirect, and so whose resolver counts.
enum class Connector {
  kThisProgram,  // a direct connection: the system's resolver here finds the address
  kProxy,        // the proxy resolves the name; a resolver here would only cost time
};

// Whether the fetch may follow a redirect from `from` to `to`. A redirect to another
// host is refused when the target's host is internal (see special_addresses.h) as
// written: an IP literal, a numeric IPv4 host ("127.1", "2130706433"), an IPv6 literal
// that cannot be read, a colon outside brackets, "localhost" or a name under it. A
// trailing dot of the name is ignored. For a direct connection a name is also refused
// when it resolves, within `timeout`, to any internal address; a name that does not
// resolve is let through (the request then fails). Through a proxy no name is looked
// up here. Either way the connection itself is checked again (MayConnectToInternalPeer).
bool MayFollowRedirect(const HttpAddress& from, const HttpAddress& to, Connector connector,
                       std::chrono::milliseconds timeout, std::stop_token stop);

// Whether the direct connection of a request after a redirect may reach an internal
// address, whatever the name resolved to when the redirect was checked. Only the host
// name of the fetch's first request keeps the trust of that request, and only when its
// own connection went to an internal address (the user's setting points there); every
// other request after a redirect, to the same name as the one before or not, is kept
// from internal addresses, so a name that answers otherwise from one look-up to the
// next (DNS rebinding) gains nothing.
bool MayConnectToInternalPeer(const HttpAddress& first, bool first_peer_was_internal,
                              const HttpAddress& hop);

}  // namespace varnelo
