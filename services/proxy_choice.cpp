#include "services/proxy_choice.h"

#include <algorithm>

#include "services/ascii.h"

namespace varnelo {
namespace {

// `rest` (what follows "scheme://") without the user-info of its authority.
std::optional<std::string> WithoutUserInfo(std::string_view rest) {
  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::size_t at = rest.substr(0, authority_end).rfind('@');
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (rest.empty() || rest.front() == ':' || rest.front() == '/' || rest.front() == '?' ||
      rest.front() == '#') {
    return std::nullopt;  // no host left
  }
  return std::string(rest);
}

}  // namespace

std::optional<std::string> CurlProxyFor(std::string_view gio_proxy) {
  if (gio_proxy == "direct://") return std::string();
  const std::size_t separator = gio_proxy.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = gio_proxy.substr(0, separator);
  const std::optional<std::string> rest = WithoutUserInfo(gio_proxy.substr(separator + 3));
  if (!rest) return std::nullopt;
  // In lower case, as IsHttpProxy and curl look for it.
  if (EqualsIgnoringAsciiCase(scheme, "http")) return "http://" + *rest;
  if (EqualsIgnoringAsciiCase(scheme, "https")) return "https://" + *rest;
  if (EqualsIgnoringAsciiCase(scheme, "socks") || EqualsIgnoringAsciiCase(scheme, "socks5")) {
    return "socks5h://" + *rest;
  }
  if (EqualsIgnoringAsciiCase(scheme, "socks4a")) return "socks4a://" + *rest;
  if (EqualsIgnoringAsciiCase(scheme, "socks4")) return "socks4://" + *rest;
  return std::nullopt;
}

bool IsHttpProxy(std::string_view curl_proxy) {
  return curl_proxy.starts_with("http://") || curl_proxy.starts_with("https://");
}

}  // namespace varnelo
