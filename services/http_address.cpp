#include "services/http_address.h"

#include <algorithm>
#include <utility>

#include "services/ascii.h"
#include "services/percent_encoding.h"

namespace varnelo {
namespace {

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

std::uint16_t DefaultPort(bool https) { return https ? 443 : 80; }

// Drops the last segment of an output path, as a ".." segment asks.
void DropLastSegment(std::string& out) {
  const std::size_t slash = out.rfind('/');
  out.erase(slash == std::string::npos ? 0 : slash);
}

std::optional<std::uint16_t> ParsePort(std::string_view digits, bool https) {
  if (digits.empty()) return DefaultPort(https);
  if (digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./")) {
      in.remove_prefix(2);
    } else if (in.starts_with("/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../")) {
      in.remove_prefix(3);
      DropLastSegment(out);
    } else if (in == "/..") {
      in = "/";
      DropLastSegment(out);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const std::size_t next = std::min(in.find('/', 1), in.size());
      out.append(in.substr(0, next));
      in.remove_prefix(next);
    }
  }
  return out;
}

std::optional<HttpAddress> ParseHttpAddress(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlankOrControl(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  // A control byte inside could split the request line or inject header lines.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return std::nullopt;
  }

  HttpAddress address;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  if (EqualsIgnoringAsciiCase(scheme, "https")) {
    address.https = true;
  } else if (!EqualsIgnoringAsciiCase(scheme, "http")) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authority_end);
  const std::string_view after_host = rest.substr(authority_end);

  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view user_info = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    const std::size_t split = std::min(user_info.find(':'), user_info.size());
    const std::string_view user = user_info.substr(0, split);
    const std::string_view password = user_info.substr(std::min(split + 1, user_info.size()));
    if (user.size() > kMaxUserInfoPartLength || password.size() > kMaxUserInfoPartLength) {
      return std::nullopt;
    }
    address.has_user_info = true;
    address.user = user;
    address.password = password;
  }

  std::string_view host = authority;
  std::string_view port_digits;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tail = host.substr(close + 1);
    if (!tail.empty() && !tail.starts_with(':')) return std::nullopt;
    if (!tail.empty()) port_digits = tail.substr(1);
    host = host.substr(0, close + 1);
  } else if (const std::size_t port_colon = host.rfind(':'); port_colon != std::string_view::npos) {
    port_digits = host.substr(port_colon + 1);
    host = host.substr(0, port_colon);
  }
  if (host.empty() || host.size() > kMaxHostLength) return std::nullopt;
  const std::optional<std::uint16_t> port = ParsePort(port_digits, address.https);
  if (!port) return std::nullopt;
  address.host = host;
  address.port = *port;

  // The fragment is cut only after the length check: it counts towards the limit.
  const std::size_t query_start = std::min(after_host.find_first_of("?#"), after_host.size());
  const std::string_view path = after_host.substr(0, query_start);
  std::string target = path.empty() ? std::string("/") : RemoveDotSegments(path);
  target.append(after_host.substr(query_start));
  if (target.size() > kMaxTargetLength) return std::nullopt;
  target.erase(std::min(target.find('#'), target.size()));
  address.target = std::move(target);
  return address;
}

bool SameOrigin(const HttpAddress& a, const HttpAddress& b) {
  return a.https == b.https && a.port == b.port && EqualsIgnoringAsciiCase(a.host, b.host);
}

std::string Origin(const HttpAddress& address) {
  return std::string(address.https ? "https://" : "http://") + address.host + ":" +
         std::to_string(address.port);
}

std::string ParserUrl(const HttpAddress& address) {
  return Origin(address) + PercentEncode(address.target, &IsNonAsciiOrBlank);
}

std::string AbsoluteFormTarget(const HttpAddress& address) {
  std::string out = std::string(address.https ? "https://" : "http://") + address.host;
  if (address.port != DefaultPort(address.https)) out += ":" + std::to_string(address.port);
  return out + address.target;
}

}  // namespace varnelo
