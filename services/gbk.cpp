#include "services/gbk.h"

#include <algorithm>

#include "services/gbk_conversion.h"

namespace varnelo {
namespace {

// Length of the UTF-8 sequence starting with `lead`, or 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  while (!gbk.empty()) {
    if (gbk_conversion::GbkToUtf8(gbk, out)) break;
    out.append("\xEF\xBF\xBD");
    gbk.remove_prefix(1);
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (gbk_conversion::Utf8ToGbk(utf8, out)) break;
    out.push_back('?');
    utf8.remove_prefix(std::min(utf8.size(), Utf8SequenceLength(utf8.front())));
  }
  return out;
}

std::optional<std::string> Utf8ToGbkExact(std::string_view utf8) {
  std::string out;
  if (!gbk_conversion::Utf8ToGbk(utf8, out)) return std::nullopt;
  return out;
}

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

}  // namespace varnelo
