/*
 * Checks addresses, gives each request an id and brings its answer back to the main thread. send()
 * files the callback under the id, finished() queues the answer under the lock, and deliver()
 * pairs the two again and runs the callback.
 */
#include "platform/net/HttpService.h"

#include <cctype>

namespace rw {

bool isHttpAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t rest = 0;
  if (lower.rfind("https://", 0) == 0)
    rest = 8;
  else if (lower.rfind("http://", 0) == 0)
    rest = 7;
  else
    return false;
  // Refuses an address with no host between the slashes and the port or path.
  if (url.size() <= rest || url[rest] == '/' || url[rest] == ':') return false;
  // No spaces or control characters anywhere: they have no place in an address and would
  // let one address pass for another in a log or a request line.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

void HttpService::send(HttpRequest request, HttpDone done) {
  const uint64_t id = next_++;
  waiting_.emplace(id, std::move(done));
  if (!isHttpAddress(request.url)) {
    finished(id, HttpAnswer::failed("the address is not an http or https address"));
    return;
  }
  start(id, std::move(request));
}

void HttpService::finished(uint64_t id, HttpAnswer answer) {
  std::lock_guard lock(mutex_);
  done_.emplace_back(id, std::move(answer));
}

void HttpService::deliver() {
  std::vector<std::pair<uint64_t, HttpAnswer>> ready;
  {
    std::lock_guard lock(mutex_);
    // The swap lets callbacks run without the lock, so one may call send(), whose failure path
    // locks mutex_ again.
    ready.swap(done_);
  }
  for (auto& [id, answer] : ready) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;
    HttpDone done = std::move(it->second);
    // Erased before the call, so pending() no longer counts this request inside its own callback.
    waiting_.erase(it);
    if (done) done(answer);
  }
}

void HttpHeadless::start(uint64_t id, HttpRequest request) {
  requests_.push_back(request);
  // The responder runs at once, inside send(), but its answer still waits for deliver().
  finished(id, responder_ ? responder_(request)
                          : HttpAnswer::failed("there is no network in a headless run"));
}

}  // namespace rw
