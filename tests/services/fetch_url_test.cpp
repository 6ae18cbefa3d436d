#include "services/fetch_url.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/http_test_server.h"

extern char** environ;

namespace varnelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;
using test::HeaderLines;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;
using test::RequestLine;

constexpr char kUserAgentLine[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

std::string AsString(const ByteSet& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Bytes that differ from position to position, so a lost or repeated piece shows.
std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

// Header lines whose name begins with `prefix` (any case), such as "Proxy-".
std::size_t CountHeadersStartingWith(const std::string& head, std::string_view prefix) {
  const std::vector<std::string> lines = HeaderLines(head);
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
    return line.size() >= prefix.size() &&
           strncasecmp(line.c_str(), std::string(prefix).c_str(), prefix.size()) == 0;
  }));
}

class FetchUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Decided once per process by GIO: the environment-based resolver, whatever
    // desktop the tests run in, so the proxy variables below are what counts.
    setenv("GIO_USE_PROXY_RESOLVER", "libproxy", 1);
    ClearProxyEnvironment();
  }
  void TearDown() override {
    ClearProxyEnvironment();
    SetFetchTuningForTesting({});
  }

  static void ClearProxyEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                             "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"}) {
      unsetenv(name);
    }
  }

  static void SetTimeouts(milliseconds stall, milliseconds total) {
    FetchTuning tuning;
    tuning.stall_timeout = stall;
    tuning.total_timeout = total;
    SetFetchTuningForTesting(tuning);
  }

  HttpTestServer server_;
};

// --- Bodies -------------------------------------------------------------------

struct BodyCase {
  std::string name;
  Reply reply;
  std::string expected;
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

std::vector<BodyCase> BodyCases() {
  const std::string page = "<html><body>Not here</body></html>";
  const std::string big = Pattern(300000);
  const std::string cut = Pattern(40000);
  return {
      {"NotFoundPage", Reply::Raw(HttpReply(404, {"Content-Length: 34"}, page)), page},
      {"Length1243", Reply::Raw(HttpReply(200, {"Content-Length: 1243"}, Pattern(1243))),
       Pattern(1243)},
      {"Large300000WithLength", Reply::Raw(HttpReply(200, {"Content-Length: 300000"}, big)), big},
      {"Large300000WithoutLength", Reply::Raw(HttpReply(200, {}, big)), big},
      {"LengthZeroWithBody", Reply::Raw(HttpReply(200, {"Content-Length: 0"}, "body anyway")),
       "body anyway"},
      {"LengthNotANumber", Reply::Raw(HttpReply(200, {"Content-Length: lots"}, "body anyway")),
       "body anyway"},
      {"LengthSmallerThanBody", Reply::Raw(HttpReply(200, {"Content-Length: 10"}, Pattern(5000))),
       Pattern(5000)},
      {"BodyInPiecesWithPauses",
       Reply()
           .Send(HttpReply(200, {"Content-Length: 300000"}, big.substr(0, 1000)))
           .Pause(milliseconds(200))
           .Send(big.substr(1000, 100000))
           .Pause(milliseconds(200))
           .Send(big.substr(101000)),
       big},
      {"NoBody", Reply::Raw(HttpReply(200, {"Content-Length: 0"}, "")), ""},
      {"ClosedMidBody", Reply::Raw(HttpReply(200, {"Content-Length: 100000"}, cut)), cut},
      {"ResetMidBody",
       Reply()
           .Send(HttpReply(200, {"Content-Length: 100000"}, cut))
           .Pause(milliseconds(300))
           .Reset(),
       cut},
  };
}

class FetchUrlBodyTest : public FetchUrlTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(FetchUrlBodyTest, ResultIsEveryBodyByteUntilTheConnectionEnds) {
  server_.SetReply("/file", GetParam().reply);
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/file"))), GetParam().expected);
  EXPECT_EQ(server_.ConnectionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, FetchUrlBodyTest, ::testing::ValuesIn(BodyCases()),
                         [](const auto& info) { return info.param.name; });

// --- Request form ---------------------------------------------------------------

TEST_F(FetchUrlTest, RequestCarriesTheFixedHeadersOnly) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  ASSERT_EQ(AsString(FetchUrl(server_.Url("/page.asp?n=1"))), "ok");

  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& head = requests[0];
  EXPECT_EQ(RequestLine(head), "GET /page.asp?n=1 HTTP/1.0");
  const std::vector<std::string> lines = HeaderLines(head);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kUserAgentLine), 1) << head;
  EXPECT_EQ(HeaderLines(head, "Accept"), std::vector<std::string>{"Accept: */*"}) << head;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cache-Control: no-cache"), 1) << head;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Pragma: no-cache"), 1) << head;
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "Host: 127.0.0.1:" + std::to_string(server_.port())),
      1)
      << head;
  for (const char* absent : {"Referer:", "Authorization:", "Proxy-", "Cookie:", "If-"}) {
    EXPECT_EQ(CountHeadersStartingWith(head, absent), 0u) << absent << " in\n" << head;
  }
}

