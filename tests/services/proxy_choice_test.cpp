#include "services/proxy_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace varnelo {
namespace {

struct ProxyStringCase {
  std::string gio;                  // one answer of GIO's resolver
  std::optional<std::string> curl;  // the proxy string curl gets; nothing if unusable
};
void PrintTo(const ProxyStringCase& c, std::ostream* os) { *os << c.gio; }

class CurlProxyForTest : public ::testing::TestWithParam<ProxyStringCase> {};

TEST_P(CurlProxyForTest, KindsCurlCanUseWithoutCredentials) {
  EXPECT_EQ(CurlProxyFor(GetParam().gio), GetParam().curl);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlProxyForTest,
    ::testing::Values(
        ProxyStringCase{"direct://", ""},
        ProxyStringCase{"http://proxy.example:3128", "http://proxy.example:3128"},
        ProxyStringCase{"HTTPS://proxy.example:443/", "https://proxy.example:443/"},
        ProxyStringCase{"http://[::1]:3128/", "http://[::1]:3128/"},
        ProxyStringCase{"socks://proxy.example:1080", "socks5h://proxy.example:1080"},
        ProxyStringCase{"socks5://proxy.example:1080", "socks5h://proxy.example:1080"},
        ProxyStringCase{"socks4a://proxy.example:1080", "socks4a://proxy.example:1080"},
        ProxyStringCase{"socks4://proxy.example:1080", "socks4://proxy.example:1080"},
        // Credentials of the desktop's settings or of http_proxy never reach curl.
        ProxyStringCase{"http://user:pass@proxy.example:3128/", "http://proxy.example:3128/"},
        ProxyStringCase{"http://user@proxy.example:3128", "http://proxy.example:3128"},
        ProxyStringCase{"http://:pass@proxy.example:3128", "http://proxy.example:3128"},
        ProxyStringCase{"http://us%40er:p%3Ass@proxy.example:3128/", "http://proxy.example:3128/"},
        ProxyStringCase{"http://user:p@ss@proxy.example:3128", "http://proxy.example:3128"},
        ProxyStringCase{"https://user:pass@[::1]:443", "https://[::1]:443"},
        ProxyStringCase{"socks5://user:pass@proxy.example:1080", "socks5h://proxy.example:1080"},
        ProxyStringCase{"socks4://user@proxy.example:1080", "socks4://proxy.example:1080"},
        ProxyStringCase{"http://proxy.example:3128/p@th", "http://proxy.example:3128/p@th"},
        // Nothing curl could use.
        ProxyStringCase{"http://user:pass@", std::nullopt},
        ProxyStringCase{"http://user:pass@:3128", std::nullopt},
        ProxyStringCase{"http://", std::nullopt},
        ProxyStringCase{"ftp://proxy.example", std::nullopt},
        ProxyStringCase{"proxy.example:3128", std::nullopt}));

TEST(IsHttpProxyTest, OnlyHttpAndHttpsProxiesTakeTheWholeAddress) {
  EXPECT_TRUE(IsHttpProxy("http://proxy.example:3128"));
  EXPECT_TRUE(IsHttpProxy("https://proxy.example:443"));
  EXPECT_FALSE(IsHttpProxy(""));
  EXPECT_FALSE(IsHttpProxy("socks5h://proxy.example:1080"));
}

}  // namespace
}  // namespace varnelo
