#include "waves/sparam.hpp"

#include <cmath>

namespace shoalix {

SparamResult SPARAM(float h, float OMEGA) {
  constexpr float kGrav = 9.806f;
  constexpr float kPi = 3.1415927f;
  constexpr float kSmax0 = 10.0f;  // offshore spreading parameter

  const float l0 = (kGrav / OMEGA) * kPi * 2.0f / OMEGA;  // deep-water wavelength
  const float r = h / l0;

  // Power-law fit s = a r^b; the two depth ranges do not join exactly at 0.2.
  float a;
  float b;
  if (r > 0.2f) {
    a = 0.997f * std::pow(kSmax0, 0.984f);
    b = -0.512f * std::pow(kSmax0, -0.275f);
  } else {
    a = -0.067f + 0.299f * kSmax0;
    b = -1.1f + 0.0073f * kSmax0;
  }

  float smax = a * std::pow(r, b);
  if (smax >= 100.0f) smax = 100.0f;
  if (smax <= 10.0f) smax = 10.0f;
  const float smaxw = -1.03e-4f * (smax * smax) + 0.27f * smax + 5.31f;
  return {smax, smaxw};
}

}  // namespace shoalix
