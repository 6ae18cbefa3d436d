#pragma once
// Resolving a reference (a Location value) against the address it came from, as
// RFC 3986 does it, by string work of our own (url_reference.cpp), so that the
// redirect rules need no URL library.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

// `reference` resolved against the absolute address `base`: the whole new address,
// or nothing when `base` has no scheme, when either holds a control character or when
// the reference names an authority that RFC 3986 does not allow (blanks, a stray "%",
// a port that is not a number). Any scheme is allowed, and blanks in the path, query
// and fragment are kept.
std::optional<std::string> ResolveUrlReference(const std::string& base, std::string_view reference);

}  // namespace varnelo
