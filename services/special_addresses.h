#pragma once
// The special-purpose address blocks (after IANA's IPv4 and IPv6 special-purpose
// registries) that lead to this machine, its own network or no single host at all,
// so that a fetch that an outside server steers is never sent there.

#include <string_view>

#include "services/ip_address.h"

namespace varnelo {

enum class AddressScope {
  kGlobal,            // none of the blocks below: an address out on the internet
  kUnspecified,       // 0.0.0.0, ::
  kThisNetwork,       // the rest of 0.0.0.0/8
  kLoopback,          // 127.0.0.0/8, ::1
  kPrivate,           // 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16
  kShared,            // 100.64.0.0/10, carrier-grade NAT
  kLinkLocal,         // 169.254.0.0/16, fe80::/10
  kUniqueLocal,       // fc00::/7
  kSiteLocal,         // fec0::/10, deprecated but still routed by some networks
  kMulticast,         // 224.0.0.0/4, ff00::/8
  kBroadcast,         // 255.255.255.255
  kLocalTranslation,  // 64:ff9b:1::/48, served only by a translator of the local network
};

// The block `address` lies in. The IPv6 forms that carry an IPv4 address are
// classified by that address: IPv4-mapped (::ffff:0:0/96), IPv4-compatible (::/96
// beyond :: and ::1), NAT64 (64:ff9b::/96) and 6to4 (2002::/16).
AddressScope ScopeOf(const IpAddress& address);

// Whether `address` is anything but global.
bool IsInternalAddress(const IpAddress& address);

// The name of a scope as written above ("Loopback"), for messages and tests.
std::string_view ScopeName(AddressScope scope);

}  // namespace varnelo
