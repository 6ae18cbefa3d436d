#include "tests/support/recording_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "tests/support/http_test_server.h"

namespace varnelo::test {
namespace {

constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Headers that concern only the connection to the proxy, never the origin.
constexpr std::string_view kHopByHop[] = {
    "Connection", "Proxy-Connection", "Keep-Alive", "Proxy-Authorization", "Proxy-Authenticate",
    "TE",         "Trailer",          "Upgrade"};

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

bool IsHopByHop(std::string_view line) {
  const std::string_view name = line.substr(0, line.find(':'));
  return std::any_of(std::begin(kHopByHop), std::end(kHopByHop), [&](std::string_view hop) {
    return name.size() == hop.size() && strncasecmp(name.data(), hop.data(), hop.size()) == 0;
  });
}

std::string Refusal(int status, std::string_view reason, std::string_view body) {
  return "HTTP/1.0 " + std::to_string(status) + " " + std::string(reason) +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace

RecordingProxy::RecordingProxy() {
  if (pipe2(stop_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 ||
      bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd_, 64) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

RecordingProxy::~RecordingProxy() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], &stop, 1);
  accept_thread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    threads.swap(connection_threads_);
  }
  for (std::thread& thread : threads) thread.join();
  close(listen_fd_);
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
}

std::string RecordingProxy::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

void RecordingProxy::Route(const std::string& authority, std::uint16_t port) {
  std::lock_guard lock(mutex_);
  routes_[Lower(authority)] = port;
}

std::vector<std::string> RecordingProxy::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RecordingProxy::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    connection_threads_.emplace_back([this, client] { Serve(client); });
  }
}

bool RecordingProxy::WaitReadable(int fd) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return fds[1].revents == 0 && fds[0].revents != 0;
}

bool RecordingProxy::SendAll(int fd, const std::string& bytes) const {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void RecordingProxy::Serve(int client) {
  std::string head;
  while (head.size() < kMaxHeadBytes && WaitReadable(client)) {
    char buffer[4096];
    const ssize_t received = recv(client, buffer, sizeof buffer, 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) break;
    head.append(buffer, static_cast<std::size_t>(received));
    if (const std::size_t end = head.find("\r\n\r\n"); end != std::string::npos) {
      head.erase(end + 4);
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
      }
      Forward(client, head);
      break;
    }
  }
  shutdown(client, SHUT_WR);
  close(client);
}

void RecordingProxy::Forward(int client, const std::string& head) {
  const std::string line = RequestLine(head);
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string::npos || last <= first) {
    SendAll(client, Refusal(400, "Bad Request", "no request line"));
    return;
  }
  const std::string method = line.substr(0, first);
  const std::string target = line.substr(first + 1, last - first - 1);
  const std::string version = line.substr(last + 1);
  if (method == "CONNECT") {
    SendAll(client, Refusal(403, "Forbidden", "no tunnels here"));
    return;
  }
  constexpr std::string_view kScheme = "http://";
  if (target.size() < kScheme.size() || Lower(target.substr(0, kScheme.size())) != kScheme) {
    SendAll(client, Refusal(400, "Bad Request", "not an absolute http target"));
    return;
  }
  const std::size_t path_start = target.find('/', kScheme.size());
  std::string authority = Lower(target.substr(kScheme.size(), path_start - kScheme.size()));
  if (authority.ends_with(":80")) authority.resize(authority.size() - 3);
  const std::string path = path_start == std::string::npos ? "/" : target.substr(path_start);
  std::optional<std::uint16_t> origin_port;
  {
    std::lock_guard lock(mutex_);
    if (const auto found = routes_.find(authority); found != routes_.end()) {
      origin_port = found->second;
    }
  }
  if (!origin_port) {
    SendAll(client, Refusal(502, "Bad Gateway", "no route to " + authority));
    return;
  }

  const int origin = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(*origin_port);
  if (origin < 0 ||
      connect(origin, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (origin >= 0) close(origin);
    SendAll(client, Refusal(502, "Bad Gateway", "origin refused"));
    return;
  }
  std::string request = method + " " + path + " " + version + "\r\n";
  for (const std::string& header : HeaderLines(head)) {
    if (!IsHopByHop(header)) request += header + "\r\n";
  }
  request += "Connection: close\r\n\r\n";
  if (SendAll(origin, request)) {
    while (WaitReadable(origin)) {
      char buffer[16384];
      const ssize_t received = recv(origin, buffer, sizeof buffer, 0);
      if (received < 0 && errno == EINTR) continue;
      if (received <= 0 ||
          !SendAll(client, std::string(buffer, static_cast<std::size_t>(received)))) {
        break;
      }
    }
  }
  close(origin);
}

}  // namespace varnelo::test
