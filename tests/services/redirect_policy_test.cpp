#include "services/redirect_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "services/host_resolution.h"
#include "services/special_addresses.h"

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

class MayFollowRedirectTest : public ::testing::TestWithParam<std::tuple<FollowCase, Connector>> {};

TEST_P(MayFollowRedirectTest, RefusesOnlyAnotherHostWhoseAddressIsInternalAsWritten) {
  const auto& [hop, connector] = GetParam();
  EXPECT_EQ(MayFollowRedirect(AddressOf(hop.from), AddressOf(hop.to), connector, seconds(5), {}),
            hop.allowed);
}

// Hosts that are internal as written, or not: the same whoever connects.
INSTANTIATE_TEST_SUITE_P(
    Hops, MayFollowRedirectTest,
    ::testing::Combine(
        ::testing::Values(
            FollowCase{"http://public.example/", "http://127.0.0.1:8080/", false},
            FollowCase{"http://public.example/", "http://localhost/", false},
            FollowCase{"http://public.example/", "http://2130706433/", false},  // 127.0.0.1
            FollowCase{"http://public.example/", "http://127.1/", false},
            FollowCase{"http://public.example/", "http://0x7f000001/", false},
            FollowCase{"http://public.example/", "http://0177.0.0.1/", false},
            FollowCase{"http://public.example/", "http://0/", false},
            FollowCase{"http://public.example/", "http://10.1/", false},
            FollowCase{"http://public.example/", "http://[::1]/", false},
            FollowCase{"http://public.example/", "http://[::127.0.0.1]/", false},
            FollowCase{"http://public.example/", "http://[fec0::1]/", false},
            FollowCase{"http://public.example/", "http://[64:ff9b::7f00:1]/", false},
            FollowCase{"http://public.example/", "http://[2002:7f00:1::]/", false},
            FollowCase{"http://public.example/", "http://::1:80/", false},  // no brackets
            FollowCase{"http://public.example/", "http://127.0.0.1./", false},
            FollowCase{"http://public.example/", "http://localhost./", false},
            FollowCase{"http://public.example/", "http://any.name.LocalHost/", false},
            FollowCase{"http://public.example/", "http://notlocalhost/", true},  // no such name
            FollowCase{"http://public.example/", "http://localhost.example/", true},
            FollowCase{"http://public.example/", "http://[garbage]/", false},
            FollowCase{"http://public.example/", "http://192.0.2.1/", true},
            FollowCase{"http://public.example/", "http://3221225985/", true},  // 192.0.2.1
            FollowCase{"http://public.example/", "http://[2001:db8::1]/", true},
            FollowCase{"http://public.example/", "http://[::ffff:192.0.2.1]/", true},
            FollowCase{"http://public.example/", "http://name.invalid/", true},  // not resolved
            FollowCase{"http://127.0.0.1/", "http://127.0.0.1:81/elsewhere", true},
            FollowCase{"http://localhost/", "https://LOCALHOST/", true},
            FollowCase{"http://127.0.0.1/", "http://localhost/", false}),
        ::testing::Values(Connector::kThisProgram, Connector::kProxy)),
    [](const auto& info) {
      std::string host = AddressOf(std::get<0>(info.param).to).host;
      std::replace_if(
          host.begin(), host.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
      return std::to_string(info.index / 2) + "_" + host +
             (std::get<1>(info.param) == Connector::kProxy ? "_ThroughProxy" : "_Direct");
    });

struct InternalPeerCase {
  std::string first;
  bool first_peer_was_internal;
  std::string hop;
  bool allowed;
};
void PrintTo(const InternalPeerCase& c, std::ostream* os) {
  *os << c.first << (c.first_peer_was_internal ? " (internal) -> " : " (global) -> ") << c.hop;
}

class MayConnectToInternalPeerTest : public ::testing::TestWithParam<InternalPeerCase> {};

TEST_P(MayConnectToInternalPeerTest, OnlyTheFirstHostNameKeepsAnInternalAddress) {
  const InternalPeerCase& c = GetParam();
  EXPECT_EQ(
      MayConnectToInternalPeer(AddressOf(c.first), c.first_peer_was_internal, AddressOf(c.hop)),
      c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Hops, MayConnectToInternalPeerTest,
    ::testing::Values(
        InternalPeerCase{"http://127.0.0.1:1/", true, "http://127.0.0.1:2/next", true},
        InternalPeerCase{"http://Presence.lan/", true, "https://presence.LAN:8443/x", true},
        // The first name answered from outside: a later internal answer is rebinding.
        InternalPeerCase{"http://presence.example/", false, "http://presence.example/x", false},
        InternalPeerCase{"http://presence.lan/", true, "http://other.lan/", false},
        InternalPeerCase{"http://127.0.0.1/", true, "http://localhost/", false},
        InternalPeerCase{"http://presence.example/", false, "http://other.example/", false}));

TEST(HostResolutionTest, ResolvesThroughTheSystemResolver) {
  const std::vector<IpAddress> addresses = ResolveHostName("localhost", seconds(5), {});
  // A bare root (a chroot made by debootstrap) has no hosts file, and its name server
  // need not know localhost: nothing to resolve through there.
  if (addresses.empty() && !std::filesystem::exists("/etc/hosts"))
    GTEST_SKIP() << "this system resolves no localhost: it has no /etc/hosts";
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
