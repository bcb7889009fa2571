// StateHash: a 64-bit FNV-1a hash of values fed to it one by one, for telling apart two
// states of the simulation (or two versions of a course) by their exact bits. Floats go in
// as their bit patterns, so 0 and -0, or two values one unit in the last place apart, hash
// differently. An identity check, not a signature: it guards against mistakes, not forgers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace rw {

class StateHash {
 public:
  StateHash& bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
    return *this;
  }
  StateHash& add(uint64_t v) {
    // Byte by byte from the low end, so the hash is the same whatever the machine's order.
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    return bytes(b, sizeof b);
  }
  StateHash& add(int64_t v) { return add(static_cast<uint64_t>(v)); }
  StateHash& add(int32_t v) { return add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  StateHash& add(bool v) { return add(static_cast<uint64_t>(v ? 1 : 0)); }
  StateHash& add(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return add(static_cast<uint64_t>(bits));
  }
  StateHash& add(Vec3 v) { return add(v.x).add(v.y).add(v.z); }
  StateHash& add(Quat q) { return add(q.x).add(q.y).add(q.z).add(q.w); }
  // Texts with their length first, so "ab" + "c" and "a" + "bc" differ.
  StateHash& add(std::string_view s) {
    add(static_cast<uint64_t>(s.size()));
    return bytes(s.data(), s.size());
  }
  StateHash& add(const char* s) { return add(std::string_view(s)); }
  StateHash& add(const std::string& s) { return add(std::string_view(s)); }

  uint64_t value() const { return h_; }
  // Sixteen lowercase hex digits.
  static std::string hex(uint64_t v) {
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[v & 15];
    return out;
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace rw
