#pragma once
// The platform's GBK converter, under the character-by-character rules of gbk.cpp:
// gbk_iconv.cpp (iconv) on POSIX systems, gbk_windows.cpp (code page 936) on Windows.

#include <string>
#include <string_view>

namespace varnelo::gbk_conversion {

// Each converts as much of `in` as it can, appending the result to `out`, and advances
// `in` past what it consumed. True when all of `in` was converted; false when it stopped
// at a sequence it cannot convert (invalid, cut short, or without a code on the other
// side), which is then the start of `in`.
bool GbkToUtf8(std::string_view& in, std::string& out);
bool Utf8ToGbk(std::string_view& in, std::string& out);

}  // namespace varnelo::gbk_conversion
