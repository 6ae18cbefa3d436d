#include "services/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/uri_handler_sandbox.h"

namespace varnelo {
namespace {

using std::chrono::seconds;
using test::UriHandlerSandbox;

class OpenUrlTest : public ::testing::Test {
 protected:
  // GIO caches the handler configuration when it is first used, so one sandbox has to
  // exist before the first OpenUrl of the process and stay for all of them.
  static UriHandlerSandbox& Sandbox() {
    static UriHandlerSandbox sandbox;
    return sandbox;
  }
  static void SetUpTestSuite() { Sandbox(); }

  // Records made by the handler since the last call.
  static std::vector<std::string> NewRecords(std::size_t count) {
    static std::size_t seen = 0;
    std::vector<std::string> all = Sandbox().WaitForRecords(seen + count, seconds(10));
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }
};

TEST_F(OpenUrlTest, HandsEachAddressToItsSchemeHandlerUnchanged) {
  // Shell syntax in the addresses must reach the handler as plain characters.
  const std::vector<std::string> addresses = {
      "http://example.com/show?a=1&b=$(touch x);c=`id` 'q' \"d\"",
      "https://example.com/%41%20x y",
      "tencent://message/?uin=12345&Site=a b;$(echo hi)`id`'\"&Menu=yes",
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    OpenUrl(address);
    EXPECT_EQ(NewRecords(1), std::vector<std::string>{address});
  }
}

TEST_F(OpenUrlTest, PercentEncodesNonAsciiAndControlBytes) {
  // "你好" in GBK, a tab and a DEL.
  OpenUrl("tencent://message/?Site=\xC4\xE3\xBA\xC3\tx\x7F%41");
  EXPECT_EQ(NewRecords(1),
            std::vector<std::string>{"tencent://message/?Site=%C4%E3%BA%C3%09x%7F%41"});
}

TEST_F(OpenUrlTest, SchemeWithoutHandlerReturnsAndStartsNothing) {
  OpenUrl("varnelo-unhandled://12345");
  OpenUrl("");
  // The next address that has a handler must be the only record.
  OpenUrl("http://example.com/after");
  EXPECT_EQ(NewRecords(1), std::vector<std::string>{"http://example.com/after"});
}

}  // namespace
}  // namespace varnelo
