#include "services/redirect_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace varnelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

HttpAddress AddressOf(const std::string& text) {
  std::optional<HttpAddress> address = ParseHttpAddress(text);
  EXPECT_TRUE(address.has_value()) << text;
  return address.value_or(HttpAddress{});
}

struct HostCase {
  std::string host;  // as it stands in an address
  bool internal;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.host; }

class InternalAddressTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(InternalAddressTest, LiteralIsInternalExactlyInTheListedRanges) {
  const std::optional<IpAddress> address = ParseIpLiteral(GetParam().host);
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(IsInternalAddress(*address), GetParam().internal);
}

INSTANTIATE_TEST_SUITE_P(
    Literals, InternalAddressTest,
    ::testing::Values(
        // Each IPv4 range from its first to its last address, and its neighbours.
        HostCase{"0.0.0.0", true}, HostCase{"0.255.255.255", true}, HostCase{"1.0.0.0", false},
        HostCase{"9.255.255.255", false}, HostCase{"10.0.0.0", true},
        HostCase{"10.255.255.255", true}, HostCase{"11.0.0.0", false},
        HostCase{"100.63.255.255", false}, HostCase{"100.64.0.0", true},
        HostCase{"100.127.255.255", true}, HostCase{"100.128.0.0", false},
        HostCase{"126.255.255.255", false}, HostCase{"127.0.0.1", true},
        HostCase{"127.255.255.255", true}, HostCase{"128.0.0.0", false},
        HostCase{"169.253.255.255", false}, HostCase{"169.254.0.0", true},
        HostCase{"169.254.255.255", true}, HostCase{"169.255.0.0", false},
        HostCase{"172.15.255.255", false}, HostCase{"172.16.0.0", true},
        HostCase{"172.31.255.255", true}, HostCase{"172.32.0.0", false},
        HostCase{"192.167.255.255", false}, HostCase{"192.168.0.0", true},
        HostCase{"192.168.255.255", true}, HostCase{"192.169.0.0", false},
        HostCase{"8.8.8.8", false}, HostCase{"192.0.2.1", false},
        // IPv6, the zone of a link-local literal included.
        HostCase{"[::]", true}, HostCase{"[::1]", true}, HostCase{"[::2]", false},
        HostCase{"[fe80::1]", true}, HostCase{"[FEBF:ffff::1]", true},
        HostCase{"[fe80::1%25eth0]", true}, HostCase{"[fec0::1]", false},
        HostCase{"[fc00::]", true}, HostCase{"[fdff:ffff::1]", true}, HostCase{"[fe00::1]", false},
        HostCase{"[fbff::1]", false}, HostCase{"[2001:db8::1]", false},
        // IPv4-mapped IPv6 counts as its IPv4 address.
        HostCase{"[::ffff:127.0.0.1]", true}, HostCase{"[::ffff:7f00:1]", true},
        HostCase{"[::ffff:10.0.0.1]", true}, HostCase{"[::ffff:169.254.1.1]", true},
        HostCase{"[::ffff:8.8.8.8]", false}, HostCase{"[::fffe:127.0.0.1]", false}));

TEST(IpLiteralTest, NamesAndMalformedBracketsAreNoLiterals) {
  for (const char* host : {"example.com", "localhost", "127.1", "2130706433", "0x7f.0.0.1",
                           "127.0.0.1.", "[::1", "[not-an-address]", "[127.0.0.1]", ""}) {
    EXPECT_FALSE(ParseIpLiteral(host).has_value()) << host;
  }
}

TEST(RedirectTargetTest, LocationIsResolvedAgainstTheAddressThatSentIt) {
  struct Case {
    std::string location;
    std::optional<std::string> target;  // as the address it becomes; nothing if refused
    bool keeps_credentials;
  };
  const HttpAddress from = AddressOf("http://u:p@h.example/dir/start?x");
  const Case cases[] = {
      {"target", "http://h.example/dir/target", true},
      {"../up", "http://h.example/up", true},
      {"/abs?q=1", "http://h.example/abs?q=1", true},
      {"?q=2", "http://h.example/dir/start?q=2", true},
      {"http://H.EXAMPLE:80/x", "http://H.EXAMPLE/x", true},
      {"http://h.example:81/x", "http://h.example:81/x", false},
      {"https://h.example/x", "https://h.example/x", false},
      {"//other.example/x", "http://other.example/x", false},
      {"ftp://h.example/x", std::nullopt, false},
      {"mailto:someone@h.example", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    const std::optional<HttpAddress> target = RedirectTarget(from, c.location);
    ASSERT_EQ(target.has_value(), c.target.has_value());
    if (!target) continue;
    EXPECT_EQ(AbsoluteFormTarget(*target), *c.target);
    EXPECT_EQ(target->has_user_info, c.keeps_credentials);
    if (c.keeps_credentials) {
      EXPECT_EQ(target->user, "u");
      EXPECT_EQ(target->password, "p");
    }
  }
}

TEST(RedirectTargetTest, OwnUserInfoOfTheTargetWins) {
  const std::optional<HttpAddress> target =
      RedirectTarget(AddressOf("http://u:p@h.example/"), "http://v:w@h.example/x");
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->user, "v");
  EXPECT_EQ(target->password, "w");
}

