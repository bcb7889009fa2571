// Timed operations: C++20 coroutines advanced once per frame by the engine on
// behalf of a component. A routine co_awaits a delay in game time (WaitSeconds),
// a wait in real time (WaitRealSeconds), the next frame (NextFrame) or another
// routine, which is then started and awaited to its end.
//
//   Routine Wait() { co_await WaitSeconds{1.0}; engine().loadScene(1); }
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace rw {

struct WaitSeconds {
  double seconds;
};
struct WaitRealSeconds {
  double seconds;
};
struct NextFrame {};

class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, NextFrame, Child };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;  // the delay asked for; the engine turns it into a deadline
    double deadline = 0;
    Handle child;  // a routine awaited by this one, owned by the engine once started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::GameTime;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = WaitKind::RealTime;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(Routine&& r) {
      wait = WaitKind::Child;
      child = r.release();
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace rw
