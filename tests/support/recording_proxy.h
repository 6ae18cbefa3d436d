#pragma once
// A forwarding HTTP proxy on 127.0.0.1 for tests: it records the head of every request
// it receives, exactly as received, and forwards plain-http requests to the origin
// servers it knows, as a real proxy does (the absolute target becomes the path, the
// proxy's own and the hop-by-hop headers are dropped, the reply is relayed to its end).
// It resolves no names: the test tells it which local port serves which host, and any
// other host gets a 502, so no test waits for a resolver through it.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varnelo::test {

class RecordingProxy {
 public:
  // Listens on 127.0.0.1 at a free port (in the calling thread's network namespace).
  RecordingProxy();
  // Stops serving, ends every open connection and joins all threads.
  ~RecordingProxy();
  RecordingProxy(const RecordingProxy&) = delete;
  RecordingProxy& operator=(const RecordingProxy&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>", the proxy's address as proxy settings name it.
  std::string Address() const;

  // Requests for `authority` as the request target names it ("name" for port 80,
  // "name:port" otherwise, any case) go to 127.0.0.1:`port`.
  void Route(const std::string& authority, std::uint16_t port);

  // The raw head (request line and header lines, up to the blank line) of every
  // request received, CONNECT included, in order of arrival.
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int client);
  void Forward(int client, const std::string& head);
  bool WaitReadable(int fd) const;
  bool SendAll(int fd, const std::string& bytes) const;

  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::uint16_t> routes_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connection_threads_;
  std::thread accept_thread_;
};

}  // namespace varnelo::test
