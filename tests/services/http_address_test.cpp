#include "services/http_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace varnelo {
namespace {

// The parts as one line, so a table of cases reads and fails legibly.
std::string Describe(const std::optional<HttpAddress>& address) {
  if (!address) return "invalid";
  std::string text = std::string(address->https ? "https " : "http ") + address->host + " " +
                     std::to_string(address->port) + " " + address->target;
  if (address->has_user_info) text += " user=" + address->user + " password=" + address->password;
  return text;
}

struct ParseCase {
  std::string address;
  std::string parts;  // as Describe writes them
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.address); }

class HttpAddressParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HttpAddressParseTest, SplitsTheAddressIntoItsParts) {
  EXPECT_EQ(Describe(ParseHttpAddress(GetParam().address)), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpAddressParseTest,
    ::testing::Values(
        // Scheme, host and port.
        ParseCase{"http://example.com", "http example.com 80 /"},
        ParseCase{"https://example.com", "https example.com 443 /"},
        ParseCase{"HtTpS://Example.COM:8443/a", "https Example.COM 8443 /a"},
        ParseCase{"http://host:/x", "http host 80 /x"},
        ParseCase{"http://host:65535/", "http host 65535 /"},
        ParseCase{"http://host:00080/", "http host 80 /"},
        ParseCase{"http://host:000080/", "invalid"}, ParseCase{"http://host:0/", "invalid"},
        ParseCase{"http://host:+80/", "invalid"}, ParseCase{"http://host:8o/", "invalid"},
        ParseCase{"http:///path", "invalid"}, ParseCase{"http://:80/", "invalid"},
        ParseCase{"mailto:x@example.com", "invalid"}, ParseCase{"http:example.com", "invalid"},
        // IPv6 literals keep their brackets.
        ParseCase{"http://[2001:db8::1]:8080/x", "http [2001:db8::1] 8080 /x"},
        ParseCase{"http://[::1]/x", "http [::1] 80 /x"}, ParseCase{"http://[::1/x", "invalid"},
        ParseCase{"http://[::1]x/", "invalid"},
        // User-info: the last "@" ends it, the first ":" splits it.
        ParseCase{"http://user@host/", "http host 80 / user=user password="},
        ParseCase{"http://:pw@host/", "http host 80 / user= password=pw"},
        ParseCase{"http://u:p:q@host/", "http host 80 / user=u password=p:q"},
        ParseCase{"http://a@b:c@d@host:81/", "http host 81 / user=a@b password=c@d"},
        ParseCase{"http://@host/", "http host 80 / user= password="},
        ParseCase{"http://user@/x", "invalid"},
        // Target: query kept, fragment dropped, dot segments of the path only.
        ParseCase{"http://host?q=1", "http host 80 /?q=1"},
        ParseCase{"http://host#frag?x", "http host 80 /"},
        ParseCase{"http://host/a/../../b/./c/.", "http host 80 /b/c/"},
        ParseCase{"http://host/a?x=/../#/../", "http host 80 /a?x=/../"},
        ParseCase{"http://host/%2e%2E/a b", "http host 80 /%2e%2E/a b"},
        // Blanks and controls: trimmed around, refused inside.
        ParseCase{"\t http://host/x \r\n", "http host 80 /x"},
        ParseCase{"http://host/x\x7Fy", "invalid"}, ParseCase{"http://ho\tst/", "invalid"}));

struct DotSegmentCase {
  std::string path;
  std::string resolved;
};
void PrintTo(const DotSegmentCase& c, std::ostream* os) { *os << c.path; }

class RemoveDotSegmentsTest : public ::testing::TestWithParam<DotSegmentCase> {};

TEST_P(RemoveDotSegmentsTest, ResolvesAsRfc3986Does) {
  EXPECT_EQ(RemoveDotSegments(GetParam().path), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(Paths, RemoveDotSegmentsTest,
                         ::testing::Values(DotSegmentCase{"", ""}, DotSegmentCase{"/", "/"},
                                           DotSegmentCase{"/a/b/c/./../../g", "/a/g"},
                                           DotSegmentCase{"mid/content=5/../6", "mid/6"},
                                           DotSegmentCase{"/.", "/"}, DotSegmentCase{"/..", "/"},
                                           DotSegmentCase{"/a/..", "/"},
                                           DotSegmentCase{"/a/b/..", "/a/"},
                                           DotSegmentCase{"/./a", "/a"},
                                           DotSegmentCase{"../../a", "a"},
                                           DotSegmentCase{"/a/.b/..c/...", "/a/.b/..c/..."},
                                           DotSegmentCase{"//a//../b", "//a/b"}));

TEST(HttpAddressFormsTest, OriginParserUrlAndAbsoluteFormOfAnAddress) {
  struct Case {
    std::string address, origin, parser_url, absolute_form;
  };
  const Case cases[] = {
      {"http://h/t", "http://h:80", "http://h:80/t", "http://h/t"},
      {"http://h:80/t", "http://h:80", "http://h:80/t", "http://h/t"},
      {"https://u:p@h:8443/a b/\xC4\xE3?q=%41 x", "https://h:8443",
       "https://h:8443/a%20b/%C4%E3?q=%41%20x", "https://h:8443/a b/\xC4\xE3?q=%41 x"},
      {"https://h:443/", "https://h:443", "https://h:443/", "https://h/"},
      {"http://[::1]:81/", "http://[::1]:81", "http://[::1]:81/", "http://[::1]:81/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::optional<HttpAddress> address = ParseHttpAddress(c.address);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(Origin(*address), c.origin);
    EXPECT_EQ(ParserUrl(*address), c.parser_url);
    EXPECT_EQ(AbsoluteFormTarget(*address), c.absolute_form);
  }
}

TEST(HttpAddressFormsTest, SameOriginIgnoresTheCaseOfTheHostOnly) {
  const auto origin_of = [](const char* text) {
    std::optional<HttpAddress> address = ParseHttpAddress(text);
    EXPECT_TRUE(address.has_value()) << text;
    return address.value_or(HttpAddress{});
  };
  const HttpAddress base = origin_of("http://Host.example/a");
  EXPECT_TRUE(SameOrigin(base, origin_of("http://u:p@HOST.EXAMPLE:80/b?c")));
  EXPECT_FALSE(SameOrigin(base, origin_of("http://host.example:81/a")));
  EXPECT_FALSE(SameOrigin(base, origin_of("https://host.example:80/a")));
  EXPECT_FALSE(SameOrigin(base, origin_of("http://other.example/a")));
}

}  // namespace
}  // namespace varnelo
