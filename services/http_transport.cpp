#include "services/http_transport.h"

// curl.h also declares the platform's sockets (sys/socket.h, or winsock2.h on Windows).
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "services/ascii.h"
#include "services/host_resolution.h"
#include "services/proxy_choice.h"
#include "services/redirect_policy.h"
#include "services/special_addresses.h"

namespace varnelo {
namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// The longest a transfer waits for its sockets before it looks at the stop request
// again, should the wake-up from the stop callback not arrive.
constexpr int kPollCeilingMs = 50;

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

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

// What one request learns while curl runs it.
struct Exchange {
  Exchange(ByteSet* body_in, std::size_t cap_in, std::chrono::milliseconds stall_timeout_in)
      : body(body_in), cap(cap_in), stall_timeout(stall_timeout_in) {}

  ByteSet* body;
  std::size_t cap;
  std::chrono::milliseconds stall_timeout;
  std::chrono::steady_clock::time_point last_arrival = std::chrono::steady_clock::now();
  long status = 0;
  std::string location;

  bool WantsRedirect() const { return IsRedirectStatus(status) && !location.empty(); }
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
    if (EqualsIgnoringAsciiCase(name, "Location")) {
      exchange.location = value;
    } else if (EqualsIgnoringAsciiCase(name, "Content-Length") &&
               !IsRedirectStatus(exchange.status)) {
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

// Called by curl at least about once a second while a request runs. curl's own
// low-speed check averages over several seconds, which would stretch the stall
// time-out by up to five.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  const auto& exchange = *static_cast<const Exchange*>(user);
  const bool stalled =
      std::chrono::steady_clock::now() - exchange.last_arrival >= exchange.stall_timeout;
  return stalled ? 1 : 0;  // non-zero abandons the request
}

// Opens the socket of a connection unless its peer is an internal address. Called
// before anything, even a connection attempt, goes to that peer.
curl_socket_t OpenSocketToOutsidePeer(void*, curlsocktype purpose,
                                      curl_sockaddr* address) noexcept {
  if (purpose == CURLSOCKTYPE_IPCXN) {
    const std::optional<IpAddress> peer = IpAddressOf(&address->addr);
    if (!peer || IsInternalAddress(*peer)) return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

// The address curl connected the request to, as it reports it ("192.0.2.1", "::1").
std::optional<IpAddress> ConnectedPeer(CURL* easy) {
  char* text = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &text) != CURLE_OK || text == nullptr ||
      *text == '\0') {
    return std::nullopt;
  }
  const std::string_view ip(text);
  return ParseIpLiteral(ip.find(':') == std::string_view::npos ? std::string(ip)
                                                               : "[" + std::string(ip) + "]");
}

// The process-wide HTTP session: a prototype handle that carries the fixed settings,
// created by the first request that needs it. Each request works on a copy of it.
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
        // A request stopped while curl still resolves a name leaves the resolver thread
        // to finish alone instead of waiting for it.
        curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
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

// Runs the transfer of `easy` to its end, or until a stop request. curl's own
// outcome does not matter: the callbacks have gathered what counts.
void Transfer(CURL* easy, const std::stop_token& stop) {
  const MultiHandle multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return;
  {
    // Wakes the poll below from whichever thread asks the fetch to stop.
    const std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    int running = 1;
    while (running > 0 && !stop.stop_requested()) {
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
      if (running > 0 && !stop.stop_requested() &&
          curl_multi_poll(multi.get(), nullptr, 0, kPollCeilingMs, nullptr) != CURLM_OK) {
        break;
      }
    }
  }
  curl_multi_remove_handle(multi.get(), easy);
}

}  // namespace

FetchTuning CurrentFetchTuning() { return TheSession().Tuning(); }

void SetFetchTuning(FetchTuning tuning) { TheSession().SetTuning(std::move(tuning)); }

RequestOutcome PerformRequest(const HttpAddress& address, const RequestRoute& route,
                              const FetchTuning& tuning,
                              std::chrono::steady_clock::time_point deadline,
                              std::stop_token stop) {
  RequestOutcome outcome;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (remaining.count() <= 0) return outcome;
  EasyHandle handle = TheSession().NewHandle();
  if (!handle) return outcome;
  CURL* h = handle.get();
  const std::string url = ParserUrl(address);
  // A plain-http request through an HTTP proxy names the whole address; otherwise
  // (direct, SOCKS, or a tunnel for https) the path with query.
  const std::string target =
      IsHttpProxy(route.proxy) && !address.https ? AbsoluteFormTarget(address) : address.target;

  Exchange exchange(&outcome.body, tuning.body_cap, tuning.stall_timeout);
  bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_REQUEST_TARGET, target.c_str()) == CURLE_OK &&
            // Set even when empty: curl must not apply proxy variables of its own.
            curl_easy_setopt(h, CURLOPT_PROXY, route.proxy.c_str()) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_NOPROXY, "") == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(tuning.connect_timeout)) ==
                CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_XFERINFODATA, &exchange) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Milliseconds(remaining)) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange) == CURLE_OK &&
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange) == CURLE_OK;
  if (ok && address.has_user_info) {
    ok = curl_easy_setopt(h, CURLOPT_USERNAME, address.user.c_str()) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_PASSWORD, address.password.c_str()) == CURLE_OK;
  }
  if (ok && !tuning.ca_file.empty()) {
    ok = curl_easy_setopt(h, CURLOPT_CAINFO, tuning.ca_file.c_str()) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  if (ok && route.proxy.empty() && !route.internal_peers_allowed) {
    ok = curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &OpenSocketToOutsidePeer) == CURLE_OK;
  }
  if (!ok) return outcome;

  Transfer(h, stop);
  outcome.peer = ConnectedPeer(h);
  if (exchange.WantsRedirect()) {
    outcome.body.clear();
    outcome.location = std::move(exchange.location);
  }
  return outcome;
}

}  // namespace varnelo
