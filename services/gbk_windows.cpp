// GBK conversion with the system's code page 936, one character at a time: the code
// page calls convert whole buffers or fail, while gbk.cpp needs to know where a
// conversion stopped. Like the iconv form, it takes the single byte 0x80 for the euro
// sign, and it refuses the codes that code page 936 maps into the Private Use Area (the
// user-defined areas and a few more), which GBK proper leaves undefined: so both forms
// agree on every code.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "services/gbk_conversion.h"

namespace varnelo::gbk_conversion {
namespace {

constexpr UINT kGbkCodePage = 936;

constexpr unsigned char kEuroSign = 0x80;

bool IsPrivateUse(char32_t code) { return code >= 0xE000 && code <= 0xF8FF; }

bool IsGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsGbkTrail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The code point of the UTF-8 sequence at the start of `in` and its length, or a
// length of 0 when it is not well-formed (overlong, a surrogate, beyond U+10FFFF, cut).
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (in.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(in[i]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// The UTF-16 form of `code` in `units`; returns how many units it takes.
int ToUtf16(char32_t code, wchar_t* units) {
  if (code < 0x10000) {
    units[0] = static_cast<wchar_t>(code);
    return 1;
  }
  code -= 0x10000;
  units[0] = static_cast<wchar_t>(0xD800 + (code >> 10));
  units[1] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

}  // namespace

bool GbkToUtf8(std::string_view& in, std::string& out) {
  while (!in.empty()) {
    const auto lead = static_cast<unsigned char>(in[0]);
    if (lead < 0x80) {
      out.push_back(in[0]);
      in.remove_prefix(1);
      continue;
    }
    const int length = lead == kEuroSign ? 1 : 2;
    if (length == 2 &&
        (!IsGbkLead(lead) || in.size() < 2 || !IsGbkTrail(static_cast<unsigned char>(in[1])))) {
      return false;
    }
    wchar_t units[2];
    const int count =
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, in.data(), length, units, 2);
    if (count != 1 || IsPrivateUse(units[0])) return false;  // a code without a character
    AppendUtf8(static_cast<char32_t>(units[0]), out);
    in.remove_prefix(static_cast<std::size_t>(length));
  }
  return true;
}

bool Utf8ToGbk(std::string_view& in, std::string& out) {
  while (!in.empty()) {
    const Decoded decoded = DecodeUtf8(in);
    if (decoded.length == 0 || IsPrivateUse(decoded.code)) return false;
    if (decoded.code < 0x80) {
      out.push_back(static_cast<char>(decoded.code));
      in.remove_prefix(1);
      continue;
    }
    wchar_t units[2];
    const int unit_count = ToUtf16(decoded.code, units);
    char bytes[4];
    BOOL used_default = FALSE;
    const int byte_count =
        WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, units, unit_count, bytes,
                            sizeof bytes, nullptr, &used_default);
    if (byte_count < 1 || byte_count > 2 || used_default) return false;
    // A best fit (another character that looks alike) is no code of this character:
    // only a code that converts back to it counts.
    wchar_t back[2];
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, byte_count, back, 2) != 1 ||
        unit_count != 1 || back[0] != units[0]) {
      return false;
    }
    out.append(bytes, static_cast<std::size_t>(byte_count));
    in.remove_prefix(decoded.length);
  }
  return true;
}

}  // namespace varnelo::gbk_conversion