struct TargetCase {
  std::string after_port;  // what follows "http://127.0.0.1:<port>" in the address
  std::string target;      // the request target that must arrive
};
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.after_port);
}

class FetchUrlTargetTest : public FetchUrlTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FetchUrlTargetTest, RequestTargetIsTheAddressBytesAsGiven) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  ASSERT_EQ(AsString(FetchUrl(server_.Url(GetParam().after_port))), "ok");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET " + GetParam().target + " HTTP/1.0");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FetchUrlTargetTest,
    ::testing::Values(TargetCase{"", "/"}, TargetCase{"?n=1", "/?n=1"},
                      TargetCase{"/a/./b/../c?x=../y#frag", "/a/c?x=../y"},
                      TargetCase{"/../../x/..", "/"}, TargetCase{"/#only#fragment", "/"},
                      // Blanks, GBK bytes and escapes, good or bad, are not touched.
                      TargetCase{"/a b/\xC4\xE3.gif?s=%41%zz \xBA\xC3",
                                 "/a b/\xC4\xE3.gif?s=%41%zz \xBA\xC3"},
                      TargetCase{"/x?n=12345  ", "/x?n=12345"}));

TEST_F(FetchUrlTest, UserInfoIsSentAsBasicCredentialsWithoutDecoding) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  const std::string address =
      "http://us%41:p@ss@127.0.0.1:" + std::to_string(server_.port()) + "/x";
  ASSERT_EQ(AsString(FetchUrl(address)), "ok");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // base64("us%41:p@ss")
  EXPECT_EQ(HeaderLines(requests[0], "Authorization"),
            std::vector<std::string>{"Authorization: Basic dXMlNDE6cEBzcw=="})
      << requests[0];
}

// --- Addresses that are fetched or refused ------------------------------------------

