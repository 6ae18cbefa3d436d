#pragma once
// The parts of an http or https address that a request needs, split from the bytes
// of the address as given: nothing is percent-encoded or decoded on the way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

// Limits of the parts, in bytes.
inline constexpr std::size_t kMaxHostLength = 256;
inline constexpr std::size_t kMaxUserInfoPartLength = 128;  // user name, and password
inline constexpr std::size_t kMaxTargetLength = 2048;       // counted with the fragment

struct HttpAddress {
  bool https = false;
  std::string host;  // an IPv6 literal keeps its brackets
  std::uint16_t port = 0;
  bool has_user_info = false;
  std::string user;
  std::string password;
  std::string target;  // path with query: dot segments resolved, fragment dropped
};

// Splits an http or https address (scheme in any case). Blanks and control bytes
// around it are trimmed; a control byte inside, another scheme, a missing "//", an
// empty host, a port outside 1..65535 or a part over its limit gives nothing. The
// user-info ends at the last "@" of the authority; its first ":" parts user from
// password. A missing port is the scheme's default, a missing path is "/".
std::optional<HttpAddress> ParseHttpAddress(std::string_view text);

// `path` with its "." and ".." segments resolved as RFC 3986 (5.2.4) does.
std::string RemoveDotSegments(std::string_view path);

// Same scheme, same port and the same host name, compared without regard to case.
bool SameOrigin(const HttpAddress& a, const HttpAddress& b);

// "http://host:port" or "https://host:port", with the port always written.
std::string Origin(const HttpAddress& address);

// The address as curl and GIO's resolver take it: the origin and the target, with
// the bytes they refuse (blanks, bytes 0x80 and above) percent-encoded, no user-info.
std::string ParserUrl(const HttpAddress& address);

// The request target an HTTP proxy needs: scheme, host, the port unless it is the
// default, and the target, bytes as given.
std::string AbsoluteFormTarget(const HttpAddress& address);

}  // namespace varnelo
