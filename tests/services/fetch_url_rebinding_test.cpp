// Redirects whose names answer one address when they are checked and another when
// the request connects (DNS rebinding), in a private network with a name server of
// the test's own: an outside server and a loopback server on the same port, and
// names that the test points at either of them from one look-up to the next.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>

#include "services/fetch_url.h"
#include "tests/services/proxy_environment.h"
#include "tests/support/dns_test_server.h"
#include "tests/support/http_test_server.h"
#include "tests/support/private_network.h"

namespace varnelo {
namespace {

using test::DnsAnswer;
using test::DnsQuestion;
using test::DnsTestServer;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;
using test::RunInPrivateNetwork;
using test::SystemNameservers;

// A global address as far as the program can tell (TEST-NET-3), this machine's only
// inside the private network.
constexpr char kOutsideAddress[] = "203.0.113.10";
constexpr char kLoopbackAddress[] = "127.0.0.1";

// What "rebind.test" answers.
enum class Rebinding {
  kNever,                // always the outside address
  kAfterTheFirstHop,     // the outside address until the outside server had a request
  kAfterTheFirstLookUp,  // the outside address to the first look-up, loopback after
};

struct RebindCase {
  std::string name;
  std::string first_host;  // "start.test" is served by a loopback server of its own
  std::string first_target;
  Rebinding rebinding;
  std::string body;  // the result; "" when the fetch must be refused
  std::size_t inside_connections;
};
void PrintTo(const RebindCase& c, std::ostream* os) { *os << c.name; }

class FetchUrlRebindingTest : public test::ProxyEnvironmentTest,
                              public ::testing::WithParamInterface<RebindCase> {};

TEST_P(FetchUrlRebindingTest, NoRequestAfterARedirectReachesAnInternalAddressItWasNotGiven) {
  const RebindCase& c = GetParam();
  std::string body;
  std::size_t inside_connections = 0;
  std::size_t inside_requests = 0;
  std::string unreached;
  const std::optional<std::string> unavailable = RunInPrivateNetwork({kOutsideAddress}, [&] {
    HttpTestServer outside(kOutsideAddress);
    HttpTestServer inside(kLoopbackAddress, outside.port());  // the same port, on loopback
    HttpTestServer start;
    const std::string port = std::to_string(outside.port());
    start.SetReply("/start", Reply::Raw(HttpReply(
                                 302, {"Location: http://rebind.test:" + port + "/hop1"}, "")));
    start.SetReply(
        "/straight-in",
        Reply::Raw(HttpReply(302, {"Location: http://rebind.test:" + port + "/secret"}, "")));
    for (HttpTestServer* server : {&outside, &inside}) {
      server->SetReply("/hop1", Reply::Raw(HttpReply(302, {"Location: /secret"}, "")));
      server->SetReply(
          "/to-inside",
          Reply::Raw(HttpReply(302, {"Location: http://inside.test:" + port + "/secret"}, "")));
    }
    outside.SetReply("/secret", Reply::Raw(HttpReply(200, {}, "outside page")));
    inside.SetReply("/secret", Reply::Raw(HttpReply(200, {}, "inside secret")));

    std::atomic<int> rebind_lookups = 0;
    DnsTestServer dns(SystemNameservers(), [&](const DnsQuestion& question) {
      if (question.name == "start.test" || question.name == "inside.test") {
        return DnsAnswer::Addresses({kLoopbackAddress});
      }
      if (question.name == "outside.test") return DnsAnswer::Addresses({kOutsideAddress});
      if (question.name != "rebind.test") return DnsAnswer::NoSuchName();
      const int lookup = question.type == "A" ? ++rebind_lookups : rebind_lookups.load();
      bool rebound = false;
      switch (c.rebinding) {
        case Rebinding::kNever: break;
        case Rebinding::kAfterTheFirstHop: rebound = !outside.Requests().empty(); break;
        case Rebinding::kAfterTheFirstLookUp: rebound = lookup > 1; break;
      }
      return DnsAnswer::Addresses({rebound ? kLoopbackAddress : kOutsideAddress});
    });

    if (!dns.ReachedBySystemResolver()) {
      unreached = "the system's resolver does not ask the name servers of /etc/resolv.conf";
      return;
    }
    const std::uint16_t first_port = c.first_host == "start.test" ? start.port() : outside.port();
    const ByteSet fetched =
        FetchUrl("http://" + c.first_host + ":" + std::to_string(first_port) + c.first_target);
    body.assign(fetched.begin(), fetched.end());
    inside_connections = inside.ConnectionCount();
    inside_requests = inside.Requests().size();
  });
  if (unavailable) GTEST_SKIP() << "no private network: " << *unavailable;
  if (!unreached.empty()) GTEST_SKIP() << unreached;

  EXPECT_EQ(body, c.body);
  EXPECT_EQ(inside_connections, c.inside_connections);
  EXPECT_EQ(inside_requests, c.inside_connections);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, FetchUrlRebindingTest,
    ::testing::Values(
        // start.test -> rebind.test/hop1 (outside) -> rebind.test/secret (now loopback).
        RebindCase{"SameNameReboundAfterAnotherHostsHop", "start.test", "/start",
                   Rebinding::kAfterTheFirstHop, "", 0},
        // rebind.test/hop1 (outside) -> rebind.test/secret (now loopback).
        RebindCase{"FirstNameReboundAfterItsOwnHop", "rebind.test", "/hop1",
                   Rebinding::kAfterTheFirstHop, "", 0},
        // start.test -> rebind.test/secret: outside for the check, loopback to connect.
        RebindCase{"OtherNameReboundBetweenCheckAndConnect", "start.test", "/straight-in",
                   Rebinding::kAfterTheFirstLookUp, "", 0},
        // outside.test -> inside.test/secret, a name that answers loopback outright.
        RebindCase{"OtherNameThatIsInternal", "outside.test", "/to-inside", Rebinding::kNever, "",
                   0},
        // What is not refused: a name that stays outside, and a first host that is
        // internal itself, with its own redirects.
        RebindCase{"NameThatStaysOutside", "start.test", "/start", Rebinding::kNever,
                   "outside page", 0},
        RebindCase{"InternalFirstHostRedirectingToItself", "inside.test", "/hop1",
                   Rebinding::kNever, "inside secret", 2}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnelo
