#include "services/open_url.h"

#include <gio/gio.h>

#include <string>

#include "services/percent_encoding.h"

namespace varnelo {

void OpenUrl(std::string_view address) noexcept {
  if (address.empty()) return;
  try {
    const std::string uri = PercentEncode(address, &IsNonAsciiOrControl);
    GError* error = nullptr;
    // The outcome is not the caller's concern: a failed open shows nothing.
    g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    g_clear_error(&error);
  } catch (...) {
    // Only allocation can fail here; there is nobody to tell.
  }
}

}  // namespace varnelo
