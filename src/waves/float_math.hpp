// Single-precision hyperbolic sine and arcsine made of a fixed sequence of
// float operations.
//
// These are the classic fdlibm algorithms as the GNU C library (2.36 and the
// releases around it) ships them for sinhf and asinf: the same constants, the
// same operations in the same order, no fused multiply-add. Written out here
// so that the vector kernels (wave_kernels) can run the very same operations
// lane by lane and every path of the model gives the same bits, whatever the
// processor. On a C library with those algorithms the values are those of
// std::sinh and std::asin on float; tools/check_float_kernels compares all
// inputs with the library in use.
#pragma once

namespace shoalix {

// sinh(x). For |x| >= 22 it uses the library's expf, as the library's sinhf does.
float sinh_f32(float x);

// asin(x); NaN outside [-1, 1].
float asin_f32(float x);

}  // namespace shoalix

// Single-precision arctangent, the fdlibm algorithm of the C library's atanf
// (glibc 2.36 on x86_64: plain SSE, no fused multiply-add, no variant chosen
// by processor) restated operation by operation: the same bits as
// std::atan on float there; tools/check_float_kernels compares all inputs.
namespace shoalix {

// atan(x), radians in [-pi/2, pi/2]; NaN for NaN.
float atan_f32(float x);

}  // namespace shoalix
