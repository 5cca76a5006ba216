/*
 * Each kernel hands the whole array to its AVX2 form when kernel_path() reports Avx2, and
 * otherwise loops over the n walls calling DISP, asin_f32, sinh_f32 or atan_f32 one wall at a
 * time. No state is kept between calls.
 */
#include "waves/wave_kernels.hpp"

#include "waves/disp.hpp"
#include "waves/float_math.hpp"
#include "waves/wave_kernels_avx2.hpp"

namespace shoalix {

namespace {

// The path is asked on every kernel call; no choice is cached here.
bool use_avx2() { return kernel_path() == KernelPath::Avx2; }

}  // namespace

void disp_each(const float* T, const float* h, int n, float* cg, float* k) {
  if (use_avx2()) return avx2::disp_each(T, h, n, cg, k);
  for (int i = 0; i < n; ++i) {
    const DispResult r = DISP(T[i], h[i]);
    cg[i] = r.CG;
    k[i] = r.K;
  }
}

void disp_breaking(float T, const float* hb, float gamma, int n, float* cg, float* k) {
  if (use_avx2()) return avx2::disp_breaking(T, hb, gamma, n, cg, k);
  for (int i = 0; i < n; ++i) {
    // The breaking depth, e.g. hb 0.78 m with gamma 0.78 gives db 1 m.
    const float db = hb[i] / gamma;
    // A zero, negative or NaN depth fails this test, so DISP is never called on it.
    if (db > 0.0f) {
      const DispResult r = DISP(T, db);
      cg[i] = r.CG;
      k[i] = r.K;
    } else {
      cg[i] = 0.0f;
      k[i] = 0.0f;
    }
  }
}

void asin_plus(const float* s, const float* phi, int n, float* out) {
  if (use_avx2()) return avx2::asin_plus(s, phi, n, out);
  for (int i = 0; i < n; ++i) out[i] = asin_f32(s[i]) + phi[i];
}

void sinh_each(const float* x, int n, float* out) {
  if (use_avx2()) return avx2::sinh_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = sinh_f32(x[i]);
}

void asin_each(const float* x, int n, float* out) {
  if (use_avx2()) return avx2::asin_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = asin_f32(x[i]);
}

}  // namespace shoalix

// The arctangents.
#include <cmath>

namespace shoalix {

void atan_each(const float* x, int n, float* out) {
  if (use_avx2()) return avx2::atan_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = atan_f32(x[i]);
}

void atan_to_float_each(const double* t, int n, float* out) {
  if (use_avx2()) return avx2::atan_to_float_each(t, n, out);
  // The arctangent is taken in double and rounded once to float.
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(std::atan(t[i]));
}

}  // namespace shoalix