struct AddressCase {
  std::string name;
  std::function<std::string(std::uint16_t port)> address;
  bool fetched;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

std::string Local(std::uint16_t port, std::string_view rest) {
  return "127.0.0.1:" + std::to_string(port) + std::string(rest);
}

std::vector<AddressCase> AddressCases() {
  const std::string user128(128, 'u');
  const std::string path2048 = "/" + std::string(2047, 'p');
  const std::string with_fragment2048 = "/" + std::string(2039, 'p') + "#" + std::string(7, 'f');
  return {
      {"Empty", [](auto) { return std::string(); }, false},
      {"FtpScheme", [](auto p) { return "ftp://" + Local(p, "/x"); }, false},
      {"FileScheme", [](auto) { return std::string("file:///etc/hostname"); }, false},
      {"NoScheme", [](auto p) { return Local(p, "/x"); }, false},
      {"NoSchemeSlashes", [](auto p) { return "//" + Local(p, "/x"); }, false},
      {"OneSlash", [](auto p) { return "http:/" + Local(p, "/x"); }, false},
      {"UpperCaseScheme", [](auto p) { return "HTTP://" + Local(p, "/x"); }, true},
      {"SurroundingBlanks", [](auto p) { return "  http://" + Local(p, "/x") + " \t"; }, true},
      {"LineBreakInside", [](auto p) { return "http://" + Local(p, "/x\r\nX-Extra: 1"); }, false},
      {"PortBeyond16Bits",  // would reach the server if the port wrapped around
       [](auto p) { return "http://127.0.0.1:" + std::to_string(p + 65536) + "/x"; }, false},
      {"User128", [=](auto p) { return "http://" + user128 + ":pw@" + Local(p, "/x"); }, true},
      {"User129", [=](auto p) { return "http://" + user128 + "u:pw@" + Local(p, "/x"); }, false},
      {"Password128", [=](auto p) { return "http://u:" + user128 + "@" + Local(p, "/x"); }, true},
      {"Password129", [=](auto p) { return "http://u:" + user128 + "u@" + Local(p, "/x"); }, false},
      {"Path2048", [=](auto p) { return "http://" + Local(p, path2048); }, true},
      {"Path2049", [=](auto p) { return "http://" + Local(p, path2048 + "p"); }, false},
      {"PathAndFragment2048", [=](auto p) { return "http://" + Local(p, with_fragment2048); },
       true},
      {"PathAndFragment2049", [=](auto p) { return "http://" + Local(p, with_fragment2048 + "f"); },
       false},
  };
}

class FetchUrlAddressTest : public FetchUrlTest,
                            public ::testing::WithParamInterface<AddressCase> {};

TEST_P(FetchUrlAddressTest, FetchesOnlyWellFormedHttpAddressesWithinLimits) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  const std::string result = AsString(FetchUrl(GetParam().address(server_.port())));
  EXPECT_EQ(result, GetParam().fetched ? "ok" : "");
  EXPECT_EQ(server_.ConnectionCount(), GetParam().fetched ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Addresses, FetchUrlAddressTest, ::testing::ValuesIn(AddressCases()),
                         [](const auto& info) { return info.param.name; });

// --- Redirects -------------------------------------------------------------------

struct RedirectCase {
  std::string name;
  int status;
  std::function<std::string(const HttpTestServer& other)> location;
  bool to_other_server;
};
void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class FetchUrlRedirectTest : public FetchUrlTest,
                             public ::testing::WithParamInterface<RedirectCase> {
 protected:
  HttpTestServer other_;
};

TEST_P(FetchUrlRedirectTest, FinalBodyIsTheTargetsBody) {
  const RedirectCase& c = GetParam();
  server_.SetReply(
      "/dir/start",
      Reply::Raw(
          HttpReply(c.status, {"Location: " + c.location(other_), "Content-Length: 5"}, "moved")));
  const std::string target_body = "the target's body";
  HttpTestServer& target_server = c.to_other_server ? other_ : server_;
  target_server.SetReply("/dir/target", Reply::Raw(HttpReply(200, {}, target_body)));

  EXPECT_EQ(AsString(FetchUrl(server_.Url("/dir/start#frag"))), target_body);
  const std::vector<std::string> requests = target_server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(RequestLine(requests.back()), "GET /dir/target HTTP/1.0");
  EXPECT_TRUE(HeaderLines(requests.back(), "Referer").empty()) << requests.back();
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, FetchUrlRedirectTest,
    ::testing::Values(
        RedirectCase{"Found302ToPath", 302, [](auto&) { return "/dir/target"; }, false},
        RedirectCase{"Moved301Relative", 301, [](auto&) { return "target"; }, false},
        RedirectCase{"SeeOther303ToOtherServer", 303,
                     [](const HttpTestServer& other) { return other.Url("/dir/target"); }, true},
        RedirectCase{"Temporary307", 307, [](auto&) { return "./target#x"; }, false},
        RedirectCase{"Permanent308", 308, [](auto&) { return "/dir/../dir/target"; }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlTest, RedirectLoopOrToAnotherSchemeGivesNothing) {
  server_.SetReply("/loop", Reply::Raw(HttpReply(302, {"Location: /loop"}, "")));
  server_.SetReply("/to-ftp",
                   Reply::Raw(HttpReply(
                       302, {"Location: " + ("ftp://" + Local(server_.port(), "/x"))}, "moved")));

  EXPECT_EQ(AsString(FetchUrl(server_.Url("/loop"))), "");
  EXPECT_EQ(server_.Requests().size(), 11u);  // the first request and ten redirects
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/to-ftp"))), "");
  EXPECT_EQ(server_.ConnectionCount(), 12u);
}

TEST_F(FetchUrlTest, OtherStatusWithLocationIsABodyLikeAnyOther) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(300, {"Location: /elsewhere"}, "pick one")));
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/choices"))), "pick one");
  EXPECT_EQ(server_.ConnectionCount(), 1u);
}

