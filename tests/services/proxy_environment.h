#pragma once
// Fetch tests decide the proxy through the environment: GIO's environment-based
// resolver whatever desktop they run in, and every proxy variable unset before and
// after each test.

#include <gtest/gtest.h>

#include <cstdlib>

#include "services/fetch_url.h"

namespace varnelo::test {

class ProxyEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Decided once per process by GIO, so set before any fetch.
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
};

}  // namespace varnelo::test
