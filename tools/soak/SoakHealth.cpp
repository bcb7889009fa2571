/*
 * Reads the process's memory and the scene's state, and judges whether a run stayed steady.
 * firstNonFinite keeps nothing and can be called at any frame, while sampleCycle stores one
 * reading per cycle for growthProblems to compare afterwards. Samples must be added in cycle
 * order, because the first, second and last serve as reference points.
 */
#include "tools/soak/SoakHealth.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for its allocator statistics.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "tools/soak/RandomPlayer.h"

namespace rw::soak {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Depth first, parent before children, so when both are bad the report names the parent.
std::optional<std::string> checkTree(const SceneObject& o) {
  const Transform& t = o.transform();
  if (!finite(t.localPosition()) || !finite(t.localRotation()) || !finite(t.localScale()) ||
      !finite(t.position()) || !finite(t.rotation())) {
    // The world position is printed whichever value failed, so a bad rotation or scale can come
    // with ordinary numbers.
    const Vec3 p = t.position();
    return objectPath(o) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + ")";
  }
  for (const Transform* child : t.children())
    if (auto bad = checkTree(child->object())) return bad;
  return std::nullopt;
}

}  // namespace

size_t residentKiB() {
  std::ifstream statm("/proc/self/statm");
  // Both fields count pages, and the first is read only to reach the second. If the file can't be
  // read, the result is 0.
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

size_t heapKiB() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes() / 1024;
#else
  const struct mallinfo2 info = ::mallinfo2();
  // glibc counts blocks it mapped separately in hblkhd, outside uordblks, so large allocations
  // would be missed without the sum.
  return (info.uordblks + info.hblkhd) / 1024;
#endif
}

std::optional<std::string> SoakHealth::firstNonFinite(const Engine& engine) {
  for (const SceneObject* root : engine.roots())
    if (auto bad = checkTree(*root)) return bad;
  return std::nullopt;
}

void SoakHealth::watchObjects(const Engine& engine) {
  peakObjects_ = std::max(peakObjects_, engine.objectCount());
}

void SoakHealth::sampleCycle(int cycle, const Engine& engine) {
  watchObjects(engine);
  samples_.push_back({cycle, engine.objectCount(), residentKiB(), heapKiB()});
}

std::vector<std::string> SoakHealth::growthProblems() const {
  std::vector<std::string> problems;
  if (samples_.empty()) return problems;
  const Sample& first = samples_.front();
  // Counts must match exactly: fewer objects is a problem too, and each differing cycle adds its
  // own line.
  for (const Sample& s : samples_)
    if (s.objects != first.objects)
      problems.push_back("cycle " + std::to_string(s.cycle) + " began with " +
                         std::to_string(s.objects) + " live objects, cycle " +
                         std::to_string(first.cycle) + " with " + std::to_string(first.objects));
  // The first cycle fills caches and pools; from the second on memory must hold.
  if (samples_.size() >= 3) {
    // With only two samples, warm and last would be the same reading, so the heap check needs a
    // third.
    const Sample& warm = samples_[1];
    const Sample& last = samples_.back();
    // Adding the slack avoids an unsigned subtraction that would wrap if the heap shrank. With
    // 32768 KiB of slack and 50000 at the second sample, 82768 passes and 82769 fails.
    if (last.heapKiB > warm.heapKiB + memorySlackKiB_)
      problems.push_back("the heap grew from " + std::to_string(warm.heapKiB) + " KiB at cycle " +
                         std::to_string(warm.cycle) + " to " + std::to_string(last.heapKiB) +
                         " KiB at cycle " + std::to_string(last.cycle));
  }
  return problems;
}

}  // namespace rw::soak