// --- Redirects that would reach this machine or its network ----------------------

// A redirect from an outside host, with server_ as the proxy: a refused redirect that
// were followed anyway would show up as a second request at the proxy, or reach target_
// when local addresses go direct.
class FetchUrlInternalTargetTest : public FetchUrlTest {
 protected:
  void SetUp() override {
    FetchUrlTest::SetUp();
    setenv("http_proxy", server_.Url("/").c_str(), 1);
    // Names that do not resolve must not hold a test up for long.
    FetchTuning tuning;
    tuning.connect_timeout = seconds(2);
    SetFetchTuningForTesting(tuning);
    server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "second hop")));
    target_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "internal")));
  }

  // Fetches an outside address whose reply redirects to `location`.
  std::string FetchRedirectedTo(const std::string& location) {
    server_.SetReply("http://public.example/start",
                     Reply::Raw(HttpReply(302, {"Location: " + location}, "moved")));
    return AsString(FetchUrl("http://public.example/start"));
  }

  HttpTestServer target_;
};

struct LocationCase {
  std::string name;
  std::function<std::string(std::uint16_t target_port)> location;
};
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

// A location, and whether local addresses bypass the proxy.
class FetchUrlRefusedRedirectTest
    : public FetchUrlInternalTargetTest,
      public ::testing::WithParamInterface<std::tuple<LocationCase, bool>> {};

TEST_P(FetchUrlRefusedRedirectTest, OutsideHostCannotSendTheFetchToAnInternalAddress) {
  const auto& [location, local_direct] = GetParam();
  if (local_direct) setenv("no_proxy", "127.0.0.1,localhost", 1);
  EXPECT_EQ(FetchRedirectedTo(location.location(target_.port())), "");
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(target_.ConnectionCount(), 0u);
}

std::string At(std::string_view host, std::uint16_t port, std::string_view target = "/") {
  return "http://" + std::string(host) + ":" + std::to_string(port) + std::string(target);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, FetchUrlRefusedRedirectTest,
    ::testing::Combine(
        ::testing::Values(
            LocationCase{"LoopbackLiteral", [](auto p) { return At("127.0.0.1", p, "/secret"); }},
            LocationCase{"LocalhostName", [](auto p) { return At("localhost", p); }},
            LocationCase{"LocalhostInCapitals", [](auto p) { return At("LOCALHOST", p); }},
            LocationCase{"LoopbackAsOneNumber", [](auto p) { return At("2130706433", p); }},
            LocationCase{"LoopbackWithTrailingDot", [](auto p) { return At("127.0.0.1.", p); }},
            LocationCase{"NameUnderLocalhost", [](auto p) { return At("a.localhost", p); }},
            LocationCase{"PrivateLiteral", [](auto) { return std::string("http://10.1.2.3/"); }},
            LocationCase{"Ipv6Loopback", [](auto p) { return At("[::1]", p); }},
            LocationCase{"Ipv4MappedLoopback", [](auto p) { return At("[::ffff:127.0.0.1]", p); }},
            LocationCase{"Ipv4CompatibleLoopback", [](auto p) { return At("[::127.0.0.1]", p); }},
            LocationCase{"Nat64Loopback", [](auto p) { return At("[64:ff9b::7f00:1]", p); }},
            LocationCase{"SixToFourLoopback", [](auto p) { return At("[2002:7f00:1::]", p); }},
            LocationCase{"LoopbackInHexadecimal", [](auto p) { return At("0x7f.1", p); }},
            LocationCase{"LoopbackShortened", [](auto p) { return At("127.1", p); }},
            LocationCase{"SiteLocalLiteral",
                         [](auto) { return std::string("http://[fec0::1]/"); }}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) ? "_LocalDirect" : "_AllThroughProxy");
    });

