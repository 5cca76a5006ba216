#include "driver/stabil.hpp"

#include <algorithm>
#include <cmath>

namespace shoalix {

StabilResult STABIL(const Array1<float>& HBTOT, const Array1<float>& ZBTOT,
                    const Array1<float>& CGTOT, const Array1<float>& ABH,
                    const Array1<float>& DCLOS, const Array1<float>& KAP1N,
                    const Array1<float>& KAP2N, float DT, const Array1<float>& DX, int NX) {
  const float t = DT * 3600.0f;  // seconds
  // Time step over the profile height times the squared cell width of cell l.
  auto coef = [&](int l) { return t / ((DCLOS(l) + ABH(l)) * (DX(l) * DX(l))); };
  // The largest value of term(i, l) over the cells l beside wall i: the
  // shoreline of either cell moves by the transport through the wall.
  auto over_cells = [&](int i, auto term) {
    float v = 0.0f;
    for (int l = std::max(i - 1, 1); l <= std::min(i, NX); ++l) v = std::max(v, term(l));
    return v;
  };

  // The diffusion term of every wall, each with its own K1: the largest
  // along the coast, so that no segment of K1 or of cell widths runs
  // unstable.
  float stab1 = 0.0f;
  for (int i = 1; i <= NX + 1; ++i) {
    stab1 = std::max(stab1, over_cells(i, [&](int l) {
      return 2.0f * KAP1N(i) * (HBTOT(i) * HBTOT(i)) * CGTOT(i) * coef(l);
    }));
  }

  // The height-gradient term of every wall 2..NX where it acts (KAP2N at
  // least 0.001) and its gradient (H(i+1) - H(i-1)) sin(theta(i)) is
  // positive: the largest along the coast.
  float stab2 = 0.0f;
  for (int i = 2; i <= NX; ++i) {
    if (KAP2N(i) < 0.001f) continue;
    const float g = (HBTOT(i + 1) - HBTOT(i - 1)) * std::sin(ZBTOT(i));
    if (!(g > 0.0f)) continue;
    stab2 = std::max(stab2, over_cells(i, [&](int l) {
      return KAP2N(i) * (HBTOT(i) * HBTOT(i)) * CGTOT(i) * g * coef(l) / (2.0f * DX(l));
    }));
  }
  return {stab1, stab2};
}

}  // namespace shoalix
