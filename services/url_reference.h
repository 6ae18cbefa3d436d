#pragma once
// Resolving a reference (a Location value) against the address it came from, as
// RFC 3986 does it. Done by curl's URL parser (url_reference_curl.cpp), so that the
// redirect rules themselves need no library.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

// `reference` resolved against the absolute address `base`: the whole new address,
// or nothing when either cannot be parsed. Any scheme is allowed, and blanks in the
// reference are kept.
std::optional<std::string> ResolveUrlReference(const std::string& base, std::string_view reference);

}  // namespace varnelo