struct FollowedCase {
  std::string name;
  std::string location;
  std::string request_line;  // the second request the proxy must see
};
void PrintTo(const FollowedCase& c, std::ostream* os) { *os << c.name; }

class FetchUrlFollowedRedirectTest : public FetchUrlInternalTargetTest,
                                     public ::testing::WithParamInterface<FollowedCase> {};

TEST_P(FetchUrlFollowedRedirectTest, RedirectToAnOutsideHostOrToItselfIsFollowed) {
  EXPECT_EQ(FetchRedirectedTo(GetParam().location), "second hop");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestLine(requests[1]), GetParam().request_line);
}

INSTANTIATE_TEST_SUITE_P(Locations, FetchUrlFollowedRedirectTest,
                         ::testing::Values(
                             // The name does not resolve here: the proxy is left to find it.
                             FollowedCase{"OtherName", "http://other.example/next",
                                          "GET http://other.example/next HTTP/1.0"},
                             FollowedCase{"PublicLiteral", "http://192.0.2.7/next",
                                          "GET http://192.0.2.7/next HTTP/1.0"},
                             FollowedCase{"PublicIpv6Literal", "http://[2001:db8::7]/next",
                                          "GET http://[2001:db8::7]/next HTTP/1.0"},
                             FollowedCase{"SameHostOtherPort", "http://PUBLIC.example:8080/next",
                                          "GET http://PUBLIC.example:8080/next HTTP/1.0"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlTest, DirectRedirectToAnotherHostNameOfThisMachineIsRefused) {
  HttpTestServer target;
  target.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "internal")));
  // curl resolves every "*.localhost" name to loopback by itself, whether the system's
  // resolver knows the name or not; where it does not, only the check at connect time
  // can refuse it.
  for (const std::string host : {"localhost", "varnelo-check.localhost"}) {
    SCOPED_TRACE(host);
    server_.SetReply("/start",
                     Reply::Raw(HttpReply(302, {"Location: " + At(host, target.port())}, "")));
    EXPECT_EQ(AsString(FetchUrl(server_.Url("/start"))), "");
  }
  EXPECT_EQ(target.ConnectionCount(), 0u);
  EXPECT_EQ(server_.Requests().size(), 2u);
}

// --- Time-outs, cap, connections ---------------------------------------------------

TEST_F(FetchUrlTest, ServerThatNeverAnswersGivesNothingAfterTheStallTimeout) {
  SetTimeouts(seconds(1), seconds(30));
  server_.SetDefaultReply(Reply().Hang());
  const auto start = steady_clock::now();
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/silent"))), "");
  const auto elapsed = steady_clock::now() - start;
  EXPECT_GE(elapsed, milliseconds(500));
  EXPECT_LT(elapsed, seconds(3));
}

TEST_F(FetchUrlTest, BodyThatStallsGivesTheBytesSoFar) {
  SetTimeouts(seconds(1), seconds(30));
  server_.SetDefaultReply(Reply().Send(HttpReply(200, {"Content-Length: 1000"}, "partial")).Hang());
  const auto start = steady_clock::now();
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/stalls"))), "partial");
  EXPECT_LT(steady_clock::now() - start, seconds(3));
}

TEST_F(FetchUrlTest, TrickleIsCutAtTheTotalTimeoutKeepingTheBytesSoFar) {
  SetTimeouts(seconds(10), seconds(1));
  server_.SetDefaultReply(Reply().Send(HttpReply(200, {}, "")).SendForever("x", milliseconds(50)));
  const auto start = steady_clock::now();
  const std::string body = AsString(FetchUrl(server_.Url("/trickle")));
  EXPECT_LT(steady_clock::now() - start, seconds(3));
  EXPECT_FALSE(body.empty());
  EXPECT_EQ(body, std::string(body.size(), 'x'));
}

