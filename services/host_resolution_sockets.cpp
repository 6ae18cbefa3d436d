// Socket addresses and the system's resolver: sockaddr_in/_in6 and getaddrinfo, from the
// BSD socket headers or from Winsock, which has the same calls once it is started.
#include "services/host_resolution.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace varnelo {
namespace {

// What a resolver thread hands back. Shared, because the caller may stop waiting
// and return long before getaddrinfo does.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable_any finished_changed;
  bool finished = false;
  std::vector<IpAddress> addresses;
};

struct AddrinfoFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Whether the socket calls can be made. Winsock needs starting once per process before
// its first call, and stays started; elsewhere they are always there.
bool SocketsReady() {
#ifdef _WIN32
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
#else
  return true;
#endif
}

void LookUp(const std::string& name, PendingLookup& lookup) noexcept {
  std::vector<IpAddress> found;
  try {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;  // as curl asks, so both see the same addresses
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (SocketsReady() && getaddrinfo(name.c_str(), nullptr, &hints, &list) == 0) {
      const std::unique_ptr<addrinfo, AddrinfoFree> owned(list);
      for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (const std::optional<IpAddress> address = IpAddressOf(entry->ai_addr)) {
          found.push_back(*address);
        }
      }
    }
  } catch (...) {
    found.clear();  // out of memory: as if the name did not resolve
  }
  std::lock_guard lock(lookup.mutex);
  lookup.addresses = std::move(found);
  lookup.finished = true;
  lookup.finished_changed.notify_all();
}

}  // namespace

std::optional<IpAddress> IpAddressOf(const sockaddr* socket_address) {
  IpAddress address;
  if (socket_address == nullptr) return std::nullopt;
  if (socket_address->sa_family == AF_INET) {
    sockaddr_in in4;
    std::memcpy(&in4, socket_address, sizeof in4);
    std::memcpy(address.bytes.data(), &in4.sin_addr, 4);
    return address;
  }
  if (socket_address->sa_family == AF_INET6) {
    sockaddr_in6 in6;
    std::memcpy(&in6, socket_address, sizeof in6);
    address.family = IpAddress::Family::kIpv6;
    std::memcpy(address.bytes.data(), &in6.sin6_addr, 16);
    return address;
  }
  return std::nullopt;
}

std::vector<IpAddress> ResolveHostName(std::string_view name, std::chrono::milliseconds timeout,
                                       std::stop_token stop) {
  if (stop.stop_requested() || timeout.count() <= 0) return {};
  auto lookup = std::make_shared<PendingLookup>();
  try {
    std::thread([name = std::string(name), lookup] { LookUp(name, *lookup); }).detach();
  } catch (const std::system_error&) {
    return {};  // no thread to be had: as if the name did not resolve
  }
  std::unique_lock lock(lookup->mutex);
  lookup->finished_changed.wait_for(lock, stop, timeout, [&] { return lookup->finished; });
  if (!lookup->finished) return {};
  return std::move(lookup->addresses);
}

}  // namespace varnelo
