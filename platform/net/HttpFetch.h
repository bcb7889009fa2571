// HttpFetch: the page's requests, made with the browser's fetch (web/pre.js). The browser
// runs them beside the page's frames and hands each answer back between two frames; the
// game takes it at its next deliver().
#pragma once

#include "platform/net/HttpService.h"

namespace rw {

class HttpFetch : public HttpService {
 public:
  HttpFetch();
  ~HttpFetch() override;

  // From the page: request `id` has finished.
  void answer(uint64_t id, HttpAnswer answer) { finished(id, std::move(answer)); }

 protected:
  void start(uint64_t id, HttpRequest request) override;
};

// The page's own origin ("https://board.example.com"), where a board that serves the page
// answers.
std::string pageOrigin();

}  // namespace rw
