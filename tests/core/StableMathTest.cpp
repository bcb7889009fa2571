// The game's own float functions: within one unit in the last place of the true value over
// the ranges the game uses and well past them, and the C standard's answers at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/StableMath.h"

namespace rw::test {
namespace {

// Floats in order as integers, so the distance between two is counted in units in the last
// place (the two zeros count as one).
int64_t ordered(float f) {
  // memcpy reads the bits without breaking the aliasing rules. Floats from zero up already sort as
  // their bit patterns, but negative ones sort backwards, so the sign bit is masked off and the
  // magnitude negated. For -0.f the bits 0x80000000 become 0, the same as for 0.f.
  int32_t i = 0;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : i;
}

// The distance needs 64 bits, since the span from the lowest float to the highest overflows 32.
// Infinity sits one step above the largest finite float, so those two count as one unit apart.
int64_t ulps(float a, float b) { return std::llabs(ordered(a) - ordered(b)); }

// std::function lets plain functions and lambdas share one table.
struct OneArg {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> exact;  // the C library in double, close enough to exact
  float lo, hi;
};

TEST(StableMath, EachFunctionIsWithinOneUnitInTheLastPlaceOverItsRange) {
  const OneArg cases[] = {
      {"sin", stable::sin, [](double x) { return std::sin(x); }, -100, 100},
      {"sin far out", stable::sin, [](double x) { return std::sin(x); }, -1e6f, 1e6f},
      {"sin near zero", stable::sin, [](double x) { return std::sin(x); }, -1e-3f, 1e-3f},
      {"cos", stable::cos, [](double x) { return std::cos(x); }, -100, 100},
      {"cos far out", stable::cos, [](double x) { return std::cos(x); }, -1e6f, 1e6f},
      {"asin", stable::asin, [](double x) { return std::asin(x); }, -1, 1},
      {"acos", stable::acos, [](double x) { return std::acos(x); }, -1, 1},
      {"atan", stable::atan, [](double x) { return std::atan(x); }, -50, 50},
      {"atan far out", stable::atan, [](double x) { return std::atan(x); }, -1e20f, 1e20f},
      {"exp", stable::exp, [](double x) { return std::exp(x); }, -87, 88},
      {"exp near zero", stable::exp, [](double x) { return std::exp(x); }, -1e-4f, 1e-4f},
      {"log", stable::log, [](double x) { return std::log(x); }, 1e-6f, 1e6f},
      {"log near one", stable::log, [](double x) { return std::log(x); }, 0.99f, 1.01f},
  };
  // The seed is fixed, so a failure repeats on the next run. One generator serves the rows in
  // turn, so adding or moving a row changes the samples drawn for the rows after it.
  std::mt19937 gen(7);
  for (const OneArg& c : cases) {
    std::uniform_real_distribution<float> pick(c.lo, c.hi);
    // The worst sample is kept instead of checking inside the loop, so a bad function gives one
    // failure that names its worst input.
    int64_t worst = 0;
    float worstAt = 0;
    for (int i = 0; i < 20000; ++i) {
      const float x = pick(gen);
      // Widening x to double is exact, so both functions see the same argument, and the reference
      // is rounded to float once, at the end.
      const int64_t d = ulps(c.ours(x), static_cast<float>(c.exact(x)));
      if (d > worst) worst = d, worstAt = x;
    }
    EXPECT_LE(worst, 1) << c.name << " at " << worstAt;
  }
}

TEST(StableMath, Atan2AndPowAreWithinOneUnitInTheLastPlace) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> coord(-500, 500);
  for (int i = 0; i < 20000; ++i) {
    // The declarators are evaluated in order, so y takes the first draw and x the second. Both can
    // have either sign, which covers the four quadrants.
    const float y = coord(gen), x = coord(gen);
    ASSERT_LE(ulps(stable::atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))), 1)
        << "atan2(" << y << ", " << x << ")";
  }
  // A positive base keeps pow defined for the fractional powers drawn here.
  std::uniform_real_distribution<float> base(1e-3f, 50), power(-20, 20);
  for (int i = 0; i < 20000; ++i) {
    const float x = base(gen), y = power(gen);
    const double want = std::pow(double{x}, double{y});
    // Results too large for a float are skipped: 0.001 to the power -20 is 1e60. Written as a
    // negated less-than, the test would skip a NaN as well. Tiny results stay in, so 0.001 to the
    // power 20, or 1e-60, has to come out within one unit of zero.
    if (!(std::fabs(want) < std::numeric_limits<float>::max())) continue;
    ASSERT_LE(ulps(stable::pow(x, y), static_cast<float>(want)), 1)
        << "pow(" << x << ", " << y << ")";
  }
  // Whole powers of negative numbers keep their sign, and exact powers come out exact.
  EXPECT_EQ(stable::pow(-2, 3), -8.f);
  EXPECT_EQ(stable::pow(-2, 4), 16.f);
  EXPECT_EQ(stable::pow(2, 10), 1024.f);
  // 0.01 has no exact binary form, so this asks for the float nearest to it, which is stricter
  // than the one unit allowed above.
  EXPECT_EQ(stable::pow(10, -2), 0.01f);
}

