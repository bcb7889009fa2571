// RawSocket: a loopback TCP connection that sends bytes exactly as given, for requests no
// well-behaved client would make (broken request lines, trickled headers, idle sockets).
#pragma once

#include <chrono>
#include <string>

namespace rw::test {

class RawSocket {
 public:
  explicit RawSocket(int port);
  ~RawSocket();
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool send(const std::string& bytes);
  // Everything the server sends until it closes the connection or `wait` passes.
  std::string receive(std::chrono::milliseconds wait);
  // One HTTP answer: its head and as much body as its Content-Length says, or what came
  // before the server closed or `wait` passed.
  std::string receiveAnswer(std::chrono::milliseconds wait);
  // True once the server has closed the connection (end of file or reset) within `wait`.
  bool closedWithin(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
};

}  // namespace rw::test