TEST_F(FetchUrlTest, EndlessBodyGivesExactlyTheCap) {
  FetchTuning tuning;
  tuning.body_cap = 1 << 20;
  SetFetchTuningForTesting(tuning);
  const std::string chunk = Pattern(65521);  // not a divisor of the cap
  server_.SetDefaultReply(
      Reply().Send(HttpReply(200, {"Content-Length: 99999999999"}, "")).SendForever(chunk));

  const std::string body = AsString(FetchUrl(server_.Url("/endless")));
  ASSERT_EQ(body.size(), tuning.body_cap);
  for (std::size_t offset = 0; offset < body.size(); offset += chunk.size()) {
    const std::size_t length = std::min(chunk.size(), body.size() - offset);
    ASSERT_EQ(body.compare(offset, length, chunk, 0, length), 0) << "at " << offset;
  }
}

TEST_F(FetchUrlTest, EachFetchOpensAndClosesItsOwnConnection) {
  // A server that would keep the connection for another request: only the fetch
  // itself can end it, after the stall timeout, since the body is read to the end.
  SetTimeouts(seconds(1), seconds(30));
  server_.SetDefaultReply(
      Reply()
          .Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok")
          .Hang());

  EXPECT_EQ(AsString(FetchUrl(server_.Url("/first"))), "ok");
  EXPECT_TRUE(server_.WaitForClientCloses(1, seconds(5)));
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/second"))), "ok");
  EXPECT_TRUE(server_.WaitForClientCloses(2, seconds(5)));
  EXPECT_EQ(server_.ConnectionCount(), 2u);
  EXPECT_EQ(server_.Requests().size(), 2u);
}

// --- Stopping a fetch ------------------------------------------------------------

// A listening socket whose accept queue is full: further connection attempts get no
// answer at all, as from a host that drops them.
class FullListener {
 public:
  FullListener() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listen_fd_, 0) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 2; ++i) fillers_.push_back(StartConnect());
  }
  ~FullListener() {
    for (int fd : fillers_) close(fd);
    close(listen_fd_);
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  std::uint16_t port() const { return port_; }

  // Whether a new connection attempt completes within `wait`.
  bool Answers(milliseconds wait) const {
    const int fd = StartConnect();
    pollfd writable = {fd, POLLOUT, 0};
    const bool answered = poll(&writable, 1, static_cast<int>(wait.count())) > 0;
    close(fd);
    return answered;
  }

 private:
  int StartConnect() const {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0) throw std::runtime_error("socket failed");
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // in progress
    return fd;
  }

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};

// Fetches `address` and asks it to stop after `delay` from another thread.
struct StoppedFetch {
  std::string body;
  steady_clock::duration elapsed;
};
StoppedFetch FetchStoppedAfter(const std::string& address, milliseconds delay) {
  std::stop_source source;
  const auto start = steady_clock::now();
  std::jthread stopper([&] {
    std::this_thread::sleep_for(delay);
    source.request_stop();
  });
  const std::string body = AsString(FetchUrl(address, source.get_token()));
  return {body, steady_clock::now() - start};
}

struct StopCase {
  std::string name;
  Reply reply;               // to the first request; any further one gets no answer
  std::size_t requests = 1;  // requests the server sees before the stop
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FetchUrlStopTest : public FetchUrlTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FetchUrlStopTest, StopEndsAFetchThatWouldRunOnWithNothing) {
  // The default limits would keep each of these fetches going for many seconds.
  server_.SetReply("/start", GetParam().reply);
  server_.SetDefaultReply(Reply().Hang());
  const StoppedFetch fetch = FetchStoppedAfter(server_.Url("/start"), milliseconds(200));
  EXPECT_EQ(fetch.body, "");
  EXPECT_GE(fetch.elapsed, milliseconds(150));
  EXPECT_LT(fetch.elapsed, seconds(2));
  EXPECT_EQ(server_.Requests().size(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FetchUrlStopTest,
    ::testing::Values(
        StopCase{"NoAnswer", Reply().Hang()},
        StopCase{"BodyThatStalls",
                 Reply().Send(HttpReply(200, {"Content-Length: 99"}, "part")).Hang()},
        StopCase{"EndlessTrickle",
                 Reply().Send(HttpReply(200, {}, "")).SendForever("x", milliseconds(20))},
        StopCase{"RedirectToNoAnswer", Reply::Raw(HttpReply(302, {"Location: /hang"}, "")), 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlTest, StopEndsAConnectionAttemptThatGetsNoAnswer) {
  FullListener listener;
  ASSERT_FALSE(listener.Answers(milliseconds(300)));
  const StoppedFetch fetch =
      FetchStoppedAfter(At("127.0.0.1", listener.port(), "/x"), milliseconds(200));
  EXPECT_EQ(fetch.body, "");
  EXPECT_GE(fetch.elapsed, milliseconds(150));
  EXPECT_LT(fetch.elapsed, seconds(2));
}

TEST_F(FetchUrlTest, StopRequestedBeforehandSendsNothing) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "ok")));
  std::stop_source source;
  source.request_stop();
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/x"), source.get_token())), "");
  EXPECT_EQ(server_.ConnectionCount(), 0u);
}

