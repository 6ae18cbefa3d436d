#include "services/ip_address.h"

#include <cstdio>

namespace varnelo {
namespace {

// The value of `c` as a digit of `base` (8, 10 or 16), or -1.
int DigitValue(char c, unsigned base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

}  // namespace

IpAddress Ipv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  IpAddress address;
  address.bytes[0] = a;
  address.bytes[1] = b;
  address.bytes[2] = c;
  address.bytes[3] = d;
  return address;
}

std::optional<IpAddress> ParseNumericIpv4(std::string_view host) {
  host = host.substr(0, host.find_first_of(" \t\n\v\f\r"));
  std::uint64_t parts[4] = {};
  int count = 0;
  std::size_t i = 0;
  for (;;) {
    if (count == 4 || i >= host.size() || host[i] < '0' || host[i] > '9') return std::nullopt;
    unsigned base = 10;
    if (host[i] == '0') {
      base = 8;
      ++i;
      if (i < host.size() && (host[i] == 'x' || host[i] == 'X')) {
        base = 16;
        ++i;
        if (i == host.size() || host[i] == '.') return std::nullopt;  // "0x" alone
      }
    }
    std::uint64_t value = 0;
    for (; i < host.size() && host[i] != '.'; ++i) {
      const int digit = DigitValue(host[i], base);
      if (digit < 0) return std::nullopt;
      value = value * base + static_cast<unsigned>(digit);
      if (value > 0xFFFFFFFF) return std::nullopt;
    }
    parts[count++] = value;
    if (i == host.size()) break;
    ++i;  // past the dot; a number must follow it
  }
  // Every number but the last is one byte; the last fills the bytes left.
  for (int part = 0; part < count - 1; ++part) {
    if (parts[part] > 0xFF) return std::nullopt;
  }
  const int last_bytes = 4 - (count - 1);
  if (parts[count - 1] >> (8 * last_bytes) != 0) return std::nullopt;
  std::uint32_t value = 0;
  for (int part = 0; part < count - 1; ++part) {
    value |= static_cast<std::uint32_t>(parts[part]) << (8 * (3 - part));
  }
  value |= static_cast<std::uint32_t>(parts[count - 1]);
  return Ipv4Address(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

std::string ToString(const IpAddress& address) {
  char text[48];
  const auto& b = address.bytes;
  if (address.family == IpAddress::Family::kIpv4) {
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  } else {
    std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x:%x:%x", b[0] << 8 | b[1], b[2] << 8 | b[3],
                  b[4] << 8 | b[5], b[6] << 8 | b[7], b[8] << 8 | b[9], b[10] << 8 | b[11],
                  b[12] << 8 | b[13], b[14] << 8 | b[15]);
  }
  return text;
}

}  // namespace varnelo
