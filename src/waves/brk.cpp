#include "waves/brk.hpp"

#include <cmath>

#include "waves/disp.hpp"
#include "waves/float_math.hpp"

namespace shoalix {

BreakPoint break_point(float k, float H, float T, float theta, float n, float phi, float gamma) {
  constexpr float kGrav = 9.806f;
  constexpr float kPi = 3.1415927f;

  const float alpha = theta - phi;  // angle to the contour normal
  const float wavelength = 2.0f * kPi / k;
  const float c = wavelength / T;  // phase speed at the reference depth

  // Dimensionless parameter of the energy-flux balance between the reference
  // depth and breaking (shallow-water group speed at breaking).
  const float ratio = c / std::sqrt(kGrav * H);
  const float ratio2 = ratio * ratio;
  const float f = ratio2 * ratio2;
  const float q = f * gamma * gamma / n;

  float cosa = std::cos(alpha);
  if (std::fabs(cosa) < 1.0e-7f) cosa = 0.0f;

  // Normal-incidence solution u, corrected for obliquity by the polynomial in w.
  const float u = std::pow(std::fabs(cosa) / q, 0.4f);
  const float sina = std::sin(alpha);
  const float w = u * (sina * sina);
  const float w2 = w * w;
  const float w3 = w2 * w;
  const float w4 = w2 * w2;
  const float big_w = u * (1.0f + 0.1649f * w + 0.5948f * w2 - 1.6787f * w3 + 2.8573f * w4);

  const float db = big_w * c * c / kGrav;  // breaking depth
  const float hb = gamma * db;
  return {db, hb, sina * std::sqrt(big_w)};
}

BreakResult BREAK(float k, float H, float T, float theta, float n, float phi, float gamma) {
  const BreakPoint b = break_point(k, H, T, theta, n, phi, gamma);
  const float thetab = asin_f32(b.SINB) + phi;
  const DispResult d = DISP(T, b.DB);
  return {d.K, b.HB, thetab, d.CG};
}

}  // namespace shoalix
