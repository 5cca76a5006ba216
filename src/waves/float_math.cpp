#include "waves/float_math.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "waves/atan_constants.hpp"
#include "waves/float_math_constants.hpp"

namespace shoalix {

namespace {

using namespace float_math;

float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }
std::uint32_t to_bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// exp(x) - 1 for 2^-25 <= x < 22 (the part of the range sinh uses): argument
// reduction x = k ln2 + r, a rational approximation on r, and the exponent
// added back as an integer.
float expm1_pos(float x) {
  const std::uint32_t hx = to_bits(x);
  int k = 0;
  float c = 0.0f;
  if (hx > kExpm1HalfLn2) {
    float hi, lo;
    if (hx < kExpm1ThreeHalvesLn2) {
      hi = x - kLn2Hi;
      lo = kLn2Lo;
      k = 1;
    } else {
      k = static_cast<int>(kInvLn2 * x + 0.5f);
      const float t = static_cast<float>(k);
      hi = x - t * kLn2Hi;  // exact
      lo = t * kLn2Lo;
    }
    x = hi - lo;
    c = (hi - x) - lo;
  }
  const float hfx = 0.5f * x;
  const float hxs = x * hfx;
  const float r1 = 1.0f + hxs * (kQ1 + hxs * (kQ2 + hxs * (kQ3 + hxs * (kQ4 + hxs * kQ5))));
  float t = 3.0f - r1 * hfx;
  float e = hxs * ((r1 - t) / (6.0f - x * t));
  if (k == 0) return x - (x * e - hxs);
  e = (x * (e - c) - c);
  e -= hxs;
  if (k == 1) {
    if (x < -0.25f) return -2.0f * (e - (x + 0.5f));
    return 1.0f + 2.0f * (x - e);
  }
  float y;
  if (k < 23) {
    t = from_bits(0x3f800000u - (0x1000000u >> k));  // 1 - 2^-k
    y = t - (e - x);
  } else {
    t = from_bits(static_cast<std::uint32_t>(0x7f - k) << 23);  // 2^-k
    y = x - (e + t);
    y += 1.0f;
  }
  return from_bits(to_bits(y) + (static_cast<std::uint32_t>(k) << 23));
}

}  // namespace

float sinh_f32(float x) {
  const std::uint32_t ix = to_bits(x) & 0x7fffffffu;
  if (ix >= 0x7f800000u) return x + x;  // inf or NaN
  const float h = std::signbit(x) ? -0.5f : 0.5f;
  if (ix < kSinhLarge) {
    if (ix < kSinhTiny) return x;
    const float t = expm1_pos(std::fabs(x));
    if (ix < 0x3f800000u) return h * (2.0f * t - t * t / (t + 1.0f));
    return h * (t + t / (t + 1.0f));
  }
  // Beyond 22 sinh is exp/2, formed by the library's expf.
  if (ix < kSinhExpLimit) return h * std::exp(std::fabs(x));
  if (ix <= kSinhOverflow) {
    const float w = std::exp(0.5f * std::fabs(x));
    const float t = h * w;
    return t * w;
  }
  return x * 1.0e37f;  // overflow
}

float asin_f32(float x) {
  const std::uint32_t hx = to_bits(x);
  const std::uint32_t ix = hx & 0x7fffffffu;
  if (ix == 0x3f800000u) return x * kPio2Hi + x * kPio2Lo;
  if (ix > 0x3f800000u) return (x - x) / (x - x);  // |x| > 1 or NaN
  if (ix < 0x3f000000u) {                          // |x| < 0.5
    if (ix < 0x32000000u) return x;                // |x| < 2^-27
    const float t = x * x;
    const float w = t * (kP0 + t * (kP1 + t * (kP2 + t * (kP3 + t * kP4))));
    return x + x * w;
  }
  // 0.5 <= |x| < 1: asin x = pi/2 - 2 asin(sqrt((1 - |x|) / 2)).
  const float w = 1.0f - std::fabs(x);
  float t = w * 0.5f;
  float p = t * (kP0 + t * (kP1 + t * (kP2 + t * (kP3 + t * kP4))));
  const float s = std::sqrt(t);
  if (ix >= kAsinNearOne) {
    t = kPio2Hi - (2.0f * (s + s * p) - kPio2Lo);
  } else {
    const float wh = from_bits(to_bits(s) & 0xfffff000u);  // s with its low bits cleared
    const float c = (t - wh * wh) / (s + wh);
    const float r = p;
    p = 2.0f * s * r - (kPio2Lo - 2.0f * c);
    const float q = kPio4Hi - 2.0f * wh;
    t = kPio4Hi - (p - q);
  }
  return (hx >> 31) == 0 ? t : -t;
}

// The arctangent; its constants are shared with the vector kernels.
float atan_f32(float x) {
  using namespace atan_constants;
  const std::uint32_t hx = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t ix = hx & 0x7fffffffu;
  const bool negative = (hx >> 31) != 0;
  if (ix >= kAtanHuge) {
    if (ix > 0x7f800000u) return x + x;  // NaN
    return negative ? -kAtanHi[3] - kAtanLo[3] : kAtanHi[3] + kAtanLo[3];
  }
  // Reduction to a small argument about 0, 0.5, 1, 1.5 or infinity (id -1..3).
  int id;
  if (ix < kAtanNoReduce) {
    if (ix < kAtanTiny) return x;
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < kAtanAbout15) {
      if (ix < kAtanAbout1) {
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < kAtanAboutInf) {
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  // The series in odd and even parts.
  const float z = x * x;
  const float w = z * z;
  const float s1 =
      z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
  const float s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return negative ? -r : r;
}

}  // namespace shoalix
