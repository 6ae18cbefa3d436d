#include "services/fetch_url.h"

#include <curl/curl.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace varnelo {
namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::size_t kMaxHostLength = 256;
constexpr std::size_t kMaxUserInfoPartLength = 128;
constexpr std::size_t kMaxTargetLength = 2048;
constexpr int kMaxRedirects = 10;

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// An address split into what a request needs. Every part keeps the bytes it was given.
struct Address {
  bool https = false;
  std::string host;  // an IPv6 literal keeps its brackets
  std::uint16_t port = 0;
  bool has_user_info = false;
  std::string user;
  std::string password;
  std::string target;  // path with query: dot segments resolved, fragment dropped
};

std::uint16_t DefaultPort(bool https) { return https ? 443 : 80; }

bool SameOrigin(const Address& a, const Address& b) {
  return a.https == b.https && a.port == b.port && EqualsIgnoringCase(a.host, b.host);
}

// Drops the last segment of an output path, as a ".." segment asks (RFC 3986, 5.2.4).
void DropLastSegment(std::string& out) {
  const std::size_t slash = out.rfind('/');
  out.erase(slash == std::string::npos ? 0 : slash);
}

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

std::optional<Address> ParseAddress(std::string_view text) {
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

  Address address;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  if (EqualsIgnoringCase(scheme, "https")) {
    address.https = true;
  } else if (!EqualsIgnoringCase(scheme, "http")) {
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

// Bytes that curl and GIO refuse in a URL; the request line itself keeps them raw.
std::string EncodeForParsers(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || byte == ' ') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

// "http://host:port", the address's origin.
std::string Origin(const Address& address) {
  return std::string(address.https ? "https://" : "http://") + address.host + ":" +
         std::to_string(address.port);
}

// The address as curl and the proxy resolver see it: without user-info, parser-safe.
std::string ParserUrl(const Address& address) {
  return Origin(address) + EncodeForParsers(address.target);
}

// The request target an HTTP proxy needs: the absolute address, bytes as given.
std::string AbsoluteFormTarget(const Address& address) {
  std::string out = std::string(address.https ? "https://" : "http://") + address.host;
  if (address.port != DefaultPort(address.https)) out += ":" + std::to_string(address.port);
  return out + address.target;
}

// One answer of GIO's proxy resolver as a curl proxy string: "" for a direct
// connection, nothing for a kind curl cannot use. GIO's SOCKS proxies resolve host
// names on the proxy side, hence socks5h.
std::optional<std::string> CurlProxyFor(std::string_view gio_proxy) {
  if (gio_proxy == "direct://") return std::string();
  const std::size_t separator = gio_proxy.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = gio_proxy.substr(0, separator);
  const std::string_view rest = gio_proxy.substr(separator + 3);
  if (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) {
    return std::string(gio_proxy);
  }
  if (EqualsIgnoringCase(scheme, "socks") || EqualsIgnoringCase(scheme, "socks5")) {
    return "socks5h://" + std::string(rest);
  }
  if (EqualsIgnoringCase(scheme, "socks4a")) return "socks4a://" + std::string(rest);
  if (EqualsIgnoringCase(scheme, "socks4")) return "socks4://" + std::string(rest);
  return std::nullopt;
}

// The proxy the desktop configures for an address, as the web views get it from GIO:
// the first answer curl can use. GIO refuses some addresses that servers take (escapes
// of GBK bytes, for one); those are looked up by their origin alone. A resolver that
// cannot answer means a direct connection.
std::optional<std::string> ChooseProxy(const std::string& url, const std::string& origin) {
  GProxyResolver* resolver = g_proxy_resolver_get_default();
  gchar** proxies = nullptr;
  for (const std::string* candidate : {&url, &origin}) {
    GError* error = nullptr;
    proxies = g_proxy_resolver_lookup(resolver, candidate->c_str(), nullptr, &error);
    g_clear_error(&error);
    if (proxies != nullptr) break;
  }
  if (proxies == nullptr) return std::string();
  std::optional<std::string> chosen;
  for (gchar** proxy = proxies; *proxy != nullptr && !chosen; ++proxy) {
    chosen = CurlProxyFor(*proxy);
  }
  g_strfreev(proxies);
  return chosen;
}

// Resolves a Location header against the address that sent it.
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

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Leading decimal number of a length header: blanks and a sign allowed, the rest ignored.
std::optional<long long> LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 1LL << 52);  // saturates; only a hint
  }
  return negative ? -value : value;
}

