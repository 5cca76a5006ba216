#include "waves/snell.hpp"

#include <cmath>

#include "waves/dispersion_poly.hpp"

namespace shoalix {

SnellResult SNELL(float k1, float H1, float theta1, float Cg1, float phi, float h2, float OMEGA,
                  float AKDEEP) {
  // Wave number at the target depth.
  const float y = AKDEEP * h2;
  const float p = dispersion_p(y);
  const float k2 = std::sqrt(AKDEEP * (y + 1.0f / p) / h2);

  // Snell's law relative to the contour normal.
  const float alpha1 = theta1 - phi;
  float s = k1 * std::sin(alpha1) / k2;
  if (s > 1.0f) s = 1.0f;
  if (s < -1.0f) s = -1.0f;
  const float alpha2 = std::asin(s);
  const float theta2 = alpha2 + phi;

  const float kr = std::sqrt(std::fabs(std::cos(alpha1) / std::cos(alpha2)));

  // Group velocity; 2 k h is capped at 10, so deep water gives
  // n = 0.5 (1 + 10 / sinh 10) rather than exactly 1/2.
  float x = 2.0f * k2 * h2;
  if (x > 10.0f) x = 10.0f;
  const float e = std::exp(x);
  const float sinhx = 0.5f * (e - 1.0f / e);
  const float cg2 = 0.5f * (1.0f + x / sinhx) * OMEGA / k2;

  const float ks = std::sqrt(Cg1 / cg2);
  const float h2_height = H1 * kr * ks;
  return {k2, h2_height, theta2, cg2};
}

}  // namespace shoalix
