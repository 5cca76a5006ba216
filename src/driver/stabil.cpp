#include "driver/stabil.hpp"

#include <cmath>

namespace shoalix {

StabilResult STABIL(const Array1<float>& HBTOT, const Array1<float>& ZBTOT,
                    const Array1<float>& CGTOT, const Array1<float>& ABH,
                    const Array1<float>& DCLOS, const Array1<float>& KAP1N,
                    const Array1<float>& KAP2N, float DT, const Array1<float>& DX, int NX) {
  const float t = DT * 3600.0f;  // seconds
  // Time step over the profile height times the squared cell width at cell l.
  auto coef = [&](int l) { return t / ((DCLOS(l) + ABH(l)) * (DX(l) * DX(l))); };

  // Wall with the largest Hb^2 Cg over 1..NX-1; the first of equal maxima wins.
  int l1 = 1;
  float fmax = HBTOT(1) * HBTOT(1) * CGTOT(1);
  for (int i = 2; i <= NX - 1; ++i) {
    const float v = HBTOT(i) * HBTOT(i) * CGTOT(i);
    if (v > fmax) {
      fmax = v;
      l1 = i;
    }
  }
  const float stab1 = 2.0f * KAP1N(l1) * (HBTOT(l1) * HBTOT(l1)) * CGTOT(l1) * coef(l1);

  // Without the height-gradient transport term the second part vanishes.
  if (KAP2N(l1) < 0.001f) return {stab1, 0.0f};

  // Wall with the largest positive (H(i+1) - H(i-1)) sin(theta(i)) over 2..NX.
  int l2 = 1;
  float gmax = 0.0f;
  for (int i = 2; i <= NX; ++i) {
    const float g = (HBTOT(i + 1) - HBTOT(i - 1)) * std::sin(ZBTOT(i));
    if (g > gmax) {
      gmax = g;
      l2 = i;
    }
  }
  const float stab2 = KAP2N(l2) * (HBTOT(l2) * HBTOT(l2)) * CGTOT(l2) * gmax * coef(l2) /
                      (2.0f * DX(l2));
  return {stab1, stab2};
}

}  // namespace shoalix