// What one request of a fetch learns while curl runs it.
struct Exchange {
  Exchange(ByteSet* body_in, std::size_t cap_in, std::chrono::milliseconds stall_timeout_in)
      : body(body_in), cap(cap_in), stall_timeout(stall_timeout_in) {}

  ByteSet* body;
  std::size_t cap;
  std::chrono::milliseconds stall_timeout;
  std::chrono::steady_clock::time_point last_arrival = std::chrono::steady_clock::now();
  long status = 0;
  std::string location;

  bool WantsRedirect() const { return IsRedirect(status) && !location.empty(); }
};

std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto& exchange = *static_cast<Exchange*>(user);
  exchange.last_arrival = std::chrono::steady_clock::now();
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  try {
    if (line.starts_with("HTTP/")) {  // a new reply (after an interim one)
      const std::size_t blank = line.find(' ');
      const auto code = LeadingNumber(blank == std::string_view::npos ? "" : line.substr(blank));
      exchange.status = code.value_or(0);
      exchange.location.clear();
      return length;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (EqualsIgnoringCase(name, "Location")) {
      exchange.location = value;
    } else if (EqualsIgnoringCase(name, "Content-Length") && !IsRedirect(exchange.status)) {
      // Only a hint for the buffer: the body is read to the end regardless.
      if (const auto announced = LeadingNumber(value); announced && *announced > 0) {
        exchange.body->reserve(std::min(static_cast<std::size_t>(*announced), exchange.cap));
      }
    }
  } catch (...) {
    return 0;  // out of memory: abandon the request
  }
  return length;
}

std::size_t OnBodyData(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto& exchange = *static_cast<Exchange*>(user);
  exchange.last_arrival = std::chrono::steady_clock::now();
  const std::size_t length = size * count;
  if (exchange.WantsRedirect()) return 0;  // the redirect's own body is of no use
  const std::size_t taken = std::min(length, exchange.cap - exchange.body->size());
  try {
    exchange.body->insert(exchange.body->end(), data, data + taken);
  } catch (...) {
    return 0;  // out of memory: keep what was read
  }
  return taken == length ? length : 0;  // at the cap: stop reading
}

// Called by curl about once a second while a request runs. curl's own low-speed check
// averages over several seconds, which would stretch the stall time-out by up to five.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  const auto& exchange = *static_cast<const Exchange*>(user);
  const bool stalled =
      std::chrono::steady_clock::now() - exchange.last_arrival >= exchange.stall_timeout;
  return stalled ? 1 : 0;  // non-zero abandons the request
}

// The process-wide HTTP session: a prototype handle that carries the fixed settings,
// created by the first fetch that needs it. Each fetch works on a copy of it.
class Session {
 public:
  // A new handle with the fixed settings, or null when the session cannot be opened
  // (the next call tries again).
  EasyHandle NewHandle() {
    std::lock_guard lock(mutex_);
    if (!prototype_ && !Open()) return nullptr;
    return EasyHandle(curl_easy_duphandle(prototype_.get()));
  }

  FetchTuning Tuning() {
    std::lock_guard lock(mutex_);
    return tuning_;
  }

  void SetTuning(FetchTuning tuning) {
    std::lock_guard lock(mutex_);
    tuning_ = std::move(tuning);
  }

