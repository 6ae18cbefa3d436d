#include "services/open_url.h"

#include <gio/gio.h>

#include <string>

namespace varnelo {
namespace {

std::string EncodeNonAsciiAndControls(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  uri.reserve(address.size());
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

void OpenUrl(std::string_view address) noexcept {
  if (address.empty()) return;
  try {
    const std::string uri = EncodeNonAsciiAndControls(address);
    GError* error = nullptr;
    // The outcome is not the caller's concern: a failed open shows nothing.
    g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    g_clear_error(&error);
  } catch (...) {
    // Only allocation can fail here; there is nobody to tell.
  }
}

}  // namespace varnelo
