#include "services/fetch_url.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "services/http_address.h"
#include "services/http_transport.h"
#include "services/proxy_choice.h"
#include "services/redirect_policy.h"
#include "services/special_addresses.h"

namespace varnelo {
namespace {

// A name is given as long to resolve as a connection to connect, within the fetch's time.
std::chrono::milliseconds ResolutionBound(const FetchTuning& tuning,
                                          std::chrono::steady_clock::time_point deadline) {
  return std::min(tuning.connect_timeout, std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now()));
}

ByteSet Fetch(std::string_view text, const std::stop_token& stop) {
  if (text.empty()) return {};
  std::optional<HttpAddress> address = ParseHttpAddress(text);
  if (!address) return {};
  const FetchTuning tuning = CurrentFetchTuning();
  const auto deadline = std::chrono::steady_clock::now() + tuning.total_timeout;

  const HttpAddress first = *address;
  bool first_peer_was_internal = false;
  std::optional<HttpAddress> redirected_from;
  for (int redirects = 0;; ++redirects) {
    if (stop.stop_requested()) return {};
    RequestRoute route;
    std::optional<std::string> proxy = ChooseProxy(*address, stop);
    if (!proxy || stop.stop_requested()) return {};
    route.proxy = std::move(*proxy);
    const bool direct = route.proxy.empty();
    if (redirected_from) {
      if (!MayFollowRedirect(*redirected_from, *address,
                             direct ? Connector::kThisProgram : Connector::kProxy,
                             ResolutionBound(tuning, deadline), stop) ||
          stop.stop_requested()) {
        return {};
      }
      route.internal_peers_allowed =
          MayConnectToInternalPeer(first, first_peer_was_internal, *address);
    }

    RequestOutcome outcome = PerformRequest(*address, route, tuning, deadline, stop);
    if (stop.stop_requested()) return {};
    if (!redirected_from) {
      first_peer_was_internal = direct && outcome.peer && IsInternalAddress(*outcome.peer);
    }
    if (!outcome.location) return std::move(outcome.body);
    if (redirects == kMaxRedirects) return {};
    std::optional<HttpAddress> target = RedirectTarget(*address, *outcome.location);
    if (!target) return {};
    redirected_from = std::exchange(address, std::move(target));
  }
}

}  // namespace

ByteSet FetchUrl(std::string_view address, std::stop_token stop) noexcept {
  try {
    return Fetch(address, stop);
  } catch (...) {
    return {};
  }
}

void SetFetchTuningForTesting(FetchTuning tuning) { SetFetchTuning(std::move(tuning)); }

}  // namespace varnelo
