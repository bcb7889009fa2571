// BoardHttp: the board's HTTP server (cpp-httplib's) with the connection limits a public
// server needs: at most `maxConnections` connections served at once (one more is answered
// 503 at once and closed), each for at most `connectionTime` however it is used (a client
// that trickles a request or keeps a connection alive past it is cut off), with
// `readTimeout` of silence allowed inside a request and `idleTimeout` between requests.
//
// httplib parses the requests; this class only owns the socket's life: it reads and
// writes through a stream that knows the connection's deadline.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>

namespace rw::board {

struct ConnectionLimits {
  int maxConnections = 256;
  std::chrono::milliseconds connectionTime{30'000};
  std::chrono::milliseconds readTimeout{5'000};
  std::chrono::milliseconds idleTimeout{5'000};
  int requestsPerConnection = 1000;
};

class BoardHttp : public httplib::Server {
 public:
  explicit BoardHttp(const ConnectionLimits& limits);

  int openConnections() const { return open_.load(); }
  // Called from a handler: the connection it serves ends once its answer is written, its
  // request's body (if any) left unread. For requests refused before their body is read.
  static void closeAfterAnswer();
  // After binding: lets the kernel queue as many connections as it allows while the
  // server accepts (httplib listens with a backlog of 5, which makes a crowd arriving at
  // once wait a second for its retried handshakes).
  void widenBacklog();
  const ConnectionLimits& limits() const { return limits_; }

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
  std::atomic<int> open_{0};
};

}  // namespace rw::board