// What the C standard asks at the edges: NaN in, NaN out; signed zeros kept; infinities.
struct Edge {
  const char* what;
  // Filled in while the table is built, so the calls under test have run before the first check.
  float got;
  float want;
};

TEST(StableMath, EdgesFollowTheCStandard) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Dividing by 2 or 4 changes only the exponent, so half and pi / 4 are as well rounded as pi
  // itself.
  const float pi = 3.14159265358979f, half = pi / 2;
  const Edge edges[] = {
      {"sin(-0)", stable::sin(-0.f), -0.f},
      {"sin(inf)", stable::sin(inf), nan},
      {"sin(nan)", stable::sin(nan), nan},
      {"cos(0)", stable::cos(0.f), 1.f},
      {"cos(-inf)", stable::cos(-inf), nan},
      {"asin(-0)", stable::asin(-0.f), -0.f},
      {"asin(1)", stable::asin(1.f), half},
      {"asin(-1)", stable::asin(-1.f), -half},
      {"asin(1.5)", stable::asin(1.5f), nan},
      {"acos(1)", stable::acos(1.f), 0.f},
      {"acos(-1)", stable::acos(-1.f), pi},
      {"acos(0)", stable::acos(0.f), half},
      {"acos(-2)", stable::acos(-2.f), nan},
      {"atan(-0)", stable::atan(-0.f), -0.f},
      {"atan(inf)", stable::atan(inf), half},
      {"atan(-inf)", stable::atan(-inf), -half},
      {"atan2(0, 0)", stable::atan2(0.f, 0.f), 0.f},
      {"atan2(-0, 0)", stable::atan2(-0.f, 0.f), -0.f},
      {"atan2(0, -0)", stable::atan2(0.f, -0.f), pi},
      {"atan2(-0, -1)", stable::atan2(-0.f, -1.f), -pi},
      {"atan2(1, 0)", stable::atan2(1.f, 0.f), half},
      {"atan2(-1, -0)", stable::atan2(-1.f, -0.f), -half},
      {"atan2(1, inf)", stable::atan2(1.f, inf), 0.f},
      {"atan2(-1, -inf)", stable::atan2(-1.f, -inf), -pi},
      {"atan2(inf, inf)", stable::atan2(inf, inf), pi / 4},
      {"atan2(-inf, -inf)", stable::atan2(-inf, -inf), -3 * pi / 4},
      {"atan2(inf, 5)", stable::atan2(inf, 5.f), half},
      {"atan2(nan, 1)", stable::atan2(nan, 1.f), nan},
      {"exp(0)", stable::exp(0.f), 1.f},
      {"exp(-inf)", stable::exp(-inf), 0.f},
      {"exp(inf)", stable::exp(inf), inf},
      {"exp(100)", stable::exp(100.f), inf},
      {"exp(-200)", stable::exp(-200.f), 0.f},
      {"log(1)", stable::log(1.f), 0.f},
      {"log(0)", stable::log(0.f), -inf},
      {"log(-0)", stable::log(-0.f), -inf},
      {"log(-1)", stable::log(-1.f), nan},
      {"log(inf)", stable::log(inf), inf},
      {"pow(nan, 0)", stable::pow(nan, 0.f), 1.f},
      {"pow(1, nan)", stable::pow(1.f, nan), 1.f},
      {"pow(2, nan)", stable::pow(2.f, nan), nan},
      {"pow(-0, 3)", stable::pow(-0.f, 3.f), -0.f},
      {"pow(-0, 2)", stable::pow(-0.f, 2.f), 0.f},
      {"pow(-0, -3)", stable::pow(-0.f, -3.f), -inf},
      {"pow(0, -2)", stable::pow(0.f, -2.f), inf},
      {"pow(-0, 0.5)", stable::pow(-0.f, 0.5f), 0.f},
      {"pow(-1, inf)", stable::pow(-1.f, inf), 1.f},
      {"pow(0.5, inf)", stable::pow(0.5f, inf), 0.f},
      {"pow(0.5, -inf)", stable::pow(0.5f, -inf), inf},
      {"pow(2, -inf)", stable::pow(2.f, -inf), 0.f},
      {"pow(-inf, 3)", stable::pow(-inf, 3.f), -inf},
      {"pow(-inf, -3)", stable::pow(-inf, -3.f), -0.f},
      {"pow(-inf, 2)", stable::pow(-inf, 2.f), inf},
      {"pow(inf, -1)", stable::pow(inf, -1.f), 0.f},
      {"pow(-2, 0.5)", stable::pow(-2.f, 0.5f), nan},
      {"pow(10, 40)", stable::pow(10.f, 40.f), inf},
      {"pow(10, -50)", stable::pow(10.f, -50.f), 0.f},
  };
  for (const Edge& e : edges) {
    // NaN compares unequal even to itself, so it needs its own test. Its sign is left unchecked.
    if (std::isnan(e.want)) {
      EXPECT_TRUE(std::isnan(e.got)) << e.what << " gave " << e.got;
      continue;
    }
    EXPECT_EQ(e.got, e.want) << e.what;
    // -0.f == 0.f holds, so the comparison above would accept the wrong zero.
    EXPECT_EQ(std::signbit(e.got), std::signbit(e.want)) << e.what << ": the sign of zero";
  }
  float s = 0, c = 0;
  stable::sincos(half, s, c);
  EXPECT_EQ(s, stable::sin(half));
  EXPECT_EQ(c, stable::cos(half));
}

