// Reading IP literals: plain parsing, the same on every platform, so that what counts
// as a literal never depends on a C library's inet_pton.
#include "services/host_resolution.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace varnelo {
namespace {

// Dotted-decimal IPv4 as inet_pton takes it: exactly four numbers 0 to 255, each
// written without a leading zero. Written into `out` (4 bytes).
bool ParseDottedQuad(std::string_view text, std::uint8_t* out) {
  int count = 0;
  std::size_t i = 0;
  while (count < 4) {
    const std::size_t start = i;
    unsigned value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) {
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
      ++i;
    }
    const std::size_t digits = i - start;
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return false;
    out[count++] = static_cast<std::uint8_t>(value);
    if (count < 4) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
  }
  return i == text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An IPv6 address in the text forms of RFC 4291 (groups of one to four hexadecimal
// digits, one "::" for a run of zero groups, a dotted IPv4 address as the last 32 bits),
// as inet_pton takes them: "::" stands for at least one group.
bool ParseIpv6(std::string_view text, std::uint8_t* out) {
  std::uint8_t bytes[16] = {};
  std::size_t filled = 0;   // bytes written so far
  std::ptrdiff_t gap = -1;  // where "::" stands, in bytes
  std::size_t i = 0;
  if (text.starts_with("::")) {
    gap = 0;
    i = 2;
    if (i == text.size()) {
      std::fill(out, out + 16, std::uint8_t{0});
      return true;
    }
  } else if (text.starts_with(':')) {
    return false;
  }
  for (;;) {
    // A group, or the dotted IPv4 tail.
    const std::size_t start = i;
    unsigned value = 0;
    while (i < text.size() && HexValue(text[i]) >= 0 && i - start < 5) {
      value = value * 16 + static_cast<unsigned>(HexValue(text[i]));
      ++i;
    }
    if (i < text.size() && text[i] == '.') {
      if (filled + 4 > 16 || !ParseDottedQuad(text.substr(start), bytes + filled)) return false;
      filled += 4;
      break;
    }
    const std::size_t digits = i - start;
    if (digits == 0 || digits > 4 || filled + 2 > 16) return false;
    bytes[filled++] = static_cast<std::uint8_t>(value >> 8);
    bytes[filled++] = static_cast<std::uint8_t>(value & 0xFF);
    if (i == text.size()) break;
    if (text[i] != ':') return false;
    ++i;
    if (i < text.size() && text[i] == ':') {
      if (gap >= 0) return false;  // a second "::"
      gap = static_cast<std::ptrdiff_t>(filled);
      ++i;
      if (i == text.size()) break;
    } else if (i == text.size()) {
      return false;  // a single colon at the end
    }
  }
  if (gap < 0) {
    if (filled != 16) return false;
  } else {
    if (filled >= 16) return false;  // "::" must stand for at least one group
    const std::size_t tail = filled - static_cast<std::size_t>(gap);
    std::uint8_t moved[16] = {};
    std::copy(bytes, bytes + gap, moved);
    std::copy(bytes + gap, bytes + filled, moved + 16 - tail);
    std::copy(moved, moved + 16, bytes);
  }
  std::copy(bytes, bytes + 16, out);
  return true;
}

}  // namespace

std::optional<IpAddress> ParseIpLiteral(std::string_view host) {
  IpAddress address;
  if (host.starts_with('[')) {
    if (!host.ends_with(']') || host.size() < 2) return std::nullopt;
    std::string_view inside = host.substr(1, host.size() - 2);
    inside = inside.substr(0, inside.find('%'));  // the zone does not change the address
    address.family = IpAddress::Family::kIpv6;
    if (!ParseIpv6(inside, address.bytes.data())) return std::nullopt;
    return address;
  }
  address.family = IpAddress::Family::kIpv4;
  if (!ParseDottedQuad(host, address.bytes.data())) return std::nullopt;
  return address;
}

}  // namespace varnelo