TEST(RedirectPolicyTest, OnlyTheFiveRedirectStatusesRedirect) {
  for (long status = 100; status < 600; ++status) {
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    EXPECT_EQ(IsRedirectStatus(status), redirect) << status;
  }
}

TEST(RedirectPolicyTest, AnotherHostIsAnotherNameWhateverThePortOrScheme) {
  const HttpAddress from = AddressOf("http://Public.example/a");
  EXPECT_FALSE(LeadsToAnotherHost(from, AddressOf("https://PUBLIC.EXAMPLE:8443/b")));
  EXPECT_TRUE(LeadsToAnotherHost(from, AddressOf("http://public.example.com/")));
  EXPECT_TRUE(
      LeadsToAnotherHost(AddressOf("http://127.0.0.1:1/"), AddressOf("http://localhost:1/")));
}

struct FollowCase {
  std::string from;
  std::string to;
  bool allowed;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.from << " -> " << c.to; }

class MayFollowRedirectTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(MayFollowRedirectTest, RefusesOnlyAnotherHostWithAnInternalAddress) {
  EXPECT_EQ(MayFollowRedirect(AddressOf(GetParam().from), AddressOf(GetParam().to), seconds(5), {}),
            GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Hops, MayFollowRedirectTest,
    ::testing::Values(
        FollowCase{"http://public.example/", "http://127.0.0.1:8080/", false},
        FollowCase{"http://public.example/", "http://localhost/", false},
        FollowCase{"http://public.example/", "http://2130706433/", false},  // 127.0.0.1
        FollowCase{"http://public.example/", "http://[::1]/", false},
        FollowCase{"http://public.example/", "http://127.0.0.1./", false},
        FollowCase{"http://public.example/", "http://localhost./", false},
        FollowCase{"http://public.example/", "http://any.name.LocalHost/", false},
        FollowCase{"http://public.example/", "http://notlocalhost/", true},  // no such name
        FollowCase{"http://public.example/", "http://localhost.example/", true},
        FollowCase{"http://public.example/", "http://[garbage]/", false},
        FollowCase{"http://public.example/", "http://192.0.2.1/", true},
        FollowCase{"http://public.example/", "http://[2001:db8::1]/", true},
        FollowCase{"http://public.example/", "http://name.invalid/", true},  // does not resolve
        FollowCase{"http://127.0.0.1/", "http://127.0.0.1:81/elsewhere", true},
        FollowCase{"http://localhost/", "https://LOCALHOST/", true},
        FollowCase{"http://127.0.0.1/", "http://localhost/", false}));

TEST(HostResolutionTest, ResolvesThroughTheSystemResolver) {
  const std::vector<IpAddress> addresses = ResolveHostName("localhost", seconds(5), {});
  ASSERT_FALSE(addresses.empty());
  EXPECT_TRUE(std::all_of(addresses.begin(), addresses.end(), IsInternalAddress));
  EXPECT_TRUE(ResolveHostName("name.invalid", seconds(5), {}).empty());
}

TEST(HostResolutionTest, StopOrNoTimeLeftGivesNothingAtOnce) {
  std::stop_source stopped;
  stopped.request_stop();
  const auto start = steady_clock::now();
  EXPECT_TRUE(ResolveHostName("localhost", seconds(5), stopped.get_token()).empty());
  EXPECT_TRUE(ResolveHostName("localhost", milliseconds(0), {}).empty());
  EXPECT_LT(steady_clock::now() - start, seconds(1));
}

}  // namespace
}  // namespace varnelo
