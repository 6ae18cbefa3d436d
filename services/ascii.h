#pragma once
// ASCII case folding for protocol tokens (schemes, host names, header names), which
// compare without regard to case whatever the locale.

#include <algorithm>
#include <string_view>

namespace varnelo {

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

}  // namespace varnelo
