#include "tests/net/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace rw::test {

namespace {

// On `port`, or on a free one when it is 0 (and then `port` tells which).
int listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

void sendAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

std::string reply(int status, const std::string& reason, const std::string& body,
                  const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: application/json\r\nConnection: close\r\n" + extra +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Reads one request (head and Content-Length body) within a few seconds.
bool readRequest(int fd, SeenRequest& out) {
  std::string data;
  char buffer[8192];
  size_t headEnd = std::string::npos;
  size_t length = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd == std::string::npos) continue;
      out.head = data.substr(0, headEnd);
      std::string lower = out.head;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const size_t at = lower.find("content-length:");
      if (at != std::string::npos) length = std::stoul(lower.substr(at + 15));
      const size_t space = out.head.find(' ');
      out.method = out.head.substr(0, space);
      out.path = out.head.substr(space + 1, out.head.find(' ', space + 1) - space - 1);
    }
    if (data.size() >= headEnd + 4 + length) {
      out.body = data.substr(headEnd + 4, length);
      return true;
    }
  }
  return false;
}

}  // namespace

int closedPort() {
  int port = 0;  // any free one
  const int fd = listenOnLoopback(port);
  ::close(fd);
  return port;
}

FaultServer::FaultServer(Fault fault) : fault_(fault) {
  listener_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { serve(); });
}

FaultServer::~FaultServer() {
  stopping_ = true;
  thread_.join();
  for (std::thread& t : answering_) t.join();
  if (listener_ >= 0) ::close(listener_);
}

void FaultServer::goDown() {
  wantDown_ = true;
  while (listening_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void FaultServer::comeBack() {
  wantDown_ = false;
  while (!listening_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The listener is this thread's alone: it closes it to go down and opens it again on the
// same port to come back.
void FaultServer::serve() {
  while (!stopping_) {
    if (wantDown_ != (listener_ < 0)) {
      if (wantDown_) {
        ::close(listener_);
        listener_ = -1;
      } else {
        int port = port_;
        listener_ = listenOnLoopback(port);
      }
      listening_ = listener_ >= 0;
    }
    if (listener_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // One thread an answer, so a slow one holds up nothing else.
    answering_.emplace_back([this, fd] {
      answer(fd);
      ::close(fd);
    });
  }
}

void FaultServer::answer(int fd) {
  SeenRequest r;
  if (!readRequest(fd, r)) return;
  {
    std::lock_guard lock(mutex_);
    seen_.push_back(r);
  }
  const Fault fault = fault_;
  if (fault == Fault::Slow) {
    ++slowUnderWay_;
    const auto until = std::chrono::steady_clock::now() + slowness_.load();
    while (!stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --slowUnderWay_;
  }
  switch (fault) {
    case Fault::Error500:
      return sendAll(fd, reply(500, "Internal Server Error",
                               R"({"error":"internal","reason":"The board failed to answer."})"));
    case Fault::Garbage: return sendAll(fd, reply(200, "OK", "<html>not what you asked</html>"));
    case Fault::Cut:
      return sendAll(fd,
                     "HTTP/1.1 202 Accepted\r\nContent-Type: application/json\r\n"
                     "Content-Length: 200\r\n\r\n{\"run\": 1, \"sta");
    case Fault::Refused:
      return sendAll(
          fd, reply(422, "Unprocessable Entity",
                    R"({"error":"short_of_quota","reason":"The run passed 3 rings of 5."})"));
    case Fault::Busy:
      return sendAll(fd, reply(503, "Service Unavailable",
                               R"({"error":"queue_full","reason":"Too many runs wait.","retry":1})",
                               "Retry-After: 1\r\n"));
    case Fault::Redirect: {
      std::string to;
      {
        std::lock_guard lock(mutex_);
        to = redirect_ + r.path;
      }
      return sendAll(fd, reply(302, "Found", "{}", "Location: " + to + "\r\n"));
    }
    case Fault::Good:
    case Fault::Slow: break;
  }
  if (r.method == "POST" && r.path == "/api/v1/runs") {
    std::lock_guard lock(mutex_);
    const bool known = runNumbers_.contains(r.body);
    if (!known) runNumbers_[r.body] = static_cast<int>(runNumbers_.size()) + 1;
    ++taken_[r.body];
    const std::string body =
        R"({"run":)" + std::to_string(runNumbers_[r.body]) + R"(,"status":"queued"})";
    return sendAll(fd, reply(known ? 200 : 202, known ? "OK" : "Accepted", body));
  }
  if (r.method == "GET" && r.path.rfind("/api/v1/runs/", 0) == 0) {
    return sendAll(
        fd, reply(200, "OK", R"({"run":1,"status":"valid","time":31.5,"rank":12,"reason":null})"));
  }
  sendAll(fd, reply(200, "OK", R"({"courses":[]})"));
}

std::vector<SeenRequest> FaultServer::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::map<std::string, int> FaultServer::runsTaken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

}  // namespace rw::test
