#pragma once
// Which proxy a request takes: the desktop's configuration as GIO resolves it for the
// address, turned into a proxy string curl understands, without credentials.

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "services/http_address.h"

namespace varnelo {

// One answer of GIO's proxy resolver as a curl proxy string: "" for a direct
// connection, nothing for a kind curl cannot use or an answer without a host. GIO's
// SOCKS proxies resolve host names on the proxy side, hence "socks5h". Any user-info
// ("user:password@") is dropped, so that no proxy credentials are ever sent.
std::optional<std::string> CurlProxyFor(std::string_view gio_proxy);

// Whether `curl_proxy` is an HTTP or HTTPS proxy, which takes plain-http requests
// with the whole address as their target.
bool IsHttpProxy(std::string_view curl_proxy);

// The proxy for `address`: the first of GIO's answers that curl can use, "" for a
// direct connection (also when the resolver cannot answer), nothing when no answer is
// usable. GIO refuses some addresses that servers take (escapes of GBK bytes, for
// one); those are looked up by their origin alone. A stop request cancels the look-up;
// the answer is then of no use and the caller must check `stop` itself.
// (GIO's side lives in proxy_choice_gio.cpp.)
std::optional<std::string> ChooseProxy(const HttpAddress& address, std::stop_token stop);

}  // namespace varnelo