TEST_F(FetchUrlTest, ConcurrentFetchesEachGetTheirOwnBodyWhileAStoppedOneEnds) {
  constexpr int kFetches = 8;
  for (int i = 0; i < kFetches; ++i) {
    const std::string body = std::to_string(i) + Pattern(20000 + i);
    server_.SetReply("/" + std::to_string(i), Reply()
                                                  .Send(HttpReply(200, {}, body.substr(0, 100)))
                                                  .Pause(milliseconds(100))
                                                  .Send(body.substr(100)));
  }
  server_.SetDefaultReply(Reply().Hang());

  std::vector<std::string> bodies(kFetches);
  StoppedFetch stopped;
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kFetches; ++i) {
      threads.emplace_back(
          [&, i] { bodies[i] = AsString(FetchUrl(server_.Url("/" + std::to_string(i)))); });
    }
    threads.emplace_back(
        [&] { stopped = FetchStoppedAfter(server_.Url("/hang"), milliseconds(200)); });
  }
  for (int i = 0; i < kFetches; ++i) {
    EXPECT_EQ(bodies[i], std::to_string(i) + Pattern(20000 + i)) << i;
  }
  EXPECT_EQ(stopped.body, "");
  EXPECT_LT(stopped.elapsed, seconds(2));
}

// --- Proxy ---------------------------------------------------------------------

struct ProxyCase {
  std::string name;
  std::string address;
  std::string request_line;  // empty: nothing may be sent
};
void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

std::vector<ProxyCase> ProxyCases() {
  std::string host256;
  while (host256.size() < 256) host256 += std::string(63, 'h') + ".";
  host256.resize(252);
  host256 += ".com";  // 256 characters in all
  return {
      {"DefaultPort", "http://example.invalid/p a?q=\xC4\xE3#frag",
       "GET http://example.invalid/p a?q=\xC4\xE3 HTTP/1.0"},
      {"ExplicitPort", "http://example.invalid:8080/x/../y",
       "GET http://example.invalid:8080/y HTTP/1.0"},
      {"Host256", "http://" + host256 + "/", "GET http://" + host256 + "/ HTTP/1.0"},
      {"Host257", "http://h" + host256 + "/", ""},
  };
}

class FetchUrlProxyTest : public FetchUrlTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(FetchUrlProxyTest, PlainHttpGoesThroughTheConfiguredProxy) {
  setenv("http_proxy", server_.Url("/").c_str(), 1);
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "via proxy")));
  const ProxyCase& c = GetParam();

  const std::string result = AsString(FetchUrl(c.address));
  const std::vector<std::string> requests = server_.Requests();
  if (c.request_line.empty()) {
    EXPECT_EQ(result, "");
    EXPECT_EQ(server_.ConnectionCount(), 0u);
    return;
  }
  EXPECT_EQ(result, "via proxy");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), c.request_line);
  EXPECT_EQ(CountHeadersStartingWith(requests[0], "Proxy-"), 0u) << requests[0];
  EXPECT_EQ(HeaderLines(requests[0], "Accept").size(), 1u) << requests[0];
}

