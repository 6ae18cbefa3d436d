#include "services/redirect_policy.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "services/ascii.h"
#include "services/host_resolution.h"
#include "services/special_addresses.h"
#include "services/url_reference.h"

namespace varnelo {
namespace {

// "localhost" and the names under it are loopback by definition (RFC 6761), whether the
// system's resolver knows them or not; curl, and many a proxy, resolve them so.
bool IsLoopbackName(std::string_view host) {
  constexpr std::string_view kUnderLocalhost = ".localhost";
  return EqualsIgnoringAsciiCase(host, "localhost") ||
         (host.size() >= kUnderLocalhost.size() &&
          EqualsIgnoringAsciiCase(host.substr(host.size() - kUnderLocalhost.size()),
                                  kUnderLocalhost));
}

}  // namespace

bool IsRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HttpAddress> RedirectTarget(const HttpAddress& from, std::string_view location) {
  const std::optional<std::string> resolved = ResolveUrlReference(ParserUrl(from), location);
  if (!resolved) return std::nullopt;
  std::optional<HttpAddress> target = ParseHttpAddress(*resolved);
  if (target && !target->has_user_info && SameOrigin(*target, from)) {
    target->has_user_info = from.has_user_info;
    target->user = from.user;
    target->password = from.password;
  }
  return target;
}

bool LeadsToAnotherHost(const HttpAddress& from, const HttpAddress& to) {
  return !EqualsIgnoringAsciiCase(from.host, to.host);
}

bool MayFollowRedirect(const HttpAddress& from, const HttpAddress& to, Connector connector,
                       std::chrono::milliseconds timeout, std::stop_token stop) {
  if (!LeadsToAnotherHost(from, to)) return true;
  std::string_view host = to.host;
  // A trailing dot names the same host; the system's resolver may not know the name
  // with it, while curl or a proxy strips it.
  if (host.ends_with('.')) host.remove_suffix(1);
  if (std::optional<IpAddress> literal = ParseIpLiteral(host)) return !IsInternalAddress(*literal);
  // Numbers that resolvers and proxies take for an address without asking anyone.
  if (std::optional<IpAddress> number = ParseNumericIpv4(host)) return !IsInternalAddress(*number);
  // Brackets that hold no address, or an IPv6 address without them: no name at all.
  if (host.starts_with('[') || host.find(':') != std::string_view::npos) return false;
  if (IsLoopbackName(host)) return false;
  if (connector == Connector::kProxy) return true;
  const std::vector<IpAddress> addresses = ResolveHostName(host, timeout, std::move(stop));
  return std::none_of(addresses.begin(), addresses.end(), IsInternalAddress);
}

bool MayConnectToInternalPeer(const HttpAddress& first, bool first_peer_was_internal,
                              const HttpAddress& hop) {
  return first_peer_was_internal && !LeadsToAnotherHost(first, hop);
}

}  // namespace varnelo
