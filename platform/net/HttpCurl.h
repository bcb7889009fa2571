// HttpCurl: requests made with libcurl on a thread of the service's own, so a slow or
// silent server never holds up a frame. The thread sleeps in curl's poll until a transfer
// moves or a new request (or the service's end) wakes it.
#pragma once

#include <atomic>
#include <deque>
#include <thread>

#include "platform/net/HttpService.h"

namespace rw {

class HttpCurl : public HttpService {
 public:
  HttpCurl();
  // Abandons the transfers under way; their callbacks never run.
  ~HttpCurl() override;
  HttpCurl(const HttpCurl&) = delete;
  HttpCurl& operator=(const HttpCurl&) = delete;

 protected:
  void start(uint64_t id, HttpRequest request) override;

 public:
  struct Transfer;

 private:
  void run();
  Transfer* begin(uint64_t id, HttpRequest request);
  void end(Transfer& transfer, int code);
  void drop(Transfer& transfer);

  void* multi_ = nullptr;  // CURLM
  std::mutex queueMutex_;
  std::deque<std::pair<uint64_t, HttpRequest>> queue_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace rw
