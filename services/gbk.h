#pragma once
// Conversion between the program's GBK texts and the UTF-8 that the toolkit and the
// template files use. The widget boundary must never lose a whole string because of
// one bad character, so both directions convert character by character.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes U+FFFD for each
// offending byte; everything else is kept.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character without a GBK code (an emoji, a non-breaking space)
// becomes "?"; invalid UTF-8 bytes become "?" as well.
std::string Utf8ToGbk(std::string_view utf8);

// UTF-8 to GBK, or nothing when any character has no GBK code or the input is not
// valid UTF-8. For data that must round-trip exactly, such as template texts.
std::optional<std::string> Utf8ToGbkExact(std::string_view utf8);

// Shorthand for program texts written in UTF-8 source: the GBK form of `utf8`.
// Every caller passes a literal that is known to be encodable.
std::string Gbk(std::string_view utf8);

}  // namespace varnelo
