// Fetches through a real forwarding proxy that records what it receives: proxy
// credentials in the settings never go out, and redirects behind the proxy cost no
// name look-up here, even with a resolver that never answers.

#include <gtest/gtest.h>

#include <strings.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "services/fetch_url.h"
#include "tests/services/proxy_environment.h"
#include "tests/support/dns_test_server.h"
#include "tests/support/http_test_server.h"
#include "tests/support/private_network.h"
#include "tests/support/recording_proxy.h"

namespace varnelo {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;
using test::DnsAnswer;
using test::DnsQuestion;
using test::DnsTestServer;
using test::HeaderLines;
using test::HttpReply;
using test::HttpTestServer;
using test::RecordingProxy;
using test::Reply;
using test::RequestLine;

std::string AsString(const ByteSet& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Header lines of a request head that carry credentials of any kind.
std::vector<std::string> CredentialLines(const std::string& head) {
  std::vector<std::string> found;
  for (const std::string& line : HeaderLines(head)) {
    if (strncasecmp(line.c_str(), "Proxy-Authorization:", 20) == 0 ||
        strncasecmp(line.c_str(), "Authorization:", 14) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

struct CredentialCase {
  std::string name;
  std::string variable;                                      // set to the proxy's address
  std::function<std::string(const std::string&)> with_user;  // the proxy address, with user-info
};
void PrintTo(const CredentialCase& c, std::ostream* os) { *os << c.name; }

// "http://127.0.0.1:<port>" with `user_info` + "@" after the scheme.
std::function<std::string(const std::string&)> UserInfo(std::string user_info,
                                                        std::string suffix = "") {
  return [=](const std::string& address) {
    return "http://" + user_info + "@" + address.substr(7) + suffix;
  };
}

class FetchUrlThroughProxyTest : public test::ProxyEnvironmentTest {};

class FetchUrlProxyCredentialTest : public test::ProxyEnvironmentTest,
                                    public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(FetchUrlProxyCredentialTest, CredentialsOfTheProxySettingReachNobody) {
  RecordingProxy proxy;
  HttpTestServer origin;
  proxy.Route("origin.test", origin.port());
  origin.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "from the origin")));
  setenv(GetParam().variable.c_str(), GetParam().with_user(proxy.Address()).c_str(), 1);

  EXPECT_EQ(AsString(FetchUrl("http://origin.test/x")), "from the origin");
  // The proxy offers no tunnel; what counts is what the CONNECT carried.
  EXPECT_EQ(AsString(FetchUrl("https://origin.test/y")), "");

  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestLine(requests[0]), "GET http://origin.test/x HTTP/1.0");
  EXPECT_EQ(RequestLine(requests[1]).rfind("CONNECT origin.test:443 ", 0), 0u) << requests[1];
  for (const std::string& head : requests) {
    EXPECT_EQ(CredentialLines(head), std::vector<std::string>{}) << head;
  }
  ASSERT_EQ(origin.Requests().size(), 1u);
  EXPECT_EQ(CredentialLines(origin.Requests()[0]), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FetchUrlProxyCredentialTest,
    ::testing::Values(CredentialCase{"UserAndPassword", "http_proxy", UserInfo("user:pass")},
                      CredentialCase{"UserOnly", "http_proxy", UserInfo("user", "/")},
                      CredentialCase{"PasswordOnly", "http_proxy", UserInfo(":pass")},
                      CredentialCase{"EscapedCharacters", "http_proxy",
                                     UserInfo("us%40er:p%3Ass", "/")},
                      CredentialCase{"AtSignInPassword", "http_proxy", UserInfo("user:p@ss")},
                      CredentialCase{"UpperCaseVariable", "HTTP_PROXY", UserInfo("user:pass")}),
    [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlThroughProxyTest, AddressUserInfoGoesToTheOriginAsBasicCredentials) {
  // Credentials that are sent do show in the recordings, so the test above can fail.
  RecordingProxy proxy;
  HttpTestServer origin;
  proxy.Route("origin.test", origin.port());
  origin.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  setenv("http_proxy", proxy.Address().c_str(), 1);
  EXPECT_EQ(AsString(FetchUrl("http://user:pw@origin.test/own")), "ok");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // The address's own user-info is the origin's business and goes as Basic credentials.
  EXPECT_EQ(CredentialLines(proxy.Requests()[0]),
            std::vector<std::string>{"Authorization: Basic dXNlcjpwdw=="});
}

TEST_F(FetchUrlThroughProxyTest, RedirectBehindAProxyLooksUpNoNameHere) {
  FetchTuning tuning;
  tuning.connect_timeout = seconds(4);  // also the longest a name look-up may take
  SetFetchTuningForTesting(tuning);
  std::string body;
  std::vector<std::string> queries;
  std::vector<std::string> requests;
  steady_clock::duration elapsed{};
  std::string unreached;
  const std::optional<std::string> unavailable = test::RunInPrivateNetwork({}, [&] {
    // Every name this process looks up goes to a server that never answers.
    DnsTestServer dns(test::SystemNameservers(),
                      [](const DnsQuestion&) { return DnsAnswer::Silence(); });
    if (!dns.ReachedBySystemResolver()) {
      unreached = "the system's resolver does not ask the name servers of /etc/resolv.conf";
      return;
    }
    RecordingProxy proxy;
    HttpTestServer near;
    HttpTestServer far;
    proxy.Route("near.test", near.port());
    proxy.Route("far.test", far.port());
    near.SetDefaultReply(Reply::Raw(HttpReply(302, {"Location: http://far.test/b"}, "")));
    far.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "far away")));
    setenv("http_proxy", ("http://user:secret@" + proxy.Address().substr(7)).c_str(), 1);

    const auto start = steady_clock::now();
    body = AsString(FetchUrl("http://near.test/a"));
    elapsed = steady_clock::now() - start;
    queries = dns.Queries();
    requests = proxy.Requests();
  });
  if (unavailable) GTEST_SKIP() << "no private network: " << *unavailable;
  if (!unreached.empty()) GTEST_SKIP() << unreached;

  EXPECT_EQ(body, "far away");
  EXPECT_EQ(queries, std::vector<std::string>{});
  EXPECT_LT(elapsed, tuning.connect_timeout);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestLine(requests[0]), "GET http://near.test/a HTTP/1.0");
  EXPECT_EQ(RequestLine(requests[1]), "GET http://far.test/b HTTP/1.0");
  for (const std::string& head : requests) {
    EXPECT_EQ(CredentialLines(head), std::vector<std::string>{}) << head;
  }
}

}  // namespace
}  // namespace varnelo
