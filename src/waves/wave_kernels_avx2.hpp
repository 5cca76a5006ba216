// The AVX2 forms of the wave kernels (wave_kernels.hpp), compiled for AVX2
// without fused multiply-add in a unit of their own. Call them only when
// the processor has AVX2 (wave_kernels.cpp decides). Declarations only.
#pragma once

namespace shoalix::avx2 {

void disp_each(const float* T, const float* h, int n, float* cg, float* k);
void disp_breaking(float T, const float* hb, float gamma, int n, float* cg, float* k);
void asin_plus(const float* s, const float* phi, int n, float* out);
void sinh_each(const float* x, int n, float* out);
void asin_each(const float* x, int n, float* out);

}  // namespace shoalix::avx2

// The arctangents (wave_kernels.hpp), and the kernel's own double
// arctangent before its rounding to float, out[i] ~ atan(t[i]) (for checks
// of its accuracy).
namespace shoalix::avx2 {

void atan_each(const float* x, int n, float* out);
void atan_to_float_each(const double* t, int n, float* out);
void atan_double_each(const double* t, int n, double* out);

}  // namespace shoalix::avx2