// sincos works both from one reduction: it must give sin's and cos's bits exactly, sign of
// zero and NaN included, or a turn would come out differently by the way it was asked for.
TEST(StableMath, SincosGivesTheBitsOfSinAndCos) {
  const float inf = std::numeric_limits<float>::infinity();
  // Besides the special values, these are arguments so small that their squares underflow to zero,
  // multiples of a quarter of pi where a reduction changes octant, and magnitudes up to near the
  // top of the float range.
  std::vector<float> xs = {
      0.f,         -0.f,    inf,        -inf,       std::numeric_limits<float>::quiet_NaN(),
      1e-30f,      -1e-30f, 0.7853982f, 1.5707964f, 3.1415927f,
      -2.3561945f, 1e6f,    -4e8f,      3e38f};
  std::mt19937 gen(13);
  std::uniform_real_distribution<float> angle(-400, 400);
  for (int i = 0; i < 20000; ++i) xs.push_back(angle(gen));
  // Comparing integers tells -0.f from 0.f, which comparing floats would not.
  auto bits = [](float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  for (float x : xs) {
    // Starting at 1 exposes an s left unwritten when x is 0, where the sine is 0.
    float s = 1, c = 1;
    stable::sincos(x, s, c);
    const float ws = stable::sin(x), wc = stable::cos(x);
    // Two NaNs may differ in their bits, so here it is enough that both outputs are NaN.
    if (std::isnan(ws)) {
      EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
      continue;
    }
    ASSERT_EQ(bits(s), bits(ws)) << "sin of " << x;
    ASSERT_EQ(bits(c), bits(wc)) << "cos of " << x;
  }
}

}  // namespace
}  // namespace rw::test
