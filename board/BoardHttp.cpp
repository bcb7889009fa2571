#include "board/BoardHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace rw::board {
namespace {

using Clock = std::chrono::steady_clock;

// Threads beyond the connection limit, so a refusal never waits behind served clients.
constexpr int kRefusalThreads = 4;

// Waits up to `wait` (never past `deadline`) for `events` on `fd`.
bool waitFor(int fd, short events, std::chrono::milliseconds wait, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const auto timeout = std::min(wait, left);
  if (timeout.count() <= 0) return false;
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & (events | POLLHUP | POLLERR));
  }
}

void addressOf(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port) {
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> service{};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                  service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host.data();
    port = std::atoi(service.data());
  }
}

// A served connection's socket, read through a buffer (httplib reads a request's head a
// byte at a time) and never past the connection's deadline.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int fd, const ConnectionLimits& limits)
      : fd_(fd), limits_(limits), deadline_(Clock::now() + limits.connectionTime) {}

  bool is_readable() const override {
    return begin_ < end_ || waitFor(fd_, POLLIN, limits_.readTimeout, deadline_);
  }
  bool is_writable() const override {
    return waitFor(fd_, POLLOUT, limits_.readTimeout, deadline_);
  }

  ssize_t read(char* out, size_t size) override {
    if (begin_ == end_) {
      if (!waitFor(fd_, POLLIN, limits_.readTimeout, deadline_)) return -1;
      ssize_t n;
      do {
        n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_.data() + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* data, size_t size) override {
    if (!waitFor(fd_, POLLOUT, limits_.readTimeout, deadline_)) return -1;
    ssize_t n;
    do {
      n = ::send(fd_, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      addressOf(address, length, ip, port);
    }
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      addressOf(address, length, ip, port);
    }
  }
  socket_t socket() const override { return fd_; }

  // The next request has begun to arrive within `wait`.
  bool nextRequest(std::chrono::milliseconds wait) const {
    return begin_ < end_ || waitFor(fd_, POLLIN, wait, deadline_);
  }
  bool pastDeadline() const { return Clock::now() >= deadline_; }
  void closeAfterAnswer() { closing_ = true; }
  bool closing() const { return closing_; }

 private:
  int fd_;
  const ConnectionLimits& limits_;
  Clock::time_point deadline_;
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0, end_ = 0;
  bool closing_ = false;
};

// The connection this thread is serving, for closeAfterAnswer.
thread_local ConnectionStream* servedHere = nullptr;

// The answer to a connection over the limit, sent without reading its request.
constexpr std::string_view kBusyBody =
    R"({"error":"too_many_connections","reason":"The board has too many connections open; try again in a moment.","retry":1})";

// Ends our side, then reads what the client still sends, briefly: closing with it unread
// would reset the connection and could throw the answer away before the client reads it.
void lingerAndDrain(int fd) {
  ::shutdown(fd, SHUT_WR);
  const auto deadline = Clock::now() + std::chrono::milliseconds(200);
  std::array<char, 4096> scratch{};
  size_t drained = 0;
  while (drained < 65536 && waitFor(fd, POLLIN, std::chrono::milliseconds(200), deadline)) {
    const ssize_t n = ::recv(fd, scratch.data(), scratch.size(), MSG_DONTWAIT);
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
}

void refuse(int fd) {
  const std::string reply =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: "
      "1\r\nConnection: close\r\nContent-Length: " +
      std::to_string(kBusyBody.size()) + "\r\n\r\n" + std::string(kBusyBody);
  (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  lingerAndDrain(fd);
}

}  // namespace

void BoardHttp::widenBacklog() {
  const socket_t listening = svr_sock_;
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
}

void BoardHttp::closeAfterAnswer() {
  if (servedHere) servedHere->closeAfterAnswer();
}

BoardHttp::BoardHttp(const ConnectionLimits& limits) : limits_(limits) {
  const auto threads = static_cast<size_t>(std::max(1, limits_.maxConnections) + kRefusalThreads);
  new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

bool BoardHttp::process_and_close_socket(socket_t sock) {
  bool served = false;
  if (open_.fetch_add(1) >= limits_.maxConnections) {
    refuse(sock);
  } else {
    // An answer is written in pieces (head, body): sent at once, not held back for the
    // client's acknowledgement of the first.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    ConnectionStream stream(sock, limits_);
    servedHere = &stream;
    std::chrono::milliseconds wait = limits_.readTimeout;
    for (int count = 0; count < limits_.requestsPerConnection; ++count) {
      if (!is_running() || stream.pastDeadline() || !stream.nextRequest(wait)) break;
      bool closed = false;
      const bool last = count + 1 == limits_.requestsPerConnection;
      served = process_request(stream, last, closed, nullptr);
      if (stream.closing()) {
        lingerAndDrain(sock);
        break;
      }
      if (!served || closed) break;
      wait = limits_.idleTimeout;
    }
    servedHere = nullptr;
  }
  open_.fetch_sub(1);
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace rw::board
