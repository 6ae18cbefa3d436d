#pragma once
// An IPv4 or IPv6 address as plain bytes, free of any platform's socket types, and the
// numeric forms of IPv4 that resolvers, URL parsers and proxies read as an address.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnelo {

struct IpAddress {
  enum class Family { kIpv4, kIpv6 };
  Family family = Family::kIpv4;
  std::array<std::uint8_t, 16> bytes{};  // network order; an IPv4 address fills the first 4

  bool operator==(const IpAddress&) const = default;
};

// An IPv4 address from its four bytes.
IpAddress Ipv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

// A host that name resolvers take for an IPv4 address without asking anyone (the forms
// of inet_aton, which getaddrinfo, curl and many proxies accept): one to four numbers
// separated by dots, each decimal, octal (leading 0) or hexadecimal (leading 0x), the
// last one filling all the bytes left, so "127.1", "0x7f000001", "2130706433" and
// "0177.0.0.1" are all 127.0.0.1. As inet_aton does, anything after a blank is
// ignored. Nothing for a name.
std::optional<IpAddress> ParseNumericIpv4(std::string_view host);

// "192.0.2.1", or "2001:db8::1" in full hexadecimal groups, for messages and tests.
std::string ToString(const IpAddress& address);

}  // namespace varnelo
