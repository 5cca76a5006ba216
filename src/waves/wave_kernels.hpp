// Wave kernels over many walls at once.
//
// Each kernel runs eight walls at a time on the processor's AVX2 unit when
// it has one, and one wall at a time otherwise. Both paths perform the same
// float operations in the same order (no fused multiply-add), so they give
// the same bits as DISP, sinh_f32 and asin_f32 wall by wall. The kernels keep
// no state: the arrays they read and write belong to the caller.
#pragma once

#include "core/kernel_path.hpp"

namespace shoalix {

// DISP(T[i], h[i]) for i = 0..n-1: group velocity cg[i] (m/s) and wave
// number k[i] (1/m).
void disp_each(const float* T, const float* h, int n, float* cg, float* k);

// The same at the breaking depth d = hb[i] / gamma of one period T where
// d > 0; zero cg[i] and k[i] elsewhere.
void disp_breaking(float T, const float* hb, float gamma, int n, float* cg, float* k);

// out[i] = asin_f32(s[i]) + phi[i]: an angle from the sine of its part
// measured from phi[i] (radians).
void asin_plus(const float* s, const float* phi, int n, float* out);

// sinh_f32 and asin_f32 of x[0..n-1] through the kernels of the path in use.
void sinh_each(const float* x, int n, float* out);
void asin_each(const float* x, int n, float* out);

}  // namespace shoalix

// The arctangents of the orientations of the offshore contour and the
// shoreline, wall by wall.
namespace shoalix {

// out[i] = atan_f32(x[i]) for i = 0..n-1; out may be x.
void atan_each(const float* x, int n, float* out);

// out[i] = float(atan(t[i])), the library's double arctangent rounded to
// float, for i = 0..n-1. On the AVX2 path a double arctangent of the kernel's
// own, accurate to a few units in the last place, is rounded instead, and a
// lane whose value lies close to a rounding midpoint between two floats
// calls the library: the same bits either way (wave_kernels_avx2.cpp gives
// the argument).
void atan_to_float_each(const double* t, int n, float* out);

}  // namespace shoalix
