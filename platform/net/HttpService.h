// HttpService: the game's requests to servers outside it (the world board), made off the
// frame loop. A request is handed over and the call returns at once; the answer, or why
// there is none, comes back on the main thread, from deliver(), which the service's owner
// calls once a frame. Nothing here ever waits for the network.
//
// Three implementations: HttpHeadless (tests and scripted runs: records every request and
// answers from a responder, or as if there were no network), HttpCurl (the desktop:
// libcurl on a thread of its own) and HttpFetch (the page: the browser's fetch).
//
// Every implementation follows the same rules: http and https only; redirects are never
// followed (a request's headers, such as a key, go to the address it names and nowhere
// else); an answer larger than the request allows is cut off and reported as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rw {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent with POST and PUT
  double timeoutSeconds = 15;
  std::size_t maxAnswerBytes = 256 * 1024;
};

struct HttpAnswer {
  // The HTTP status, or 0 when no whole answer came back (see `failure`).
  int status = 0;
  std::string body;
  // Why there is no answer, in words for the player's status line ("the board did not
  // answer in 15 s"); empty when there is one.
  std::string failure;
  // Seconds the server asked the client to wait (Retry-After), or -1.
  int retryAfter = -1;
  bool answered() const { return status > 0; }
  static HttpAnswer failed(std::string why) {
    HttpAnswer a;
    a.failure = std::move(why);
    return a;
  }
};

using HttpDone = std::function<void(const HttpAnswer&)>;

// An http or https address with a host: the only kind a request may go to.
bool isHttpAddress(const std::string& url);

class HttpService {
 public:
  virtual ~HttpService() = default;

  // Starts the request and returns at once; `done` runs later, from deliver(), never from
  // inside send. A request to an address that is not http(s) fails without going out.
  void send(HttpRequest request, HttpDone done);
  // Runs the callbacks of every request that has finished since the last call. Main thread.
  void deliver();
  // Requests sent whose callbacks have not run yet.
  std::size_t pending() const { return waiting_.size(); }

 protected:
  // Hands a checked request to the network. `id` comes back with finished().
  virtual void start(uint64_t id, HttpRequest request) = 0;
  // Called by the implementation, from any thread, once per started request.
  void finished(uint64_t id, HttpAnswer answer);

 private:
  uint64_t next_ = 1;
  std::map<uint64_t, HttpDone> waiting_;
  std::mutex mutex_;  // guards done_: finished() may run on the network's own thread
  std::vector<std::pair<uint64_t, HttpAnswer>> done_;
};

// Tests and scripted runs: nothing leaves the process. Every request is recorded; each is
// answered at the next deliver() by the responder, or, without one, as a network that
// cannot be reached.
class HttpHeadless : public HttpService {
 public:
  using Responder = std::function<HttpAnswer(const HttpRequest&)>;
  void setResponder(Responder responder) { responder_ = std::move(responder); }
  const std::vector<HttpRequest>& requests() const { return requests_; }

 protected:
  void start(uint64_t id, HttpRequest request) override;

 private:
  Responder responder_;
  std::vector<HttpRequest> requests_;
};

// The real network of the platform the game was built for: HttpCurl on the desktop,
// HttpFetch in the page.
std::unique_ptr<HttpService> openNetwork();

}  // namespace rw
