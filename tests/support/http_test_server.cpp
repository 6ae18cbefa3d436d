#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace varnelo::test {
namespace {

constexpr std::size_t kMaxHeadBytes = 1 << 20;

std::string_view ReasonFor(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Status";
  }
}

// The raw request target of a request head: between the first blank and the last
// blank of the request line, so that a target with blanks in it stays whole.
std::string TargetOf(const std::string& head) {
  const std::string line = head.substr(0, head.find("\r\n"));
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string::npos || last <= first) return {};
  return line.substr(first + 1, last - first - 1);
}

std::uint16_t LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

sockaddr_in SocketAddress(const std::string& ipv4, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) != 1) {
    throw std::invalid_argument("not an IPv4 address: " + ipv4);
  }
  return address;
}

}  // namespace

Reply Reply::Raw(std::string bytes) {
  Reply reply;
  reply.Send(std::move(bytes));
  return reply;
}

Reply& Reply::Send(std::string bytes) {
  steps_.push_back({Step::Kind::kSend, std::move(bytes), {}, {}});
  return *this;
}

Reply& Reply::PauseUntil(std::shared_ptr<const std::atomic<bool>> released) {
  steps_.push_back({Step::Kind::kPauseUntil, {}, {}, std::move(released)});
  return *this;
}

Reply& Reply::Pause(std::chrono::milliseconds duration) {
  steps_.push_back({Step::Kind::kPause, {}, duration, {}});
  return *this;
}

Reply& Reply::SendForever(std::string chunk, std::chrono::milliseconds gap) {
  steps_.push_back({Step::Kind::kSendForever, std::move(chunk), gap, {}});
  return *this;
}

Reply& Reply::Hang() {
  steps_.push_back({Step::Kind::kHang, {}, {}, {}});
  return *this;
}

Reply& Reply::Reset() {
  reset_ = true;
  return *this;
}

std::string HttpReply(int status, const std::vector<std::string>& headers, std::string_view body) {
  std::string reply =
      "HTTP/1.0 " + std::to_string(status) + " " + std::string(ReasonFor(status)) + "\r\n";
  for (const std::string& header : headers) reply += header + "\r\n";
  reply += "\r\n";
  reply += body;
  return reply;
}

std::string RequestLine(std::string_view head) {
  return std::string(head.substr(0, head.find("\r\n")));
}

std::vector<std::string> HeaderLines(std::string_view head) {
  std::vector<std::string> lines;
  const std::size_t first_break = head.find("\r\n");
  if (first_break == std::string_view::npos) return lines;
  std::size_t start = first_break + 2;
  for (std::size_t end = head.find("\r\n", start); end != std::string_view::npos && end != start;
       start = end + 2, end = head.find("\r\n", start)) {
    lines.emplace_back(head.substr(start, end - start));
  }
  return lines;
}

std::vector<std::string> HeaderLines(std::string_view head, std::string_view name) {
  std::vector<std::string> found;
  for (std::string& line : HeaderLines(head)) {
    if (line.find(':') == name.size() &&
        strncasecmp(line.c_str(), std::string(name).c_str(), name.size()) == 0) {
      found.push_back(std::move(line));
    }
  }
  return found;
}

HttpTestServer::HttpTestServer() : HttpTestServer("127.0.0.1") {}

