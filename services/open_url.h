#pragma once
// Hands addresses and client links to the desktop's handler for their scheme.

#include <string_view>

namespace varnelo {

// Opens `address` with the desktop's default handler for its scheme (the browser for
// http and https, the messaging client for its own scheme) through GIO; the program
// names and starts no particular program, and no shell sees the address. Reports
// nothing and never throws: an empty address, a scheme without a handler or a handler
// that cannot start leaves everything as it was.
//
// The address is GBK bytes. Handlers expect a valid URI, so bytes 0x80 and above and
// control bytes are percent-encoded ("%C4%E3"); every other character, blanks and
// existing "%" escapes included, is passed exactly as given.
void OpenUrl(std::string_view address) noexcept;

}  // namespace varnelo
