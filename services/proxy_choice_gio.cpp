// The desktop's proxy configuration as GIO's default resolver gives it.
#include <gio/gio.h>

#include <memory>

#include "services/proxy_choice.h"

namespace varnelo {
namespace {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Cancellable = std::unique_ptr<GCancellable, ObjectUnref>;

}  // namespace

std::optional<std::string> ChooseProxy(const HttpAddress& address, std::stop_token stop) {
  const Cancellable cancellable(g_cancellable_new());
  // Both resolvers that GIO offers here (libproxy's and GNOME's) give up a cancelled
  // look-up at once, whether it waits for a PAC script or for D-Bus.
  const std::stop_callback cancel(stop, [c = cancellable.get()] { g_cancellable_cancel(c); });
  const std::string url = ParserUrl(address);
  const std::string origin = Origin(address) + "/";
  GProxyResolver* resolver = g_proxy_resolver_get_default();
  gchar** proxies = nullptr;
  for (const std::string* candidate : {&url, &origin}) {
    GError* error = nullptr;
    proxies = g_proxy_resolver_lookup(resolver, candidate->c_str(), cancellable.get(), &error);
    g_clear_error(&error);
    if (proxies != nullptr || stop.stop_requested()) break;
  }
  if (proxies == nullptr) return std::string();
  std::optional<std::string> chosen;
  for (gchar** proxy = proxies; *proxy != nullptr && !chosen; ++proxy) {
    chosen = CurlProxyFor(*proxy);
  }
  g_strfreev(proxies);
  return chosen;
}

}  // namespace varnelo
