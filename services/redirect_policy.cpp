#include "services/redirect_policy.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "services/ascii.h"

namespace varnelo {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Resolves a Location value against the address that sent it.
std::optional<std::string> ResolveReference(const std::string& base, const std::string& ref) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, ref.c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) != CURLUE_OK) {
    return std::nullopt;
  }
  char* resolved = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK) return std::nullopt;
  std::string result(resolved);
  curl_free(resolved);
  return result;
}

// Whether the first `bits` bits of `bytes` equal those of `prefix`.
bool InPrefix(const std::uint8_t* bytes, std::initializer_list<std::uint8_t> prefix, int bits) {
  const std::uint8_t* wanted = prefix.begin();
  for (int i = 0; bits > 0; ++i, bits -= 8) {
    const std::uint8_t mask = bits >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - bits));
    if ((bytes[i] & mask) != (wanted[i] & mask)) return false;
  }
  return true;
}

bool IsInternalIpv4(const std::uint8_t* b) {
  return InPrefix(b, {0}, 8) ||          // "this network", 0.0.0.0 among it
         InPrefix(b, {10}, 8) ||         // private
         InPrefix(b, {100, 64}, 10) ||   // shared address space (carrier NAT)
         InPrefix(b, {127}, 8) ||        // loopback
         InPrefix(b, {169, 254}, 16) ||  // link-local
         InPrefix(b, {172, 16}, 12) ||   // private
         InPrefix(b, {192, 168}, 16);    // private
}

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
  const std::optional<std::string> resolved =
      ResolveReference(ParserUrl(from), std::string(location));
  if (!resolved) return std::nullopt;
  std::optional<HttpAddress> target = ParseHttpAddress(*resolved);
  if (target && !target->has_user_info && SameOrigin(*target, from)) {
    target->has_user_info = from.has_user_info;
    target->user = from.user;
    target->password = from.password;
  }
  return target;
}

bool IsInternalAddress(const IpAddress& address) {
  const std::uint8_t* b = address.bytes.data();
  if (address.family == IpAddress::Family::kIpv4) return IsInternalIpv4(b);
  static constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(b, b + 12, kMappedPrefix)) return IsInternalIpv4(b + 12);
  const bool unspecified_or_loopback =
      std::all_of(b, b + 15, [](std::uint8_t byte) { return byte == 0; }) && b[15] <= 1;
  return unspecified_or_loopback ||        // :: and ::1
         InPrefix(b, {0xFE, 0x80}, 10) ||  // link-local
         InPrefix(b, {0xFC}, 7);           // unique local
}

bool LeadsToAnotherHost(const HttpAddress& from, const HttpAddress& to) {
  return !EqualsIgnoringAsciiCase(from.host, to.host);
}

bool MayFollowRedirect(const HttpAddress& from, const HttpAddress& to,
                       std::chrono::milliseconds timeout, std::stop_token stop) {
  if (!LeadsToAnotherHost(from, to)) return true;
  std::string_view host = to.host;
  // A trailing dot names the same host; the system's resolver may not know the name
  // with it, while curl or a proxy strips it.
  if (host.ends_with('.')) host.remove_suffix(1);
  if (const std::optional<IpAddress> literal = ParseIpLiteral(host)) {
    return !IsInternalAddress(*literal);
  }
  if (host.starts_with('[') || IsLoopbackName(host)) return false;
  const std::vector<IpAddress> addresses = ResolveHostName(host, timeout, std::move(stop));
  return std::none_of(addresses.begin(), addresses.end(), IsInternalAddress);
}

}  // namespace varnelo
