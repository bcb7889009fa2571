/*
 * Talks to the test's server over a bare TCP connection, so a test decides exactly which bytes are
 * sent and when. The three reading methods share one pattern: fix a deadline, poll for the time
 * that is left, then read what has come. They differ in what ends them: silence or a close, a
 * complete HTTP answer, or the close itself.
 */
#include "tests/board/RawSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace rw::test {

RawSocket::RawSocket(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    throw std::runtime_error("cannot connect to the test board");
  }
}

RawSocket::~RawSocket() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawSocket::send(const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
  // test program. The result is true only if one call took all the bytes.
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

std::string RawSocket::receive(std::chrono::milliseconds wait) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    // Polling for the remaining time makes `wait` a limit on the whole call, not on each piece.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

std::string RawSocket::receiveAnswer(std::chrono::milliseconds wait) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  for (;;) {
    // Looked at after every piece, so a complete answer returns at once and does not wait for the
    // server to close.
    const size_t head = out.find("\r\n\r\n");
    if (head != std::string::npos) {
      size_t length = 0;
      const size_t at = out.find("Content-Length: ");
      // "Content-Length: " is 16 characters long, and a match after the head belongs to the body
      // and is ignored. With no such header the answer ends with its head.
      if (at != std::string::npos && at < head) length = std::stoul(out.substr(at + 16));
      // The blank line takes 4 bytes: a head ending at 50 with a length of 20 is complete at 74.
      if (out.size() >= head + 4 + length) return out;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // On a time-out or a close, the part that did arrive is returned.
    if (left.count() <= 0) return out;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return out;
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n <= 0) return out;
    out.append(buffer, static_cast<size_t>(n));
  }
}

// Bytes still arriving are read and dropped, since a close shows only after them.
bool RawSocket::closedWithin(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    // Zero is an orderly close and a negative result an error such as a reset; both count as
    // closed.
    if (n <= 0) return true;
  }
}

}  // namespace rw::test
