// Rational approximation of the linear dispersion relation.
//
// For a depth h and y = omega^2 h / g the wave number k satisfies
//   (k h)^2 = y * (y + 1 / P(y))
// with P(y) = 1 + y (d1 + y (d2 + ... + y d9)), evaluated in this nested order
// so that every kernel that uses it (DISP, SNELL and the vector DISP of
// wave_kernels_avx2.cpp, which restates it) gets bit-identical
// values. All arithmetic is single precision.
#pragma once

#include "waves/disp_constants.hpp"

namespace shoalix {

inline float dispersion_p(float y) {
  const float* d = kDispersionCoef;
  return 1.0f +
         y * (d[0] +
              y * (d[1] +
                   y * (d[2] + y * (d[3] + y * (d[4] + y * (d[5] + y * (d[6] + y * (d[7] + y * d[8]))))))));
}

}  // namespace shoalix
