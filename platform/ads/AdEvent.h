// Events of ad client objects: a list of handlers that the network raises in the order they
// were added. Shared by the three network clients; a handler takes the object that raised
// the event and the event's data.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace rw {

// Base of every object an ad client hands out (banner views, interstitials, ...). The handle
// is unique within one run of the networks, so traces and read-outs can tell objects apart.
class AdClientObject {
 public:
  virtual ~AdClientObject() = default;
  virtual uint64_t handle() const = 0;
};

// Event data of events that carry none.
struct AdNoArgs {};

template <class Sender, class Args>
class AdEvent {
 public:
  using Handler = std::function<void(Sender&, const Args&)>;

  void add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // A handler may add further handlers while it runs; they hear the next raise, not this one.
  void raise(Sender& sender, const Args& args) const {
    auto current = handlers_;
    for (auto& h : current) h(sender, args);
  }
  size_t handlerCount() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace rw
