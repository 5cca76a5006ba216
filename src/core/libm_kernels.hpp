// The C library's float sine, cosine, exponential and power over arrays,
// with the library's own bits.
//
// On processors with AVX2 and fused multiply-add the C library (glibc)
// computes sinf, cosf, expf and powf in double precision with fused
// multiply-adds; the vector forms here repeat those operations, fused where
// the library fuses, four lanes of double at a time, so each element gets
// the bit pattern the library call would give. Elements outside the ranges
// the vector forms handle (large, tiny, non-finite or non-positive
// arguments) are passed to the library. On the scalar path, or where a
// check at first use finds the library giving other bits, every element is
// a library call.
#pragma once

namespace shoalix {

// out[i] = std::sin(x[i]), i = 0..n-1.
void sin_each(const float* x, int n, float* out);
// out[i] = std::cos(x[i]), i = 0..n-1.
void cos_each(const float* x, int n, float* out);
// Both: sin_out[i] = std::sin(x[i]), cos_out[i] = std::cos(x[i]).
void sincos_each(const float* x, int n, float* sin_out, float* cos_out);
// out[i] = std::exp(x[i]), i = 0..n-1.
void exp_each(const float* x, int n, float* out);
// out[i] = std::pow(x[i], y), i = 0..n-1.
void pow_each(const float* x, float y, int n, float* out);

// The vector forms are in use: the AVX2 path is selected, the processor
// has fused multiply-add and the library agreed with them at first use.
bool libm_kernels_vectorised();

}  // namespace shoalix
