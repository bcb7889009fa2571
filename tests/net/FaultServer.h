// FaultServer: an HTTP server on a free loopback port that answers as a board in trouble
// would: at once, slowly, with a 500, with bytes that are no JSON, by closing the
// connection half-way through its answer, by refusing a run with a reason; or as a board
// that takes runs (202 with a run number, the same number for the same bytes). The way it
// answers can change while it runs. Every request is one connection (it answers with
// "Connection: close"); it counts what it was sent. The HTTP is cpp-httplib's, as the
// board's own server's is.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace rw::test {

enum class Fault { Good, Slow, Error500, Garbage, Cut, Refused, Busy, Redirect };

struct SeenRequest {
  std::string method;
  std::string path;
  std::string head;  // the request line and headers, as sent
  std::string body;
};

class FaultServer {
 public:
  explicit FaultServer(Fault fault = Fault::Good);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void setFault(Fault fault) { fault_ = fault; }
  void setSlowness(std::chrono::milliseconds wait) { slowness_ = wait; }
  // Where Redirect sends its clients.
  void setRedirect(std::string url) {
    std::lock_guard lock(mutex_);
    redirect_ = std::move(url);
  }
  // Stops listening (a board that is down: nothing answers at its port), and listens on the
  // same port again.
  void goDown();
  void comeBack();

  std::vector<SeenRequest> seen() const;
  // Runs taken (answered 202 or 200), by their bytes: how often each came.
  std::map<std::string, int> runsTaken() const;
  // Requests it has begun to answer slowly and not finished answering yet.
  int slowUnderWay() const { return slowUnderWay_; }

 private:
  // Listens on port_ (a free one when it is 0); false when the port could not be had.
  bool listen();
  void quit();
  void answer(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Fault> fault_;
  std::atomic<std::chrono::milliseconds> slowness_{std::chrono::milliseconds(10'000)};
  std::atomic<bool> stopping_{false};
  std::atomic<int> slowUnderWay_{0};
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::map<std::string, int> taken_;
  std::map<std::string, int> runNumbers_;
  std::string redirect_;
  std::atomic<bool> down_{false};
};

// A loopback port with nothing listening on it (taken and let go again).
int closedPort();

}  // namespace rw::test
