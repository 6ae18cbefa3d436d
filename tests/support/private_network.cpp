#include "tests/support/private_network.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <thread>

namespace varnelo::test {
namespace {

// The kernel's argument for adding an IPv6 address (struct in6_ifreq of linux/ipv6.h,
// which does not mix with the C library's headers).
struct Ipv6InterfaceRequest {
  in6_addr address;
  std::uint32_t prefix_length;
  int interface_index;
};

std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

class Socket {
 public:
  explicit Socket(int family) : fd_(socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::optional<std::string> BringLoopbackUp() {
  const Socket control(AF_INET);
  if (control.fd() < 0) return Failure("socket");
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(control.fd(), SIOCGIFFLAGS, &request) != 0) return Failure("SIOCGIFFLAGS lo");
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  if (ioctl(control.fd(), SIOCSIFFLAGS, &request) != 0) return Failure("SIOCSIFFLAGS lo");
  return std::nullopt;
}

// Adds `text` to the loopback interface as a /32 under the label "lo:<label>".
std::optional<std::string> AddIpv4(const std::string& text, int label) {
  in_addr address{};
  inet_pton(AF_INET, text.c_str(), &address);
  if ((ntohl(address.s_addr) >> 24) == 127) return std::nullopt;  // loopback has all of 127/8
  const Socket control(AF_INET);
  ifreq request{};
  std::snprintf(request.ifr_name, IFNAMSIZ, "lo:%d", label);
  sockaddr_in in4{};
  in4.sin_family = AF_INET;
  in4.sin_addr = address;
  std::memcpy(&request.ifr_addr, &in4, sizeof in4);
  if (ioctl(control.fd(), SIOCSIFADDR, &request) != 0) return Failure("adding " + text);
  in4.sin_addr.s_addr = INADDR_NONE;  // 255.255.255.255: this address alone
  std::memcpy(&request.ifr_netmask, &in4, sizeof in4);
  if (ioctl(control.fd(), SIOCSIFNETMASK, &request) != 0) return Failure("netmask of " + text);
  return std::nullopt;
}

std::optional<std::string> AddIpv6(const std::string& text) {
  Ipv6InterfaceRequest request{};
  inet_pton(AF_INET6, text.c_str(), &request.address);
  if (IN6_IS_ADDR_LOOPBACK(&request.address)) return std::nullopt;
  const Socket control(AF_INET6);
  request.prefix_length = 128;
  request.interface_index = static_cast<int>(if_nametoindex("lo"));
  if (control.fd() < 0 || ioctl(control.fd(), SIOCSIFADDR, &request) != 0) {
    return Failure("adding " + text);
  }
  return std::nullopt;
}

std::optional<std::string> Configure(const std::vector<std::string>& addresses) {
  if (std::optional<std::string> failed = BringLoopbackUp()) return failed;
  int label = 1;
  for (const std::string& text : addresses) {
    in6_addr probe{};
    std::optional<std::string> failed;
    if (inet_pton(AF_INET, text.c_str(), &probe) == 1) {
      failed = AddIpv4(text, label++);
    } else if (inet_pton(AF_INET6, text.c_str(), &probe) == 1) {
      failed = AddIpv6(text);
    } else {
      failed = "not an IP address: " + text;
    }
    if (failed) return failed;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> SystemNameservers() {
  std::vector<std::string> servers;
  std::ifstream file("/etc/resolv.conf");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string keyword;
    std::string address;
    if (words >> keyword >> address && keyword == "nameserver") {
      servers.push_back(address.substr(0, address.find('%')));
    }
  }
  if (servers.empty()) servers.push_back("127.0.0.1");
  return servers;
}

std::optional<std::string> RunInPrivateNetwork(const std::vector<std::string>& local_addresses,
                                               const std::function<void()>& body) {
  std::vector<std::string> addresses = local_addresses;
  for (const std::string& server : SystemNameservers()) {
    if (std::find(addresses.begin(), addresses.end(), server) == addresses.end()) {
      addresses.push_back(server);
    }
  }
  std::optional<std::string> unavailable;
  std::exception_ptr thrown;
  // A network namespace belongs to a thread: this one leaves the caller's untouched.
  std::thread runner([&] {
    if (unshare(CLONE_NEWNET) != 0) {
      unavailable = Failure("cannot make a network namespace (unshare)");
      return;
    }
    if ((unavailable = Configure(addresses))) return;
    try {
      body();
    } catch (...) {
      thrown = std::current_exception();
    }
  });
  runner.join();
  if (thrown) std::rethrow_exception(thrown);
  return unavailable;
}

}  // namespace varnelo::test
