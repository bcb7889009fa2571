/*
 * Runs a small HTTP server on the loopback address that plays a race board, well or badly, for
 * tests of its clients. A background thread serves requests; answer records a request, then acts
 * out the chosen fault or gives the board's normal reply. The server can go down and come back on
 * the same port, with its records kept. Records are shared between the serving side and the test,
 * so they are read and written under one mutex.
 */
#include "tests/net/FaultServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace rw::test {

namespace {

constexpr const char* kJson = "application/json";

void reply(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, kJson);
}

}  // namespace

int closedPort() {
  // A port the kernel hands out, bound and let go at once: nothing listens on it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Zeroed, so the port is 0, which asks the kernel to choose one; getsockname then tells which it
  // chose.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  // Stays 0 when the socket, the bind or the lookup fails, so callers can tell that no port was
  // found.
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

FaultServer::FaultServer(Fault fault) : fault_(fault) {
  if (!listen()) throw std::runtime_error("FaultServer: no loopback port to listen on");
}

FaultServer::~FaultServer() {
  // Set before quit so that a Slow answer under way gives up its wait; otherwise the join would
  // last as long as the slowness.
  down_ = true;
  quit();
}

bool FaultServer::listen() {
  auto server = std::make_unique<httplib::Server>();
  // One request a connection, as the board's clients are told with "Connection: close".
  server->set_keep_alive_max_count(1);
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    answer(req, res);
  };
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  // Port 0 means the first start. Later starts keep the number the first one got.
  if (port_ == 0) {
    port_ = server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    // The same port again: a board coming back where its clients look for it.
    bool bound = false;
    // Up to 200 tries 10 ms apart, about 2 s, in case the old port is not free at once.
    for (int i = 0; i < 200 && !bound; ++i) {
      bound = server->bind_to_port("127.0.0.1", port_);
      if (!bound) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!bound) return false;
  }
  // Kept only after a successful bind, so a failed start leaves server_ empty and comeBack can try
  // again.
  server_ = std::move(server);
  // The thread holds a bare pointer, so the server must outlive it: quit joins before it resets.
  // Returning waits until the server runs, so a caller can connect right away.
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void FaultServer::quit() {
  // Makes a second stop harmless, as when the destructor follows goDown.
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void FaultServer::goDown() {
  down_ = true;
  quit();
}

void FaultServer::comeBack() {
  // Cleared before listening, so that Slow requests arriving after the restart wait their full
  // time again.
  down_ = false;
  if (!server_ && !listen())
    throw std::runtime_error("FaultServer: port " + std::to_string(port_) + " is taken");
}

void FaultServer::answer(const httplib::Request& req, httplib::Response& res) {
  SeenRequest r;
  r.method = req.method;
  r.path = req.path;
  r.head = req.method + " " + req.target + " " + req.version;
  for (const auto& [name, value] : req.headers) r.head += "\r\n" + name + ": " + value;
  r.body = req.body;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the fault plays out, so requests that end in an error or a cut reply are
    // seen too.
    seen_.push_back(r);
  }
  // Read once, so the wait and the reply below follow the same fault even if it is changed
  // meanwhile.
  const Fault fault = fault_;
  if (fault == Fault::Slow) {
    ++slowUnderWay_;
    const auto until = std::chrono::steady_clock::now() + slowness_.load();
    // Sleeps in 20 ms slices to notice down_ soon. Afterwards a Slow request gets the same reply
    // as a Good one.
    while (!down_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --slowUnderWay_;
  }
  switch (fault) {
    case Fault::Error500:
      return reply(res, 500, R"({"error":"internal","reason":"The board failed to answer."})");
    // Status 200 and a JSON content type over a body that is not JSON, so the client finds out
    // only by parsing.
    case Fault::Garbage: return reply(res, 200, "<html>not what you asked</html>");
    case Fault::Cut: {
      // 200 bytes promised, 15 sent, and the connection closed.
      res.status = 202;
      res.set_content_provider(200, kJson, [](size_t, size_t, httplib::DataSink& sink) {
        const std::string part = "{\"run\": 1, \"sta";
        sink.write(part.data(), part.size());
        return false;
      });
      return;
    }
    case Fault::Refused:
      return reply(res, 422,
                   R"({"error":"short_of_quota","reason":"The run passed 3 rings of 5."})");
    case Fault::Busy:
      res.set_header("Retry-After", "1");
      return reply(res, 503, R"({"error":"queue_full","reason":"Too many runs wait.","retry":1})");
    case Fault::Redirect: {
      std::lock_guard lock(mutex_);
      res.set_header("Location", redirect_ + req.path);
      return reply(res, 302, "{}");
    }
    case Fault::Good:
    case Fault::Slow: break;
  }
  if (req.method == "POST" && req.path == "/api/v1/runs") {
    std::lock_guard lock(mutex_);
    const bool known = runNumbers_.contains(req.body);
    // The right side is evaluated first, before the new key is inserted, so the first body gets 1
    // and the second 2. The same body sent again keeps its number and gets 200 instead of 202,
    // while taken_ counts both.
    if (!known) runNumbers_[req.body] = static_cast<int>(runNumbers_.size()) + 1;
    ++taken_[req.body];
    return reply(res, known ? 200 : 202,
                 R"({"run":)" + std::to_string(runNumbers_[req.body]) + R"(,"status":"queued"})");
  }
  // A prefix test: any run number gets this same finished result.
  if (req.method == "GET" && req.path.rfind("/api/v1/runs/", 0) == 0)
    return reply(res, 200, R"({"run":1,"status":"valid","time":31.5,"rank":12,"reason":null})");
  reply(res, 200, R"({"courses":[]})");
}

std::vector<SeenRequest> FaultServer::seen() const {
  // Returns a copy made under the lock, so a test can look through it while requests still come
  // in.
  std::lock_guard lock(mutex_);
  return seen_;
}

std::map<std::string, int> FaultServer::runsTaken() const {
  std::lock_guard lock(mutex_);
  // Counts by request body the runs that reached the normal reply; those answered with a fault are
  // left out.
  return taken_;
}

}  // namespace rw::test