INSTANTIATE_TEST_SUITE_P(Addresses, FetchUrlProxyTest, ::testing::ValuesIn(ProxyCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlTest, ProxyIsTheOneGioResolvesNotCurlsOwnChoice) {
  // curl by itself ignores an upper-case HTTP_PROXY and never uses http_proxy for
  // https; GIO's resolver takes both, and FetchUrl must follow GIO.
  setenv("HTTP_PROXY", server_.Url("/").c_str(), 1);
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "via proxy")));
  EXPECT_EQ(AsString(FetchUrl("http://example.invalid/upper")), "via proxy");
  unsetenv("HTTP_PROXY");

  setenv("http_proxy", server_.Url("/").c_str(), 1);
  EXPECT_EQ(AsString(FetchUrl("https://example.invalid/secure")), "");  // no tunnel offered

  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestLine(requests[0]), "GET http://example.invalid/upper HTTP/1.0");
  EXPECT_EQ(RequestLine(requests[1]).rfind("CONNECT example.invalid:443 ", 0), 0u) << requests[1];
}

TEST_F(FetchUrlTest, NoProxyVariableMeansDirect) {
  server_.SetDefaultReply(Reply::Raw(HttpReply(200, {}, "direct")));
  setenv("http_proxy", "http://127.0.0.1:9/", 1);  // the discard port: nobody listens
  setenv("no_proxy", "127.0.0.1", 1);
  EXPECT_EQ(AsString(FetchUrl(server_.Url("/x"))), "direct");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET /x HTTP/1.0");
}

// --- https -----------------------------------------------------------------------

// An "openssl s_server -www" child with a fresh self-signed certificate for 127.0.0.1.
class TlsServer {
 public:
  TlsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnelo-tls-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    cert_ = directory_ + "/cert.pem";
    const std::string key = directory_ + "/key.pem";
    const pid_t req = Spawn(
        {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert_},
        directory_ + "/req.log");
    int status = 0;
    if (req <= 0 || waitpid(req, &status, 0) != req || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      throw std::runtime_error("openssl req failed");
    }
    log_ = directory_ + "/server.log";
    server_ = Spawn(
        {"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert_, "-key", key, "-www"},
        log_);
    if (server_ <= 0) throw std::runtime_error("cannot start openssl s_server");
    const auto deadline = steady_clock::now() + seconds(10);
    while (port_.empty() && steady_clock::now() < deadline) {
      const std::string log = Log();
      const std::size_t at = log.find("ACCEPT 127.0.0.1:");
      const std::size_t end = log.find('\n', at);
      if (at != std::string::npos && end != std::string::npos) {
        port_ = log.substr(at + 17, end - at - 17);
      } else {
        std::this_thread::sleep_for(milliseconds(20));
      }
    }
    if (port_.empty()) throw std::runtime_error("openssl s_server did not start");
  }
  ~TlsServer() {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string Url(std::string_view target) const {
    return "https://127.0.0.1:" + port_ + std::string(target);
  }
  const std::string& certificate() const { return cert_; }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
  }

  std::string directory_;
  std::string cert_;
  std::string log_;
  std::string port_;
  pid_t server_ = -1;
};

TEST_F(FetchUrlTest, UntrustedCertificateGivesNothing) {
  TlsServer tls;
  EXPECT_EQ(AsString(FetchUrl(tls.Url("/"))), "");
  // The handshake took place and the client turned the certificate down.
  const auto deadline = steady_clock::now() + seconds(5);
  while (tls.Log().find("alert unknown ca") == std::string::npos &&
         steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(tls.Log().find("alert unknown ca"), std::string::npos) << tls.Log();
}

TEST_F(FetchUrlTest, TrustedCertificateGivesTheBody) {
  TlsServer tls;
  FetchTuning tuning;
  tuning.ca_file = tls.certificate();
  SetFetchTuningForTesting(tuning);
  const std::string body = AsString(FetchUrl(tls.Url("/")));
  EXPECT_NE(body.find("s_server"), std::string::npos) << body;
}

}  // namespace
}  // namespace varnelo
