#include "tests/support/dns_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace varnelo::test {
namespace {

constexpr std::uint16_t kTypeA = 1;
constexpr std::uint16_t kTypeAaaa = 28;
constexpr std::uint16_t kClassIn = 1;
constexpr std::size_t kHeaderSize = 12;
// The name ReachedBySystemResolver() asks for; with a search domain the resolver may
// append one, so every name that begins with it counts.
constexpr char kProbeName[] = "varnelo-dns-probe.test";

std::uint16_t Read16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void Append16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value & 0xFF));
}

// The question of a query: its name (lower case, dotted) and type, and where the
// question section ends. Nothing for a packet that is not a plain one-question query.
struct Question {
  std::string name;
  std::uint16_t type = 0;
  std::size_t end = 0;
};

std::optional<Question> ReadQuestion(const unsigned char* query, std::size_t length) {
  if (length < kHeaderSize || (query[2] & 0x80) != 0 || Read16(query + 4) != 1) {
    return std::nullopt;
  }
  Question question;
  std::size_t at = kHeaderSize;
  for (;;) {
    if (at >= length) return std::nullopt;
    const std::size_t label = query[at++];
    if (label == 0) break;
    if (label > 63 || at + label > length) return std::nullopt;  // no compression in queries
    if (!question.name.empty()) question.name += '.';
    for (std::size_t i = 0; i < label; ++i) {
      const char c = static_cast<char>(query[at + i]);
      question.name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    at += label;
  }
  if (at + 4 > length) return std::nullopt;
  question.type = Read16(query + at);
  question.end = at + 4;
  return question;
}

std::string TypeName(std::uint16_t type) {
  if (type == kTypeA) return "A";
  if (type == kTypeAaaa) return "AAAA";
  return "TYPE" + std::to_string(type);
}

int OpenUdp(const std::string& text) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = AF_INET;
  if (inet_pton(AF_INET, text.c_str(), &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr) == 1) {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
    in4->sin_family = AF_INET;
    in4->sin_port = htons(53);
    length = sizeof(sockaddr_in);
  } else if (inet_pton(AF_INET6, text.c_str(),
                       &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr) == 1) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(53);
    family = AF_INET6;
    length = sizeof(sockaddr_in6);
  } else {
    throw std::runtime_error("not an IP address: " + text);
  }
  const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot listen on " + text + " port 53: " + reason);
  }
  return fd;
}

}  // namespace

DnsTestServer::DnsTestServer(const std::vector<std::string>& addresses, Answerer answerer)
    : answerer_(std::move(answerer)) {
  try {
    for (const std::string& address : addresses) sockets_.push_back(OpenUdp(address));
    if (pipe2(stop_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  } catch (...) {
    for (int fd : sockets_) close(fd);
    throw;
  }
  thread_ = std::thread([this] { Serve(); });
}

DnsTestServer::~DnsTestServer() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], &stop, 1);
  thread_.join();
  for (int fd : sockets_) close(fd);
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
}

std::vector<std::string> DnsTestServer::Queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

bool DnsTestServer::ReachedBySystemResolver() const {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(kProbeName, nullptr, &hints, &found) == 0) freeaddrinfo(found);
  std::lock_guard lock(mutex_);
  return probes_ > 0;
}

void DnsTestServer::Serve() {
  std::vector<pollfd> fds;
  for (int fd : sockets_) fds.push_back({fd, POLLIN, 0});
  fds.push_back({stop_pipe_[0], POLLIN, 0});
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds.back().revents != 0) return;
    for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      unsigned char query[4096];
      sockaddr_storage peer{};
      socklen_t peer_length = sizeof peer;
      const ssize_t received = recvfrom(fds[i].fd, query, sizeof query, 0,
                                        reinterpret_cast<sockaddr*>(&peer), &peer_length);
      if (received > 0) {
        Answer(fds[i].fd, query, static_cast<std::size_t>(received), &peer, peer_length);
      }
    }
  }
}

void DnsTestServer::Answer(int fd, const unsigned char* query, std::size_t length, const void* peer,
                           unsigned peer_length) {
  const std::optional<Question> question = ReadQuestion(query, length);
  if (!question) return;
  const DnsQuestion asked{TypeName(question->type), question->name};
  const bool probe = asked.name.starts_with(kProbeName);
  {
    std::lock_guard lock(mutex_);
    if (probe) {
      ++probes_;
    } else {
      queries_.push_back(asked.type + " " + asked.name);
    }
  }
  const DnsAnswer answer = probe ? DnsAnswer::NoSuchName() : answerer_(asked);
  if (answer.kind == DnsAnswer::Kind::kSilence) return;

  std::vector<in_addr> records;
  if (answer.kind == DnsAnswer::Kind::kAddresses && question->type == kTypeA) {
    for (const std::string& text : answer.ipv4) {
      in_addr address{};
      if (inet_pton(AF_INET, text.c_str(), &address) == 1) records.push_back(address);
    }
  }
  const bool exists = answer.kind == DnsAnswer::Kind::kAddresses;
  std::string reply;
  reply.append(reinterpret_cast<const char*>(query), 2);  // the query's id
  // A response, the query's opcode and recursion wish, authoritative, recursion
  // available, and NXDOMAIN for a name that does not exist.
  const std::uint16_t flags = static_cast<std::uint16_t>(0x8000 | (Read16(query + 2) & 0x7900) |
                                                         0x0400 | 0x0080 | (exists ? 0 : 3));
  Append16(reply, flags);
  Append16(reply, 1);
  Append16(reply, static_cast<std::uint16_t>(records.size()));
  Append16(reply, 0);
  Append16(reply, 0);
  reply.append(reinterpret_cast<const char*>(query) + kHeaderSize, question->end - kHeaderSize);
  for (const in_addr& address : records) {
    Append16(reply, 0xC000 | kHeaderSize);  // the name: a pointer to the question's
    Append16(reply, kTypeA);
    Append16(reply, kClassIn);
    Append16(reply, 0);  // time to live 0: nobody keeps the answer
    Append16(reply, 0);
    Append16(reply, 4);
    reply.append(reinterpret_cast<const char*>(&address), 4);
  }
  sendto(fd, reply.data(), reply.size(), 0, static_cast<const sockaddr*>(peer), peer_length);
}

}  // namespace varnelo::test
