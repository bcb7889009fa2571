// RW_ASSERT(condition, what): an invariant that only a programming error in the engine or the
// game can break (the engine's current instance, a dispatch pass's depth, a slot index).
// When it does not hold, the process says where and what, then aborts, so a test or a
// scripted run fails at the fault and not frames later. Bad input is never asserted: a
// broken scene file, a corrupt preference file or an out-of-range value gets its own clear
// message and the game plays on.
//
// The checks stay in every build except the release one, which is configured with
// -DRINGWAKE_ASSERTS=OFF (the web page's build in scripts/web.sh). The test build's
// -DNDEBUG does not turn them off. Compiled out, the condition is still parsed and never
// evaluated.
#pragma once

namespace rw {

[[noreturn]] void assertFailed(const char* condition, const char* what, const char* file, int line);

}  // namespace rw

#ifdef RINGWAKE_NO_ASSERTS
#define RW_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#else
#define RW_ASSERT(condition, what) \
  ((condition) ? static_cast<void>(0) : ::rw::assertFailed(#condition, what, __FILE__, __LINE__))
#endif
