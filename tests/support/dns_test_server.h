#pragma once
// A small scriptable DNS server (UDP, port 53) for tests in a private network (see
// private_network.h): the system's resolver, and so getaddrinfo in this process and in
// curl, asks it, and the test decides each answer at the moment of the query, or
// that no answer ever comes.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varnelo::test {

// What the server does with a query for a name.
struct DnsAnswer {
  enum class Kind { kAddresses, kNoSuchName, kSilence };
  Kind kind = Kind::kNoSuchName;
  std::vector<std::string> ipv4;  // the A records, for kAddresses

  static DnsAnswer Addresses(std::vector<std::string> ipv4) {
    return {Kind::kAddresses, std::move(ipv4)};
  }
  static DnsAnswer NoSuchName() { return {Kind::kNoSuchName, {}}; }
  // No reply at all: the resolver waits until its own time-out.
  static DnsAnswer Silence() { return {Kind::kSilence, {}}; }
};

// One query: its type ("A", "AAAA", other types by number, "TYPE65") and the name
// asked for, in lower case without a trailing dot.
struct DnsQuestion {
  std::string type;
  std::string name;
};

class DnsTestServer {
 public:
  // Decides the answer to each query, on the server's thread, when it arrives.
  using Answerer = std::function<DnsAnswer(const DnsQuestion& question)>;

  // Listens on UDP port 53 of each of `addresses` (IPv4 or IPv6). An A query gets the
  // answer's addresses; any other type gets no records, or NXDOMAIN, or silence, as
  // the answer for the name says. Throws std::runtime_error if it cannot listen.
  DnsTestServer(const std::vector<std::string>& addresses, Answerer answerer);
  ~DnsTestServer();
  DnsTestServer(const DnsTestServer&) = delete;
  DnsTestServer& operator=(const DnsTestServer&) = delete;

  // Every query received, in order of arrival, as "<type> <name>": "A rebind.test".
  std::vector<std::string> Queries() const;

  // Whether the system's resolver, asked from the calling thread, comes to this server:
  // not where it asks a cache (nscd) or a local resolver service of its own (nss-resolve)
  // instead. The probe's queries are answered at once and are not among Queries().
  bool ReachedBySystemResolver() const;

 private:
  void Serve();
  void Answer(int fd, const unsigned char* query, std::size_t length, const void* peer,
              unsigned peer_length);

  Answerer answerer_;
  std::vector<int> sockets_;
  int stop_pipe_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::vector<std::string> queries_;
  std::size_t probes_ = 0;
  std::thread thread_;
};

}  // namespace varnelo::test
