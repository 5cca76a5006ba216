#include "core/libm_kernels.hpp"

#include <cmath>
#include <cstring>

#include "core/kernel_path.hpp"
#include "core/libm_kernels_fma.hpp"

namespace shoalix {

namespace {

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arguments spread over the ranges the vector forms take, among them
// arguments at which this library's result is not the correctly rounded
// one: another build or version of the library (one without fused
// multiply-add, or a correctly rounding one) gives other bits at some of
// them, and then every element is left to the library. The check tool
// tools/check_float_kernels.cpp compares all 2^32 arguments.
constexpr float kSinCosProbe[] = {0x1.a4ac2p-5f,  0x1.b3576p-4f,  0x1.5671cep-6f, 0x1.d07002p-2f,
                                  0x1.faa81ep-1f, 0x1.025a78p+2f, 0x1.ad99ccp+3f, -0.7f,
                                  1.3f,           -2.9f,          7.5f,           -33.0f,
                                  119.0f};
struct PowProbe {
  float x, y;
};
constexpr float kExpProbe[] = {0x1.f24398p-5f, -0x1.f8f5b4p-5f, -0x1.17651cp-4f, 0x1.a05a7p-4f,
                               -3.7f,          12.5f,          -60.0f};
constexpr PowProbe kPowProbe[] = {{0x1.a6409ap-21f, 0.4f}, {0x1.0b98ap-9f, 0.4f},
                                  {0x1.9d4456p-9f, 0.4f},  {0x1.ff2bc4p-9f, 1.5f},
                                  {0x1.780ce2p+4f, 1.5f},  {0x1.3a033ap-2f, 0.667f},
                                  {0x1.b3d578p+7f, 0.667f}, {0.7f, 1.5f},
                                  {1.0f, 0.4f},            {1.0e20f, 1.5f}};

bool library_agrees() {
  for (float x : kSinCosProbe) {
    float s, c, both_s, both_c;
    fma::sin_each(&x, 1, &s);
    fma::cos_each(&x, 1, &c);
    fma::sincos_each(&x, 1, &both_s, &both_c);
    const float ls = std::sin(x), lc = std::cos(x);
    if (!same_bits(s, ls) || !same_bits(c, lc) || !same_bits(both_s, ls) || !same_bits(both_c, lc))
      return false;
  }
  for (float x : kExpProbe) {
    float e;
    fma::exp_each(&x, 1, &e);
    if (!same_bits(e, std::exp(x))) return false;
  }
  for (const PowProbe& p : kPowProbe) {
    float v;
    fma::pow_each(&p.x, p.y, 1, &v);
    if (!same_bits(v, std::pow(p.x, p.y))) return false;
  }
  return true;
}

// Whether the vector forms may be used at all, decided once.
bool vector_forms_usable() {
  static const bool usable = processor_has_avx2_fma() && library_agrees();
  return usable;
}

bool use_vector() { return kernel_path() == KernelPath::Avx2 && vector_forms_usable(); }

}  // namespace

bool libm_kernels_vectorised() { return use_vector(); }

void sin_each(const float* x, int n, float* out) {
  if (use_vector()) return fma::sin_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = std::sin(x[i]);
}

void cos_each(const float* x, int n, float* out) {
  if (use_vector()) return fma::cos_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = std::cos(x[i]);
}

void sincos_each(const float* x, int n, float* sin_out, float* cos_out) {
  if (use_vector()) return fma::sincos_each(x, n, sin_out, cos_out);
  for (int i = 0; i < n; ++i) {
    sin_out[i] = std::sin(x[i]);
    cos_out[i] = std::cos(x[i]);
  }
}

void exp_each(const float* x, int n, float* out) {
  if (use_vector()) return fma::exp_each(x, n, out);
  for (int i = 0; i < n; ++i) out[i] = std::exp(x[i]);
}

void pow_each(const float* x, float y, int n, float* out) {
  if (use_vector() && std::isnormal(y)) return fma::pow_each(x, y, n, out);
  for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], y);
}

}  // namespace shoalix
