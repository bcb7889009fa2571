/*
 * Passes each request to the page's script and takes the answer back through an exported C
 * function. start() hands over the id, texts and body in one call; later the page calls
 * ringwake_http_done with the id, which finds the service through the network pointer and queues
 * the answer with finished().
 */
#include "platform/net/HttpFetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace rw {

namespace {

// The page has one network; its answers come back to it.
HttpFetch* network = nullptr;

}  // namespace

HttpFetch::HttpFetch() { network = this; }

HttpFetch::~HttpFetch() {
  // A newer service may have taken the pointer; then it stays.
  if (network == this) network = nullptr;
}

void HttpFetch::start(uint64_t id, HttpRequest request) {
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  const std::string headerText = headers.dump();
  // The pointers need only last for this call: the script turns the texts into its own strings and
  // copies the body with slice.
  EM_ASM(
      {
        Module.ringwakeFetch($0, UTF8ToString($1), UTF8ToString($2), UTF8ToString($3),
                             HEAPU8.slice($4, $4 + $5), $6, $7);
      },
      static_cast<double>(id), request.method.c_str(), request.url.c_str(), headerText.c_str(),
      request.body.data(), static_cast<int>(request.body.size()),
      static_cast<int>(request.timeoutSeconds * 1000), static_cast<int>(request.maxAnswerBytes));
}

std::string pageOrigin() {
  char* origin = reinterpret_cast<char*>(EM_ASM_INT({
    var size = lengthBytesUTF8(location.origin) + 1;
    var text = Module._malloc(size);
    stringToUTF8(location.origin, text, size);
    return text;
  }));
  std::string text = origin ? origin : "";
  // The script allocated the text on the program's heap, so it is freed here; free accepts null.
  free(origin);
  return text;
}

std::unique_ptr<HttpService> openNetwork() { return std::make_unique<HttpFetch>(); }

}  // namespace rw

// The page's fetch has finished (web/pre.js): the status and body, or the failure in words.
extern "C" EMSCRIPTEN_KEEPALIVE void ringwake_http_done(double id, int status, const char* body,
                                                        int bodyLength, const char* failure,
                                                        int retryAfter) {
  // An answer that comes after the service is gone is dropped.
  if (!rw::network) return;
  rw::HttpAnswer answer;
  answer.status = status;
  if (body && bodyLength > 0) answer.body.assign(body, static_cast<size_t>(bodyLength));
  if (failure) answer.failure = failure;
  answer.retryAfter = retryAfter;
  rw::network->answer(static_cast<uint64_t>(id), std::move(answer));
}
