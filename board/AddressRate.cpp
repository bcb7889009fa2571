#include "board/AddressRate.h"

#include <algorithm>

namespace rw::board {
namespace {

// Past this many addresses, those whose buckets have filled again are forgotten: they
// would be allowed their full burst anyway.
constexpr size_t kAddressesKept = 10'000;

}  // namespace

AddressRate::AddressRate(double perSecond)
    : perSecond_(std::max(perSecond, 0.001)), burst_(std::max(1.0, 2 * perSecond)) {}

bool AddressRate::allow(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  const double seconds = std::chrono::duration<double>(now - bucket.last).count();
  bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
  bucket.last = now;
  const bool allowed = bucket.tokens >= 1;
  if (allowed) bucket.tokens -= 1;
  if (added && buckets_.size() > pruneAt_) {
    forgetFull(now);
    // Many busy addresses at once: look again only once their number has doubled, so the
    // sweep costs a constant share of the requests.
    pruneAt_ = std::max(kAddressesKept, 2 * buckets_.size());
  }
  return allowed;
}

void AddressRate::forgetFull(Clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const double seconds = std::chrono::duration<double>(now - it->second.last).count();
    if (it->second.tokens + seconds * perSecond_ >= burst_) {
      it = buckets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw::board
