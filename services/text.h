#pragma once
// Texts and byte sets as the program's handlers see them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace varnelo {

// A GBK-encoded string. Comparisons are bytewise; an absent text is the empty text.
using Text = std::string;

#ifndef VARNELO_BYTE_SET_DEFINED
#define VARNELO_BYTE_SET_DEFINED
// A counted sequence of bytes: a reply body or a picture box's image data.
using ByteSet = std::vector<std::uint8_t>;
#endif

// A new, independent copy of `text`.
Text ToText(std::string_view text);

// Joins `parts` in order into one new text, allocating exactly once.
Text ConcatTexts(std::initializer_list<std::string_view> parts);

}  // namespace varnelo
