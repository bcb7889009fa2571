// The C library's float functions that Bullet calls, given by the game (StableMath). The
// desktop build runs Debian's Bullet, which would call glibc's versions; the web build
// compiles Bullet from the same sources against musl's; their last bits differ, and the
// physics with them. With these the two compute the same bits.
//
// How they take the C library's place: the linker is told to take sinf from this library
// (platform/physics/CMakeLists.txt), which brings the whole file in before the C library is
// searched; in the desktop build a shared library's calls then bind to the executable's
// definitions first, Bullet's among them. Every library of the process gets them, so they
// keep the C standard's results for every argument.
//
// No C library header here: its declarations of these names would clash with the
// definitions' exception specifications on one library or the other.
#include "platform/core/StableMath.h"

extern "C" {

float sinf(float x) { return rw::stable::sin(x); }
float cosf(float x) { return rw::stable::cos(x); }
void sincosf(float x, float* s, float* c) { rw::stable::sincos(x, *s, *c); }
float asinf(float x) { return rw::stable::asin(x); }
float acosf(float x) { return rw::stable::acos(x); }
float atan2f(float y, float x) { return rw::stable::atan2(y, x); }
float powf(float x, float y) { return rw::stable::pow(x, y); }

}  // extern "C"
