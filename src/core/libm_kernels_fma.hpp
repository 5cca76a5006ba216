// The vector forms of core/libm_kernels.hpp, compiled for AVX2 with fused
// multiply-add in a unit of their own. Call them only when the processor
// has both (libm_kernels.cpp decides). Declarations only.
#pragma once

namespace shoalix::fma {

void sin_each(const float* x, int n, float* out);
void cos_each(const float* x, int n, float* out);
void sincos_each(const float* x, int n, float* sin_out, float* cos_out);
void exp_each(const float* x, int n, float* out);
// y must be a normal, finite, non-zero float.
void pow_each(const float* x, float y, int n, float* out);

}  // namespace shoalix::fma
