#include "platform/core/StableMath.h"

#include <cmath>
#include <limits>

// Everything is worked in double from the float argument and rounded to float once. The
// only library calls are the exact ones (floor, fabs, frexp, ldexp, fmod, signbit) and the
// square root, which IEEE 754 rounds correctly everywhere.

namespace rw::stable {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts: the first 25 bits, whose product with a whole number below 2^28 is
// exact, and the rest; 78 bits of pi/2 between them, enough for a float's reduction.
constexpr double kHalfPiHi = 1.57079631090164184570e+00;
constexpr double kHalfPiLo = 1.58932547735281966916e-08;
// 2^28 times pi/2: past it the whole multiples of pi/2 no longer fit the exact product.
constexpr double kReductionLimit = 268435456.0 * kHalfPi;
// ln 2 in two parts, the first with its low 21 bits clear.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 0.70710678118654752440;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Taylor series on [-pi/4, pi/4]; the first term left out is below 3e-14 of the result.
double sinSeries(double r) {
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6 +
                  z * (1.0 / 120 +
                       z * (-1.0 / 5040 +
                            z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800))))));
}

double cosSeries(double r) {
  const double z = r * r;
  return 1 + z * (-0.5 + z * (1.0 / 24 +
                              z * (-1.0 / 720 +
                                   z * (1.0 / 40320 +
                                        z * (-1.0 / 3628800 +
                                             z * (1.0 / 479001600 + z * (-1.0 / 87178291200)))))));
}

// x less the nearest whole multiple k of pi/2, with k's quarter turn (k mod 4).
double reduce(double x, int& quarter) {
  // Beyond the limit a whole turn is taken off in one go first: the same bits everywhere,
  // though no longer the true angle (no game angle comes near).
  if (!(std::fabs(x) < kReductionLimit)) x = std::fmod(x, 2 * kPi);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quarter = static_cast<int>(static_cast<long long>(k) & 3);
  return (x - k * kHalfPiHi) - k * kHalfPiLo;
}

double sinOfReduced(double r, int quarter) {
  switch (quarter) {
    case 0: return sinSeries(r);
    case 1: return cosSeries(r);
    case 2: return -sinSeries(r);
    default: return -cosSeries(r);
  }
}

// atan(t) for t >= 0: 1/t past 1, then the angle halved twice (atan t = 2 atan(t / (1 +
// sqrt(1 + t^2)))), which leaves at most tan(pi/16), where eleven terms of the series do.
double atanNonNegative(double t) {
  const bool inverted = t > 1;
  if (inverted) t = 1 / t;
  t = t / (1 + std::sqrt(1 + t * t));
  t = t / (1 + std::sqrt(1 + t * t));
  const double z = t * t;
  constexpr double kTerms[] = {1.0,      -1.0 / 3,  1.0 / 5,  -1.0 / 7,  1.0 / 9, -1.0 / 11,
                               1.0 / 13, -1.0 / 15, 1.0 / 17, -1.0 / 19, 1.0 / 21};
  double series = 0;
  for (int i = 10; i >= 0; --i) series = kTerms[i] + z * series;
  const double angle = 4 * t * series;
  return inverted ? kHalfPi - angle : angle;
}

// atan2 of finite y >= 0 and finite x, not both zero.
double atan2Upper(double y, double x) {
  if (x == 0) return kHalfPi;
  const double a = atanNonNegative(y / std::fabs(x));
  return x > 0 ? a : kPi - a;
}

// e^t for |t| <= 1000 (past the float range both ways): 2^k e^r with |r| <= ln2 / 2.
double expOf(double t) {
  const double k = std::floor(t * kInvLn2 + 0.5);
  const double r = (t - k * kLn2Hi) - k * kLn2Lo;
  constexpr double kTerms[] = {1.0,
                               1.0,
                               1.0 / 2,
                               1.0 / 6,
                               1.0 / 24,
                               1.0 / 120,
                               1.0 / 720,
                               1.0 / 5040,
                               1.0 / 40320,
                               1.0 / 362880,
                               1.0 / 3628800,
                               1.0 / 39916800,
                               1.0 / 479001600,
                               1.0 / 6227020800};
  double p = 0;
  for (int i = 13; i >= 0; --i) p = kTerms[i] + r * p;
  return std::ldexp(p, static_cast<int>(k));
}

