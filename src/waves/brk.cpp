#include "waves/brk.hpp"

#include <cmath>

#include "core/libm_kernels.hpp"
#include "waves/disp.hpp"
#include "waves/float_math.hpp"

namespace shoalix {

namespace {

constexpr float kGrav = 9.806f;
constexpr float kPi = 3.1415927f;

// The phase speed c at the reference depth and the dimensionless parameter
// q of the energy-flux balance between the reference depth and breaking
// (shallow-water group speed at breaking).
struct Flux {
  float c, q;
};
inline Flux energy_flux(float k, float H, float T, float n, float gamma) {
  const float wavelength = 2.0f * kPi / k;
  const float c = wavelength / T;
  const float ratio = c / std::sqrt(kGrav * H);
  const float ratio2 = ratio * ratio;
  const float f = ratio2 * ratio2;
  return {c, f * gamma * gamma / n};
}

// The argument of the normal-incidence solution u = (|cos alpha| / q)^0.4;
// a cosine below 1e-7 counts as zero.
inline float normal_incidence_argument(float cosa, float q) {
  if (std::fabs(cosa) < 1.0e-7f) cosa = 0.0f;
  return std::fabs(cosa) / q;
}

// The normal-incidence solution u corrected for obliquity by the
// polynomial in w = u sin^2 alpha: breaking depth, height and the sine of
// the breaking angle.
inline BreakPoint oblique_breaking(float u, float sina, float c, float gamma) {
  const float w = u * (sina * sina);
  const float w2 = w * w;
  const float w3 = w2 * w;
  const float w4 = w2 * w2;
  const float big_w = u * (1.0f + 0.1649f * w + 0.5948f * w2 - 1.6787f * w3 + 2.8573f * w4);

  const float db = big_w * c * c / kGrav;  // breaking depth
  const float hb = gamma * db;
  return {db, hb, sina * std::sqrt(big_w)};
}

}  // namespace

BreakPoint break_point(float k, float H, float T, float theta, float n, float phi, float gamma) {
  const float alpha = theta - phi;  // angle to the contour normal
  const Flux f = energy_flux(k, H, T, n, gamma);
  const float u = std::pow(normal_incidence_argument(std::cos(alpha), f.q), 0.4f);
  return oblique_breaking(u, std::sin(alpha), f.c, gamma);
}

void break_points(const BreakInputs& in, float gamma, int count, BreakWork work, float* db,
                  float* hb, float* sinb) {
  for (int i = 0; i < count; ++i) {
    work.alpha[i] = in.theta[i] - in.phi[i];
    const Flux f = energy_flux(in.k[i], in.H[i], in.T[i], in.n[i], gamma);
    work.c[i] = f.c;
    work.q[i] = f.q;
  }
  // On the way hb holds the sine, db the cosine and then u, sinb the
  // argument of u.
  sincos_each(work.alpha, count, hb, db);
  for (int i = 0; i < count; ++i) sinb[i] = normal_incidence_argument(db[i], work.q[i]);
  pow_each(sinb, 0.4f, count, db);
  for (int i = 0; i < count; ++i) {
    const BreakPoint b = oblique_breaking(db[i], hb[i], work.c[i], gamma);
    db[i] = b.DB;
    hb[i] = b.HB;
    sinb[i] = b.SINB;
  }
}

BreakResult BREAK(float k, float H, float T, float theta, float n, float phi, float gamma) {
  const BreakPoint b = break_point(k, H, T, theta, n, phi, gamma);
  const float thetab = asin_f32(b.SINB) + phi;
  const DispResult d = DISP(T, b.DB);
  return {d.K, b.HB, thetab, d.CG};
}

}  // namespace shoalix