HttpTestServer::HttpTestServer(const std::string& ipv4, std::uint16_t port)
    : ipv4_(ipv4), default_reply_(Reply::Raw(HttpReply(404, {"Content-Length: 0"}, ""))) {
  const sockaddr_in address = SocketAddress(ipv4_, port);
  if (pipe2(stop_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0 ||
      bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd_, 64) != 0) {
    if (listen_fd_ >= 0) close(listen_fd_);
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
    throw std::runtime_error("cannot listen on " + ipv4_ + ":" + std::to_string(port));
  }
  port_ = LocalPort(listen_fd_);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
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

std::string HttpTestServer::Url(std::string_view target) const {
  return "http://" + ipv4_ + ":" + std::to_string(port_) + std::string(target);
}

void HttpTestServer::SetReply(std::string target, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_.insert_or_assign(std::move(target), std::move(reply));
}

void HttpTestServer::SetDefaultReply(Reply reply) {
  std::lock_guard lock(mutex_);
  default_reply_ = std::move(reply);
}

std::vector<std::string> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::ConnectionCount() {
  // A probe connection queues behind every earlier one; once it is accepted, so are they.
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = SocketAddress(ipv4_, port_);
  if (probe < 0 ||
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (probe >= 0) close(probe);
    throw std::runtime_error("cannot reach own listening socket");
  }
  const std::uint16_t probe_port = LocalPort(probe);
  std::unique_lock lock(mutex_);
  const bool accepted = changed_.wait_for(lock, std::chrono::seconds(10), [&] {
    return std::find(accepted_peer_ports_.begin(), accepted_peer_ports_.end(), probe_port) !=
           accepted_peer_ports_.end();
  });
  if (!accepted) {
    lock.unlock();
    close(probe);
    throw std::runtime_error("own listening socket did not accept the probe");
  }
  ++probe_connections_;
  const std::size_t count = accepted_peer_ports_.size() - probe_connections_;
  lock.unlock();
  close(probe);
  return count;
}

bool HttpTestServer::WaitForClientCloses(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return client_closes_ >= count; });
}

void HttpTestServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(listen_fd_, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    accepted_peer_ports_.push_back(ntohs(peer.sin_port));
    connection_threads_.emplace_back([this, fd] { Serve(fd); });
    changed_.notify_all();
  }
}

bool HttpTestServer::WaitReadable(int fd, int timeout_ms) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (poll(fds, 2, timeout_ms) < 0) {
    if (errno != EINTR) return false;
  }
  return fds[1].revents == 0 && fds[0].revents != 0;
}

bool HttpTestServer::WaitWritable(int fd) const {
  pollfd fds[2] = {{fd, POLLOUT, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return fds[1].revents == 0 && (fds[0].revents & POLLOUT) != 0;
}

bool HttpTestServer::SendAll(int fd, std::string_view bytes) const {
  while (!bytes.empty()) {
    if (!WaitWritable(fd)) return false;
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool HttpTestServer::Sleep(std::chrono::milliseconds duration) const {
  pollfd stop = {stop_pipe_[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    const int ready = poll(&stop, 1, static_cast<int>(left.count()));
    if (ready > 0) return false;
  }
}

Reply HttpTestServer::ReplyFor(const std::string& head) const {
  std::lock_guard lock(mutex_);
  const auto found = replies_.find(TargetOf(head));
  return found != replies_.end() ? found->second : default_reply_;
}

void HttpTestServer::Serve(int fd) {
  std::string head;
  bool complete = false;
  while (!complete && head.size() < kMaxHeadBytes && WaitReadable(fd, -1)) {
    char buffer[4096];
    const ssize_t received = recv(fd, buffer, sizeof buffer, 0);
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (received <= 0) break;
    head.append(buffer, static_cast<std::size_t>(received));
    const std::size_t end = head.find("\r\n\r\n");
    if (end != std::string::npos) {
      head.erase(end + 4);
      complete = true;
    }
  }
  if (!head.empty()) {
    std::lock_guard lock(mutex_);
    requests_.push_back(head);
  }

  const Reply reply = ReplyFor(head);
  bool going = complete;
  for (const Reply::Step& step : reply.steps_) {
    if (!going) break;
    switch (step.kind) {
      case Reply::Step::Kind::kSend: going = SendAll(fd, step.bytes); break;
      case Reply::Step::Kind::kPause: going = Sleep(step.duration); break;
      case Reply::Step::Kind::kPauseUntil:
        while (going && !*step.released) going = Sleep(std::chrono::milliseconds(10));
        break;
      case Reply::Step::Kind::kSendForever:
        while (going) going = SendAll(fd, step.bytes) && Sleep(step.duration);
        break;
      case Reply::Step::Kind::kHang:
        // Anything the client still sends is ignored; its close ends the wait.
        while (WaitReadable(fd, -1)) {
          char buffer[4096];
          const ssize_t received = recv(fd, buffer, sizeof buffer, 0);
          if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR)) {
            std::lock_guard lock(mutex_);
            ++client_closes_;
            changed_.notify_all();
            break;
          }
        }
        going = false;
        break;
    }
  }
  if (reply.reset_) {
    const linger abort_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  } else {
    shutdown(fd, SHUT_WR);
  }
  close(fd);
}

}  // namespace varnelo::test
