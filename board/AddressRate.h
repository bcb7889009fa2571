// AddressRate: requests per second from one address, as a token bucket: each address may
// send `perSecond` requests a second on average and up to twice that in a burst (a page
// loading its files at once). The counts live in this process: behind several API
// processes each keeps its own.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rw::board {

class AddressRate {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AddressRate(double perSecond);

  // True when a request from `address` may go ahead at `now` (and counts it).
  bool allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  void forgetFull(Clock::time_point now);

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  size_t pruneAt_ = 10'000;
};

}  // namespace rw::board
