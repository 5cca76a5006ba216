// Incipient breaking of a wave over straight, parallel depth contours.
#pragma once

namespace shoalix {

struct BreakResult {
  float KB;      // wave number at breaking (1/m)
  float HB;      // breaking wave height (m)
  float THETAB;  // breaking wave angle (radians, model frame)
  float CGB;     // group velocity at breaking (m/s)
};

// Direct (non-iterative) solution for the breaking point of a wave known at a
// reference depth: wave number k, height H, period T, angle theta, ratio
// n = Cg/C there, contour orientation phi and breaker index gamma = Hb/db.
// g = 9.806. The wave number and group velocity at breaking come from DISP at
// the breaking depth.
BreakResult BREAK(float k, float H, float T, float theta, float n, float phi, float gamma);

// The part of BREAK before its dispersion solve, for kernels that finish
// many walls at once: BREAK gives THETAB = asin_f32(SINB) + phi and KB, CGB
// from DISP(T, DB).
struct BreakPoint {
  float DB;    // breaking depth (m)
  float HB;    // breaking wave height (m)
  float SINB;  // sine of the breaking angle to the contour normal
};
BreakPoint break_point(float k, float H, float T, float theta, float n, float phi, float gamma);

// break_point of `count` walls at once, element by element the same bits:
// db[i], hb[i], sinb[i] from k[i], H[i], T[i], theta[i], n[i], phi[i]. The
// cosine, the power and the sine run through the array kernels of the C
// library's functions (core/libm_kernels.hpp).
struct BreakInputs {
  const float *k, *H, *T, *theta, *n, *phi;
};
// Scratch arrays of at least `count` floats, owned by the caller.
struct BreakWork {
  float *alpha, *c, *q;
};
void break_points(const BreakInputs& in, float gamma, int count, BreakWork work, float* db,
                  float* hb, float* sinb);

}  // namespace shoalix