// ln t for finite t > 0: t = m 2^e with m in [sqrt(1/2), sqrt(2)), and ln m = 2 atanh(s)
// with s = (m - 1) / (m + 1), at most 0.172.
double logOf(double t) {
  int e = 0;
  double m = std::frexp(t, &e);
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1);
  const double z = s * s;
  double series = 0;
  for (int n = 10; n >= 0; --n) series = 1.0 / (2 * n + 1) + z * series;
  return e * kLn2Hi + (e * kLn2Lo + 2 * s * series);
}

bool isOddWhole(float y) { return std::floor(y) == y && std::fmod(y, 2.f) != 0; }

}  // namespace

float sin(float x) {
  if (x == 0) return x;  // keeps the sign of zero
  if (!std::isfinite(x)) return x - x;
  int quarter = 0;
  const double r = reduce(x, quarter);
  return static_cast<float>(sinOfReduced(r, quarter));
}

float cos(float x) {
  if (!std::isfinite(x)) return x - x;
  int quarter = 0;
  const double r = reduce(x, quarter);
  return static_cast<float>(sinOfReduced(r, (quarter + 1) & 3));
}

// The same bits as sin(x) and cos(x), from one reduction.
void sincos(float x, float& s, float& c) {
  if (x == 0) {
    s = x;
    c = 1;
    return;
  }
  if (!std::isfinite(x)) {
    s = c = x - x;
    return;
  }
  int quarter = 0;
  const double r = reduce(x, quarter);
  s = static_cast<float>(sinOfReduced(r, quarter));
  c = static_cast<float>(sinOfReduced(r, (quarter + 1) & 3));
}

float asin(float x) {
  if (std::isnan(x) || x == 0) return x;
  if (!(std::fabs(x) <= 1)) return kNaN;
  const double d = x;
  const double a = atan2Upper(std::fabs(d), std::sqrt((1 - d) * (1 + d)));
  return static_cast<float>(d < 0 ? -a : a);
}

float acos(float x) {
  if (std::isnan(x)) return x;
  if (!(std::fabs(x) <= 1)) return kNaN;
  const double d = x;
  return static_cast<float>(atan2Upper(std::sqrt((1 - d) * (1 + d)), d));
}

float atan(float x) {
  if (std::isnan(x) || x == 0) return x;
  const double a = std::isinf(x) ? kHalfPi : atanNonNegative(std::fabs(static_cast<double>(x)));
  return static_cast<float>(x < 0 ? -a : a);
}

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double a;
  if (y == 0) {
    a = std::signbit(x) ? kPi : 0;
  } else if (std::isinf(x)) {
    if (std::isinf(y))
      a = x > 0 ? kPi / 4 : 3 * kPi / 4;
    else
      a = x > 0 ? 0 : kPi;
  } else if (std::isinf(y)) {
    a = kHalfPi;
  } else {
    a = atan2Upper(std::fabs(static_cast<double>(y)), x);
  }
  return static_cast<float>(std::signbit(y) ? -a : a);
}

float exp(float x) {
  if (std::isnan(x)) return x;
  if (x > 89.f) return kInf;
  if (x < -104.f) return 0.f;
  return static_cast<float>(expOf(x));
}

float log(float x) {
  if (std::isnan(x)) return x;
  if (x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  return static_cast<float>(logOf(x));
}

float pow(float x, float y) {
  if (y == 0 || x == 1) return 1.f;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (std::isinf(y)) {
    const float ax = std::fabs(x);
    if (ax == 1) return 1.f;
    return (ax < 1) == (y < 0) ? kInf : 0.f;
  }
  const bool odd = isOddWhole(y);
  if (x == 0) {
    if (y < 0) return odd ? std::copysign(kInf, x) : kInf;
    return odd ? x : 0.f;
  }
  if (std::isinf(x)) {
    if (x > 0) return y < 0 ? 0.f : kInf;
    if (y < 0) return odd ? -0.f : 0.f;
    return odd ? -kInf : kInf;
  }
  if (x < 0 && std::floor(y) != y) return kNaN;
  const double t = static_cast<double>(y) * logOf(std::fabs(static_cast<double>(x)));
  double r = t > 1000 ? std::numeric_limits<double>::infinity() : t < -1000 ? 0.0 : expOf(t);
  if (x < 0 && odd) r = -r;
  return static_cast<float>(r);
}

}  // namespace rw::stable
