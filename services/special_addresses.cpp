#include "services/special_addresses.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace varnelo {
namespace {

// A block of addresses: its first bytes and the number of leading bits that count.
struct Block {
  std::array<std::uint8_t, 16> prefix;
  int bits;
  AddressScope scope;
};

// The first matching row wins, so a narrower block stands before the one around it.
constexpr Block kIpv4Blocks[] = {
    {{0, 0, 0, 0}, 32, AddressScope::kUnspecified},
    {{0}, 8, AddressScope::kThisNetwork},
    {{10}, 8, AddressScope::kPrivate},
    {{100, 64}, 10, AddressScope::kShared},
    {{127}, 8, AddressScope::kLoopback},
    {{169, 254}, 16, AddressScope::kLinkLocal},
    {{172, 16}, 12, AddressScope::kPrivate},
    {{192, 168}, 16, AddressScope::kPrivate},
    {{224}, 4, AddressScope::kMulticast},
    {{255, 255, 255, 255}, 32, AddressScope::kBroadcast},
};

constexpr Block kIpv6Blocks[] = {
    {{}, 128, AddressScope::kUnspecified},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128, AddressScope::kLoopback},
    {{0x00, 0x64, 0xFF, 0x9B, 0x00, 0x01}, 48, AddressScope::kLocalTranslation},
    {{0xFC}, 7, AddressScope::kUniqueLocal},
    {{0xFE, 0x80}, 10, AddressScope::kLinkLocal},
    {{0xFE, 0xC0}, 10, AddressScope::kSiteLocal},
    {{0xFF}, 8, AddressScope::kMulticast},
};

// IPv6 blocks whose addresses carry an IPv4 address, and where it sits.
struct EmbeddingBlock {
  std::array<std::uint8_t, 16> prefix;
  int bits;
  int ipv4_offset;
};

constexpr EmbeddingBlock kEmbeddingBlocks[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 96, 12},  // IPv4-mapped
    {{}, 96, 12},                                          // IPv4-compatible
    {{0x00, 0x64, 0xFF, 0x9B}, 96, 12},                    // NAT64, well-known prefix
    {{0x20, 0x02}, 16, 2},                                 // 6to4
};

bool InPrefix(const std::array<std::uint8_t, 16>& bytes, const std::array<std::uint8_t, 16>& prefix,
              int bits) {
  for (int i = 0; bits > 0; ++i, bits -= 8) {
    const std::uint8_t mask = bits >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - bits));
    if ((bytes[i] & mask) != (prefix[i] & mask)) return false;
  }
  return true;
}

template <std::size_t N>
std::optional<AddressScope> ScopeIn(const Block (&blocks)[N], const IpAddress& address) {
  const auto found = std::find_if(std::begin(blocks), std::end(blocks), [&](const Block& block) {
    return InPrefix(address.bytes, block.prefix, block.bits);
  });
  return found == std::end(blocks) ? std::nullopt : std::optional(found->scope);
}

}  // namespace

AddressScope ScopeOf(const IpAddress& address) {
  if (address.family == IpAddress::Family::kIpv4) {
    return ScopeIn(kIpv4Blocks, address).value_or(AddressScope::kGlobal);
  }
  // :: and ::1 lie inside the IPv4-compatible block but are IPv6's own.
  if (const std::optional<AddressScope> own = ScopeIn(kIpv6Blocks, address)) return *own;
  for (const EmbeddingBlock& block : kEmbeddingBlocks) {
    if (!InPrefix(address.bytes, block.prefix, block.bits)) continue;
    const auto* ipv4 = &address.bytes[static_cast<std::size_t>(block.ipv4_offset)];
    return ScopeOf(Ipv4Address(ipv4[0], ipv4[1], ipv4[2], ipv4[3]));
  }
  return AddressScope::kGlobal;
}

bool IsInternalAddress(const IpAddress& address) {
  return ScopeOf(address) != AddressScope::kGlobal;
}

std::string_view ScopeName(AddressScope scope) {
  switch (scope) {
    case AddressScope::kGlobal: return "Global";
    case AddressScope::kUnspecified: return "Unspecified";
    case AddressScope::kThisNetwork: return "ThisNetwork";
    case AddressScope::kLoopback: return "Loopback";
    case AddressScope::kPrivate: return "Private";
    case AddressScope::kShared: return "Shared";
    case AddressScope::kLinkLocal: return "LinkLocal";
    case AddressScope::kUniqueLocal: return "UniqueLocal";
    case AddressScope::kSiteLocal: return "SiteLocal";
    case AddressScope::kMulticast: return "Multicast";
    case AddressScope::kBroadcast: return "Broadcast";
    case AddressScope::kLocalTranslation: return "LocalTranslation";
  }
  return "?";
}

}  // namespace varnelo
