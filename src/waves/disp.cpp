#include "waves/disp.hpp"

#include <cmath>

#include "waves/dispersion_poly.hpp"
#include "waves/float_math.hpp"

namespace shoalix {

DispResult DISP(float T, float h) {
  constexpr float kTwoPi = kDispTwoPi;
  constexpr float kPi = kDispPi;
  constexpr float kGrav = kDispGrav;

  const float omega = kTwoPi / T;
  const float y = omega * omega / kGrav * h;
  const float p = dispersion_p(y);
  const float f = y + 1.0f / p;

  float wavelength;
  if (h < 0.01f || y == 0.0f) {
    // Practically dry: a short nominal wavelength keeps everything finite.
    wavelength = 0.1f;
  } else {
    const float k = std::sqrt(y * f / (h * h));
    wavelength = kTwoPi / k;
  }
  const float k = kTwoPi / wavelength;

  // u = 2 k h; deep water (and zero depth) gives n = 1/2 exactly.
  const float u = 4.0f * kPi * h / wavelength;
  float n;
  if (u >= 15.0f || u == 0.0f) {
    n = 0.5f;
  } else {
    n = 0.5f * (1.0f + u / sinh_f32(u));
  }
  const float cg = n * wavelength / T;
  return {cg, n, k};
}

}  // namespace shoalix
