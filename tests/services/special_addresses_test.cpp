#include "services/special_addresses.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <arpa/inet.h>  // the C library's readings, to compare ours with
#endif

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "services/host_resolution.h"

namespace varnelo {
namespace {

struct ScopeCase {
  std::string host;  // as it stands in an address
  AddressScope scope;
};
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.host; }

class AddressScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(AddressScopeTest, EachBlockFromItsFirstToItsLastAddressAndNoFurther) {
  const std::optional<IpAddress> address = ParseIpLiteral(GetParam().host);
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(ScopeName(ScopeOf(*address)), ScopeName(GetParam().scope));
  EXPECT_EQ(IsInternalAddress(*address), GetParam().scope != AddressScope::kGlobal);
}

using S = AddressScope;
INSTANTIATE_TEST_SUITE_P(
    Ipv4, AddressScopeTest,
    ::testing::Values(
        ScopeCase{"0.0.0.0", S::kUnspecified}, ScopeCase{"0.0.0.1", S::kThisNetwork},
        ScopeCase{"0.255.255.255", S::kThisNetwork}, ScopeCase{"1.0.0.0", S::kGlobal},
        ScopeCase{"9.255.255.255", S::kGlobal}, ScopeCase{"10.0.0.0", S::kPrivate},
        ScopeCase{"10.255.255.255", S::kPrivate}, ScopeCase{"11.0.0.0", S::kGlobal},
        ScopeCase{"100.63.255.255", S::kGlobal}, ScopeCase{"100.64.0.0", S::kShared},
        ScopeCase{"100.127.255.255", S::kShared}, ScopeCase{"100.128.0.0", S::kGlobal},
        ScopeCase{"126.255.255.255", S::kGlobal}, ScopeCase{"127.0.0.0", S::kLoopback},
        ScopeCase{"127.0.0.1", S::kLoopback}, ScopeCase{"127.255.255.255", S::kLoopback},
        ScopeCase{"128.0.0.0", S::kGlobal}, ScopeCase{"169.253.255.255", S::kGlobal},
        ScopeCase{"169.254.0.0", S::kLinkLocal}, ScopeCase{"169.254.255.255", S::kLinkLocal},
        ScopeCase{"169.255.0.0", S::kGlobal}, ScopeCase{"172.15.255.255", S::kGlobal},
        ScopeCase{"172.16.0.0", S::kPrivate}, ScopeCase{"172.31.255.255", S::kPrivate},
        ScopeCase{"172.32.0.0", S::kGlobal}, ScopeCase{"192.167.255.255", S::kGlobal},
        ScopeCase{"192.168.0.0", S::kPrivate}, ScopeCase{"192.168.255.255", S::kPrivate},
        ScopeCase{"192.169.0.0", S::kGlobal}, ScopeCase{"8.8.8.8", S::kGlobal},
        ScopeCase{"192.0.2.1", S::kGlobal}, ScopeCase{"223.255.255.255", S::kGlobal},
        ScopeCase{"224.0.0.0", S::kMulticast}, ScopeCase{"239.255.255.255", S::kMulticast},
        ScopeCase{"240.0.0.0", S::kGlobal}, ScopeCase{"255.255.255.254", S::kGlobal},
        ScopeCase{"255.255.255.255", S::kBroadcast}));

INSTANTIATE_TEST_SUITE_P(
    Ipv6, AddressScopeTest,
    ::testing::Values(
        ScopeCase{"[::]", S::kUnspecified}, ScopeCase{"[::1]", S::kLoopback},
        ScopeCase{"[fe80::1]", S::kLinkLocal}, ScopeCase{"[FEBF:ffff::1]", S::kLinkLocal},
        ScopeCase{"[fe80::1%25eth0]", S::kLinkLocal}, ScopeCase{"[fec0::1]", S::kSiteLocal},
        ScopeCase{"[feff:ffff::1]", S::kSiteLocal}, ScopeCase{"[fc00::]", S::kUniqueLocal},
        ScopeCase{"[fdff:ffff::1]", S::kUniqueLocal}, ScopeCase{"[fe00::1]", S::kGlobal},
        ScopeCase{"[fbff::1]", S::kGlobal}, ScopeCase{"[2001:db8::1]", S::kGlobal},
        ScopeCase{"[ff00::]", S::kMulticast}, ScopeCase{"[ff02::1]", S::kMulticast},
        ScopeCase{"[64:ff9b:1::]", S::kLocalTranslation},
        ScopeCase{"[64:ff9b:1:ffff:ffff:ffff:ffff:ffff]", S::kLocalTranslation},
        ScopeCase{"[64:ff9b:1::8.8.8.8]", S::kLocalTranslation},
        ScopeCase{"[64:ff9b:2::1]", S::kGlobal}));

// The IPv6 forms that carry an IPv4 address count as that address.
INSTANTIATE_TEST_SUITE_P(
    EmbeddedIpv4, AddressScopeTest,
    ::testing::Values(
        // IPv4-mapped, ::ffff:0:0/96.
        ScopeCase{"[::ffff:127.0.0.1]", S::kLoopback}, ScopeCase{"[::ffff:7f00:1]", S::kLoopback},
        ScopeCase{"[::ffff:10.0.0.1]", S::kPrivate},
        ScopeCase{"[::ffff:169.254.1.1]", S::kLinkLocal},
        ScopeCase{"[::ffff:0.0.0.0]", S::kUnspecified},
        ScopeCase{"[::ffff:255.255.255.255]", S::kBroadcast},
        ScopeCase{"[::ffff:8.8.8.8]", S::kGlobal}, ScopeCase{"[::fffe:127.0.0.1]", S::kGlobal},
        // IPv4-compatible, ::/96 beyond :: and ::1.
        ScopeCase{"[::127.0.0.1]", S::kLoopback}, ScopeCase{"[::10.1.2.3]", S::kPrivate},
        ScopeCase{"[::100.64.0.1]", S::kShared}, ScopeCase{"[::224.0.0.1]", S::kMulticast},
        ScopeCase{"[::2]", S::kThisNetwork}, ScopeCase{"[::8.8.8.8]", S::kGlobal},
        ScopeCase{"[::1:7f00:1]", S::kGlobal},
        // NAT64 with the well-known prefix, 64:ff9b::/96.
        ScopeCase{"[64:ff9b::127.0.0.1]", S::kLoopback},
        ScopeCase{"[64:ff9b::192.168.1.1]", S::kPrivate},
        ScopeCase{"[64:ff9b::a9fe:a9fe]", S::kLinkLocal},
        ScopeCase{"[64:ff9b::8.8.8.8]", S::kGlobal}, ScopeCase{"[64:ff9b::1:7f00:1]", S::kGlobal},
        // 6to4, 2002::/16, the IPv4 address in the 32 bits after the prefix.
        ScopeCase{"[2002:7f00:1::]", S::kLoopback}, ScopeCase{"[2002:a00:1::1]", S::kPrivate},
        ScopeCase{"[2002:c0a8:101:1::1]", S::kPrivate}, ScopeCase{"[2002::]", S::kUnspecified},
        ScopeCase{"[2002:808:808::1]", S::kGlobal}, ScopeCase{"[2003:7f00:1::]", S::kGlobal},
        ScopeCase{"[2001:7f00:1::]", S::kGlobal}));

TEST(IpLiteralTest, NamesAndMalformedBracketsAreNoLiterals) {
  for (const char* host : {"example.com", "localhost", "127.1", "2130706433", "0x7f.0.0.1",
                           "127.0.0.1.", "[::1", "[not-an-address]", "[127.0.0.1]", ""}) {
    EXPECT_FALSE(ParseIpLiteral(host).has_value()) << host;
  }
}

#ifndef _WIN32
// Our reading of literals is the C library's inet_pton, on the forms where parsers differ.
TEST(IpLiteralTest, ReadsLiteralsAsTheCLibraryDoes) {
  for (const char* text : {"1.2.3.4",
                           "0.0.0.0",
                           "255.255.255.255",
                           "256.1.1.1",
                           "01.2.3.4",
                           "1.2.3",
                           "1.2.3.4.",
                           "1.2.3.04",
                           "1.2..3",
                           " 1.2.3.4",
                           "1.2.3.4 ",
                           "::",
                           "::1",
                           "1::",
                           "1::2",
                           ":1::2",
                           "1::2:",
                           "1:2:3:4:5:6:7:8",
                           "1:2:3:4:5:6:7::8",
                           "1:2:3:4:5:6:7:8:9",
                           "::1:2:3:4:5:6:7",
                           "1:2:3:4:5:6::",
                           "12345::",
                           "1::2::3",
                           "::ffff:1.2.3.4",
                           "::1.2.3.4",
                           "1.2.3.4::",
                           "1:2:3:4:5:6:1.2.3.4",
                           "1:2:3:4:5:6:7:1.2.3.4",
                           "::ffff:1.2.3",
                           "::ffff:01.2.3.4",
                           "FEDC:ba98::7654:3210",
                           "0000:0000::00001",
                           "::g",
                           ":::",
                           "1:::2",
                           "[::1]",
                           ""}) {
    const bool six = std::string_view(text).find(':') != std::string_view::npos;
    unsigned char bytes[16] = {};
    const bool taken = inet_pton(six ? AF_INET6 : AF_INET, text, bytes) == 1;
    const std::optional<IpAddress> parsed =
        ParseIpLiteral(six ? "[" + std::string(text) + "]" : std::string(text));
    ASSERT_EQ(parsed.has_value(), taken) << text;
    if (parsed) {
      EXPECT_TRUE(std::equal(bytes, bytes + (six ? 16 : 4), parsed->bytes.begin())) << text;
    }
  }
}
#endif

struct NumericCase {
  std::string host;
  std::optional<std::string> address;  // dotted-decimal; nothing for a name
};
void PrintTo(const NumericCase& c, std::ostream* os) { *os << c.host; }

class NumericIpv4Test : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericIpv4Test, ReadsTheNumbersResolversTakeForAnAddress) {
  const std::optional<IpAddress> parsed = ParseNumericIpv4(GetParam().host);
  EXPECT_EQ(parsed ? std::optional(ToString(*parsed)) : std::nullopt, GetParam().address);
#ifndef _WIN32
  // The C library's own reading agrees, so resolvers and proxies see the same address.
  // (Windows has no inet_aton, and its inet_addr reads some of these otherwise.)
  in_addr reference{};
  const bool taken = inet_aton(GetParam().host.c_str(), &reference) != 0;
  EXPECT_EQ(taken, GetParam().address.has_value());
  if (taken && parsed) {
    EXPECT_EQ(std::string(inet_ntoa(reference)), ToString(*parsed));
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NumericIpv4Test,
    ::testing::Values(
        NumericCase{"127.0.0.1", "127.0.0.1"}, NumericCase{"127.1", "127.0.0.1"},
        NumericCase{"127.0.1", "127.0.0.1"}, NumericCase{"2130706433", "127.0.0.1"},
        NumericCase{"0x7f000001", "127.0.0.1"}, NumericCase{"0X7F.1", "127.0.0.1"},
        NumericCase{"0177.0.0.1", "127.0.0.1"}, NumericCase{"017700000001", "127.0.0.1"},
        NumericCase{"0", "0.0.0.0"}, NumericCase{"0x0", "0.0.0.0"},
        NumericCase{"10.0x10.0.1", "10.16.0.1"}, NumericCase{"192.168.257", "192.168.1.1"},
        NumericCase{"1.16777215", "1.255.255.255"}, NumericCase{"4294967295", "255.255.255.255"},
        NumericCase{"127.0.0.1 anything", "127.0.0.1"},  // as inet_aton: a blank ends it
        NumericCase{"", std::nullopt}, NumericCase{"0x", std::nullopt},
        NumericCase{"0x.1", std::nullopt}, NumericCase{"4294967296", std::nullopt},
        NumericCase{"256.0.0.1", std::nullopt}, NumericCase{"1.16777216", std::nullopt},
        NumericCase{"1.2.65536", std::nullopt}, NumericCase{"1.2.3.256", std::nullopt},
        NumericCase{"1.2.3.4.5", std::nullopt}, NumericCase{"1.2.3.", std::nullopt},
        NumericCase{".1.2.3", std::nullopt}, NumericCase{"1..2", std::nullopt},
        NumericCase{"08", std::nullopt}, NumericCase{"0x1g", std::nullopt},
        NumericCase{"127.0.0.1x", std::nullopt}, NumericCase{"-1", std::nullopt},
        NumericCase{"+1", std::nullopt}, NumericCase{"1e3", std::nullopt},
        NumericCase{"example.com", std::nullopt}, NumericCase{"123.example", std::nullopt},
        NumericCase{"99999999999999999999", std::nullopt}));

}  // namespace
}  // namespace varnelo
