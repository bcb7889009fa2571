// SoakHealth: what a long run must keep true. Every object's transform stays finite; the
// count of live objects and the game's memory, read at the same moment of every cycle,
// stop climbing once the first cycle has warmed every cache and pool.
//
// The game's memory is the heap it holds: the bytes its allocations have and have not yet
// given back, as the allocator counts them. Resident memory is reported too, but not
// checked: it also holds what the allocator keeps for reuse, which under AddressSanitizer
// includes every freed block waiting in its quarantine (up to 256 MiB), so it grows there
// however steady the game is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rw {
class Engine;
}  // namespace rw

namespace rw::soak {

// Resident memory of this process in KiB, from /proc/self/statm.
size_t residentKiB();
// Heap in use by this process in KiB, from the allocator (AddressSanitizer's when the build
// has it, which leaves its quarantine out).
size_t heapKiB();

class SoakHealth {
 public:
  struct Sample {
    int cycle;
    size_t objects;
    size_t residentKiB;
    size_t heapKiB;
  };

  // `memorySlackKiB`: how far the heap may rise past the second cycle's reading (bounded
  // records such as the log fill up over the first cycles).
  explicit SoakHealth(size_t memorySlackKiB) : memorySlackKiB_(memorySlackKiB) {}

  // The path and value of the first object whose world or local transform is not finite.
  static std::optional<std::string> firstNonFinite(const Engine& engine);
  // Live objects right now; the run's peak is kept.
  void watchObjects(const Engine& engine);
  void sampleCycle(int cycle, const Engine& engine);
  // Empty when objects and memory held steady across the cycles sampled.
  std::vector<std::string> growthProblems() const;

  const std::vector<Sample>& samples() const { return samples_; }
  size_t peakObjects() const { return peakObjects_; }

 private:
  size_t memorySlackKiB_;
  size_t peakObjects_ = 0;
  std::vector<Sample> samples_;
};

}  // namespace rw::soak
