// Weak handles. Gameplay code keeps every reference to an object or component as
// a Ref; it reads as unset (null) once the target is destroyed, so "destroyed
// counts as unset" holds everywhere without bookkeeping by the holder.
#pragma once

#include <memory>
#include <type_traits>

namespace rw {

// Base of everything a Ref can point at. The token dies with the object.
class Object {
 public:
  Object() : alive_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
  std::weak_ptr<char> lifetimeToken() const { return alive_; }
  // Called by the engine when the object leaves the game; every Ref to it reads unset from now on.
  void expire() { alive_.reset(); }
  bool expired() const { return !alive_; }

 private:
  std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) token_ = static_cast<const Object*>(target)->lifetimeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace rw
