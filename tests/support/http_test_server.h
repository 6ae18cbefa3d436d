#pragma once
// A small scriptable HTTP server on 127.0.0.1 for tests that need a real peer: it
// records each request's raw bytes and answers with canned raw replies that can
// pause, trickle, never end, hang or break off.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace varnelo::test {

// What the server does on a connection once the request head has arrived: its steps
// in order, then it closes the connection (or resets it, see Reset()).
class Reply {
 public:
  // A reply that sends `bytes` and closes.
  static Reply Raw(std::string bytes);

  // Sends `bytes`.
  Reply& Send(std::string bytes);
  // Waits for `duration` (cut short when the server stops).
  Reply& Pause(std::chrono::milliseconds duration);
  // Waits until the test sets `released` (or the server stops).
  Reply& PauseUntil(std::shared_ptr<const std::atomic<bool>> released);
  // Sends `chunk` again and again, `gap` apart, until the client goes away or the
  // server stops.
  Reply& SendForever(std::string chunk, std::chrono::milliseconds gap = {});
  // Sends nothing more and keeps the connection open until the client closes it or
  // the server stops.
  Reply& Hang();
  // Ends the connection with a reset instead of an orderly close.
  Reply& Reset();

 private:
  friend class HttpTestServer;
  struct Step {
    enum class Kind { kSend, kPause, kPauseUntil, kSendForever, kHang } kind;
    std::string bytes;
    std::chrono::milliseconds duration{};
    std::shared_ptr<const std::atomic<bool>> released;
  };
  std::vector<Step> steps_;
  bool reset_ = false;
};

// "HTTP/1.0 <status> <reason>\r\n" + each header line + "\r\n" + body.
std::string HttpReply(int status, const std::vector<std::string>& headers, std::string_view body);

// The request line of a raw request head: everything before its first line break.
std::string RequestLine(std::string_view head);
// The header lines of a raw request head, in order, without their line breaks.
std::vector<std::string> HeaderLines(std::string_view head);
// The header lines whose name is `name`, compared without regard to case.
std::vector<std::string> HeaderLines(std::string_view head, std::string_view name);

class HttpTestServer {
 public:
  // Listens on 127.0.0.1 at a free port and starts serving, one thread per connection.
  HttpTestServer();
  // Listens on the IPv4 address `ipv4` (one of this machine's, in the network namespace
  // of the calling thread) at `port`, or at a free port when it is 0.
  explicit HttpTestServer(const std::string& ipv4, std::uint16_t port = 0);
  // Stops serving, ends every open connection and joins all threads.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://<address>:<port>" followed by `target`.
  std::string Url(std::string_view target) const;

  // Answers requests whose request target (between the method and the version, raw)
  // is exactly `target` with `reply`.
  void SetReply(std::string target, Reply reply);
  // Answers every other request; until set, that is an empty 404.
  void SetDefaultReply(Reply reply);

  // The raw head (request line and header lines, up to the blank line) of every
  // request received, in order of arrival.
  std::vector<std::string> Requests() const;
  // How many connections clients have opened so far. It first makes sure that every
  // connection made before the call has been accepted, so the count is final; throws
  // std::runtime_error if the server does not accept within seconds.
  std::size_t ConnectionCount();
  // Waits until clients have closed `count` connections on which the server was
  // hanging; false if that does not happen within `timeout`.
  bool WaitForClientCloses(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool WaitReadable(int fd, int timeout_ms) const;
  bool WaitWritable(int fd) const;
  bool SendAll(int fd, std::string_view bytes) const;
  bool Sleep(std::chrono::milliseconds duration) const;
  Reply ReplyFor(const std::string& head) const;

  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};  // readable once the server stops
  std::string ipv4_;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, Reply> replies_;
  Reply default_reply_;
  std::vector<std::string> requests_;
  std::vector<std::uint16_t> accepted_peer_ports_;
  std::size_t probe_connections_ = 0;
  std::size_t client_closes_ = 0;
  std::vector<std::thread> connection_threads_;
  std::thread accept_thread_;
};

}  // namespace varnelo::test
