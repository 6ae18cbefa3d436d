#pragma once
// A network namespace of a test's own, for tests where addresses and name resolution
// matter: servers on addresses that look like the internet's, and a name server that
// the system's resolver asks, without touching the machine's network.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnelo::test {

// The addresses of the name servers that the system's resolver asks: the
// "nameserver" lines of /etc/resolv.conf, or 127.0.0.1 when there are none.
std::vector<std::string> SystemNameservers();

// Runs `body` on a new thread in a network namespace of its own: loopback up, and on
// it each address of `local_addresses` (IPv4 or IPv6) and of SystemNameservers(), so
// that a DnsTestServer listening there answers every name the resolver looks up.
// Threads and processes that `body` starts stay in the namespace; the rest of the
// process keeps the machine's network. Returns nothing once `body` has run (an
// exception it throws is thrown again here), or why the namespace could not be made
// (it needs root or CAP_SYS_ADMIN), in which case `body` has not run.
std::optional<std::string> RunInPrivateNetwork(const std::vector<std::string>& local_addresses,
                                               const std::function<void()>& body);

}  // namespace varnelo::test
