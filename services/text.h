#pragma once
// Texts and byte sets as the program's handlers see them.

#include <initializer_list>
#include <string>
#include <string_view>

#include "services/byte_set.h"

namespace varnelo {

// A GBK-encoded string. Comparisons are bytewise; an absent text is the empty text.
using Text = std::string;

// A new, independent copy of `text`.
Text ToText(std::string_view text);

// Joins `parts` in order into one new text, allocating exactly once.
Text ConcatTexts(std::initializer_list<std::string_view> parts);

}  // namespace varnelo
