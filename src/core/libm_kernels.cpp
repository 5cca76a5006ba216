#include "core/libm_kernels.hpp"

#include <cmath>
#include <cstring>

#include "core/kernel_path.hpp"
#include "core/libm_kernels_fma.hpp"

namespace shoalix {

namespace {

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arguments at which the library's fused-multiply-add build and its build
// without fused operations give different floats, with others spread over
// the ranges the vector forms take. A library that gives other bits at any
// of them (another build or version) leaves every element to the library.
constexpr float kSinCosProbe[] = {0.1f, -0.7f, 0.78f, 1.3f, -2.9f, 4.1f, 7.5f, -33.0f, 119.0f};
constexpr float kPowProbe[] = {1.0e-20f, 0.013f, 0.7f, 0.99f, 1.0f, 1.7f, 3.3f, 250.0f, 1.0e20f};
constexpr float kPowExponents[] = {0.4f, 1.5f, 0.667f};

bool library_agrees() {
  constexpr int n = static_cast<int>(sizeof kSinCosProbe / sizeof kSinCosProbe[0]);
  float s[n], c[n];
  fma::sin_each(kSinCosProbe, n, s);
  fma::cos_each(kSinCosProbe, n, c);
  for (int i = 0; i < n; ++i)
    if (!same_bits(s[i], std::sin(kSinCosProbe[i])) || !same_bits(c[i], std::cos(kSinCosProbe[i])))
      return false;
  constexpr int np = static_cast<int>(sizeof kPowProbe / sizeof kPowProbe[0]);
  for (float y : kPowExponents) {
    float p[np];
    fma::pow_each(kPowProbe, y, np, p);
    for (int i = 0; i < np; ++i)
      if (!same_bits(p[i], std::pow(kPowProbe[i], y))) return false;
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

void pow_each(const float* x, float y, int n, float* out) {
  if (use_vector() && std::isnormal(y)) return fma::pow_each(x, y, n, out);
  for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], y);
}

}  // namespace shoalix
