#include "services/percent_encoding.h"

namespace varnelo {
namespace {

bool IsNotDigitOrHyphen(unsigned char byte) { return !(byte >= '0' && byte <= '9') && byte != '-'; }

}  // namespace

bool IsNonAsciiOrBlank(unsigned char byte) { return byte >= 0x80 || byte == ' '; }

bool IsNonAsciiOrControl(unsigned char byte) { return byte >= 0x80 || byte < 0x20 || byte == 0x7F; }

std::string PercentEncode(std::string_view bytes, ByteClass encoded) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (encoded(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

Text EncodeAccountNumberForAddress(std::string_view number) {
  return PercentEncode(number, &IsNotDigitOrHyphen);
}

}  // namespace varnelo
