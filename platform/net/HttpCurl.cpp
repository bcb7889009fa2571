/*
 * Carries out HTTP requests with libcurl's multi interface on one worker thread. start() only
 * queues a request and wakes that thread; run() takes the queue, gives each request a Transfer
 * through begin(), lets curl move them all together, and passes each finished one to end(), which
 * reports the answer through finished() and frees the Transfer. While the worker runs, other
 * threads use the multi handle only for the wake-up call, which curl allows from any thread. The
 * request queue is shared under queueMutex_.
 */
#include "platform/net/HttpCurl.h"

#include <curl/curl.h>

#include <charconv>
#include <set>

namespace rw {

// One request under way. It owns the curl handle and the header list, and keeps the request alive
// because curl reads the body from it in place; drop() frees all of it.
struct HttpCurl::Transfer {
  uint64_t id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpAnswer answer;
  bool tooLarge = false;
};

namespace {

// libcurl's global set-up, once for the process and before any thread uses it.
void curlOnce() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<HttpCurl::Transfer*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never passes the limit: with 262000 bytes of 262144
  // held, a piece of 200 is refused.
  if (t->answer.body.size() + n > t->request.maxAnswerBytes) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  t->answer.body.append(data, n);
  return n;
}

// Only Retry-After is read: the status comes from curl itself.
std::size_t takeHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<HttpCurl::Transfer*>(user);
  const std::size_t n = size * count;
  const std::string_view line(data, n);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    bool match = true;
    for (std::size_t i = 0; i < kName.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
    if (match) {
      std::string_view value = line.substr(kName.size());
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      // For "Retry-After: 120" the digits are read up to the line end and give 120. A date does
      // not parse and a negative number is refused, so both leave retryAfter at -1.
      int seconds = -1;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (error == std::errc() && seconds >= 0) t->answer.retryAfter = seconds;
      (void)end;
    }
  }
  return n;
}

std::string failureFor(CURLcode code, const HttpRequest& request, bool tooLarge) {
  // The flag is needed because a refusal in takeBody reaches here as a plain write error; curl's
  // own code covers a size announced up front.
  if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return "the answer was larger than " + std::to_string(request.maxAnswerBytes) + " bytes";
  switch (code) {
    case CURLE_COULDNT_CONNECT: return "nothing answers at that address";
    case CURLE_COULDNT_RESOLVE_HOST: return "the address's host cannot be found";
    case CURLE_OPERATION_TIMEDOUT:
      return "no answer within " + std::to_string(static_cast<int>(request.timeoutSeconds)) + " s";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR: return "the connection was closed before the whole answer came";
    case CURLE_WEIRD_SERVER_REPLY: return "the answer was not HTTP";
    case CURLE_UNSUPPORTED_PROTOCOL: return "the address is not an http or https address";
    case CURLE_PEER_FAILED_VERIFICATION: return "the server's certificate could not be trusted";
    case CURLE_SSL_CONNECT_ERROR: return "the secure connection could not be made";
    default: return std::string("the request failed (") + curl_easy_strerror(code) + ")";
  }
}

}  // namespace

HttpCurl::HttpCurl() {
  curlOnce();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { run(); });
}

HttpCurl::~HttpCurl() {
  // The flag goes up before the wake-up, so the woken loop sees it. The multi handle is freed only
  // after the join, once run() has dropped its transfers.
  stopping_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpCurl::start(uint64_t id, HttpRequest request) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.emplace_back(id, std::move(request));
  }
  // A wake-up sent while the thread is not in poll is kept for the next poll, so the request does
  // not wait out the poll's full second.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpCurl::Transfer* HttpCurl::begin(uint64_t id, HttpRequest request) {
  auto* t = new Transfer;
  t->id = id;
  t->request = std::move(request);
  CURL* e = curl_easy_init();
  t->easy = e;
  const HttpRequest& r = t->request;
  curl_easy_setopt(e, CURLOPT_PRIVATE, t);
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect would carry the request's headers (a player's key) to another address.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Without this curl may use signals for time-outs, which do not go with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxAnswerBytes));
  // This machine's own servers are never reached through a proxy.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Ringwake");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, takeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, takeHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
  if (r.method == "POST" || r.method == "PUT") {
    // curl does not copy the body given as POSTFIELDS, so it must stay in t->request. The option
    // also makes the request a POST, which is why PUT has its verb set below.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }
  if (r.method != "GET" && r.method != "POST")
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  // No "Expect: 100-continue" wait before a body.
  t->headers = curl_slist_append(t->headers, "Expect:");
  for (const auto& [name, value] : r.headers)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  return t;
}

void HttpCurl::end(Transfer& t, int code) {
  const auto result = static_cast<CURLcode>(code);
  // An HTTP error such as 404 is still CURLE_OK here and is handed on with its status and body.
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.answer.status = static_cast<int>(status);
  } else {
    t.answer.status = 0;
    t.answer.body.clear();
    t.answer.failure = failureFor(result, t.request, t.tooLarge);
  }
  finished(t.id, std::move(t.answer));
  drop(t);
}

void HttpCurl::drop(Transfer& t) {
  // curl wants the handle out of the multi before its clean-up, and the header list must outlive
  // the handle that uses it.
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  curl_slist_free_all(t.headers);
  delete &t;
}

void HttpCurl::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::set<Transfer*> running;
  while (!stopping_) {
    std::deque<std::pair<uint64_t, HttpRequest>> fresh;
    {
      std::lock_guard lock(queueMutex_);
      fresh.swap(queue_);
    }
    for (auto& [id, request] : fresh) running.insert(begin(id, std::move(request)));
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      // end() deletes the Transfer, so it leaves the set first; otherwise the loop after shutdown
      // would drop it a second time.
      running.erase(t);
      end(*t, message->data.result);
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // The service is going: what is still under way is dropped unanswered.
  for (Transfer* t : running) drop(*t);
}

std::unique_ptr<HttpService> openNetwork() { return std::make_unique<HttpCurl>(); }

}  // namespace rw