 private:
  bool Open() {
    if (!global_ready_) {
      if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
      global_ready_ = true;
    }
    HeaderList headers;
    // "Proxy-Connection:" with no value keeps curl from asking a proxy to keep alive.
    for (const char* header :
         {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache", "Proxy-Connection:"}) {
      curl_slist* extended = curl_slist_append(headers.get(), header);
      if (extended == nullptr) return false;
      headers.release();
      headers.reset(extended);
    }
    EasyHandle prototype(curl_easy_init());
    if (!prototype) return false;
    CURL* h = prototype.get();
    const bool ok =
        curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_0}) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        // Redirects are followed by FetchUrl itself so that each hop sends its bytes raw.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBodyData) == CURLE_OK;
    if (!ok) return false;
    headers_ = std::move(headers);  // copies of the prototype share this list
    prototype_ = std::move(prototype);
    return true;
  }

  std::mutex mutex_;
  bool global_ready_ = false;
  HeaderList headers_;
  EasyHandle prototype_;
  FetchTuning tuning_;
};

Session& TheSession() {
  static Session session;
  return session;
}

long Milliseconds(std::chrono::milliseconds duration) {
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(duration.count(), 1));
}

// Runs one request of a fetch into `body` and returns the target of a redirect reply.
// curl's own outcome does not matter: the bytes received are the result, and a request
// that cannot be made leaves `body` empty.
std::optional<std::string> Request(CURL* handle, const Address& address, const FetchTuning& tuning,
                                   std::chrono::steady_clock::time_point deadline, ByteSet& body) {
  const std::string url = ParserUrl(address);
  const std::optional<std::string> proxy = ChooseProxy(url, Origin(address) + "/");
  if (!proxy) return std::nullopt;
  const bool via_http_proxy = proxy->starts_with("http://") || proxy->starts_with("https://");
  // A plain-http request through an HTTP proxy names the whole address; otherwise
  // (direct, SOCKS, or a tunnel for https) the path with query.
  const std::string target =
      via_http_proxy && !address.https ? AbsoluteFormTarget(address) : address.target;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (remaining.count() <= 0) return std::nullopt;

  Exchange exchange(&body, tuning.body_cap, tuning.stall_timeout);
  bool ok = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, target.c_str()) == CURLE_OK &&
            // Set even when empty: curl must not apply proxy variables of its own.
            curl_easy_setopt(handle, CURLOPT_PROXY, proxy->c_str()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_NOPROXY, "") == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                             Milliseconds(tuning.connect_timeout)) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, Milliseconds(remaining)) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange) == CURLE_OK;
  if (ok && address.has_user_info) {
    ok = curl_easy_setopt(handle, CURLOPT_USERNAME, address.user.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PASSWORD, address.password.c_str()) == CURLE_OK;
  }
  if (ok && !tuning.ca_file.empty()) {
    ok = curl_easy_setopt(handle, CURLOPT_CAINFO, tuning.ca_file.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  if (!ok) return std::nullopt;

  curl_easy_perform(handle);
  if (!exchange.WantsRedirect()) return std::nullopt;
  body.clear();
  return ResolveReference(url, exchange.location);
}

ByteSet Fetch(std::string_view text) {
  if (text.empty()) return {};
  std::optional<Address> address = ParseAddress(text);
  if (!address) return {};
  Session& session = TheSession();
  const FetchTuning tuning = session.Tuning();
  const auto deadline = std::chrono::steady_clock::now() + tuning.total_timeout;

  for (int redirects = 0;; ++redirects) {
    EasyHandle handle = session.NewHandle();
    if (!handle) return {};
    ByteSet body;
    const std::optional<std::string> next = Request(handle.get(), *address, tuning, deadline, body);
    handle.reset();  // closes this request's connection before the next one opens
    if (!next) return body;
    if (redirects == kMaxRedirects) return {};
    std::optional<Address> target = ParseAddress(*next);
    if (!target) return {};
    if (!target->has_user_info && SameOrigin(*target, *address)) {
      target->has_user_info = address->has_user_info;
      target->user = std::move(address->user);
      target->password = std::move(address->password);
    }
    address = std::move(target);
  }
}

}  // namespace

ByteSet FetchUrl(std::string_view address) noexcept {
  try {
    return Fetch(address);
  } catch (...) {
    return {};
  }
}

void SetFetchTuningForTesting(FetchTuning tuning) { TheSession().SetTuning(std::move(tuning)); }

}  // namespace varnelo
