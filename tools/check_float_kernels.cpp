// Exhaustive check of the float kernels against the C library in use: every
// one of the 2^32 float bit patterns through sinh, asin and atan
// (wave_kernels.hpp) and through sin, cos, both at once, exp and the powers
// 0.4, 1.5 and 0.667 (libm_kernels.hpp) on each kernel path this processor
// can run, compared bit for bit with std::sinh, std::asin, std::atan,
// std::sin, std::cos, std::exp, std::pow and the sine and cosine of
// sincosf, which the compiler calls where a routine takes both (any NaN
// matches any NaN), and through
// the double arctangent rounded to float, widened to double. Run it once on
// a new C library or compiler; the model's results depend on it.
//
//   build/release/check_float_kernels          (all 2^32 inputs)
//   build/release/check_float_kernels used     (only |x| <= 22 for sinh,
//                                               |x| <= 1 for asin, |x| <= 128
//                                               for sin and cos, |x| <= 2^25
//                                               for atan)
//
// Prints the count of differing inputs per function and path and the first
// few; exit status 1 when any input differs.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/libm_kernels.hpp"
#include "waves/wave_kernels.hpp"

namespace {

using shoalix::KernelPath;

bool same_bits(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Checks the inputs of magnitude bit patterns 0..top, both signs; the
// kernel takes them as values of type In (float, or widened to double).
template <class In = float, class Kernel, class Library>
std::uint64_t check(const char* what, const char* path, std::uint32_t top, Kernel kernel,
                    Library library) {
  constexpr std::uint32_t kChunk = 1u << 16;
  std::vector<float> x(kChunk), out(kChunk);
  std::vector<In> in(kChunk);
  std::uint64_t bad = 0, done = 0;
  for (std::uint32_t sign = 0; sign <= 1; ++sign) {
    for (std::uint64_t first = 0; first <= top; first += kChunk) {
      const std::uint32_t n =
          static_cast<std::uint32_t>(first + kChunk - 1 <= top ? kChunk : top - first + 1);
      for (std::uint32_t j = 0; j < n; ++j)
        x[j] = std::bit_cast<float>(static_cast<std::uint32_t>(first + j) | (sign << 31));
      for (std::uint32_t j = 0; j < n; ++j) in[j] = x[j];
      kernel(in.data(), static_cast<int>(n), out.data());
      for (std::uint32_t j = 0; j < n; ++j) {
        const float ref = library(x[j]);
        if (same_bits(out[j], ref)) continue;
        if (++bad <= 5)
          std::printf("  %s %s: x = %a (0x%08x) gives %a, the library %a\n", what, path,
                      static_cast<double>(x[j]), std::bit_cast<std::uint32_t>(x[j]),
                      static_cast<double>(out[j]), static_cast<double>(ref));
      }
      done += n;
    }
  }
  std::printf("%s, %s path: %llu inputs, %llu differ\n", what, path,
              static_cast<unsigned long long>(done), static_cast<unsigned long long>(bad));
  std::fflush(stdout);
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  const bool used_only = argc > 1 && std::strcmp(argv[1], "used") == 0;
  const std::uint32_t all = 0x7fffffffu;
  std::uint64_t bad = 0;
  for (KernelPath p : {KernelPath::Scalar, KernelPath::Avx2}) {
    const char* path = p == KernelPath::Avx2 ? "AVX2" : "scalar";
    if (!shoalix::set_kernel_path(p)) {
      std::printf("%s path: not available on this processor\n", path);
      continue;
    }
    bad += check("sinh", path, used_only ? 0x41b00000u : all, shoalix::sinh_each,
                 [](float x) { return std::sinh(x); });
    bad += check("asin", path, used_only ? 0x3f800000u : all, shoalix::asin_each,
                 [](float x) { return std::asin(x); });
    const std::uint32_t angles = used_only ? 0x43000000u : all;
    bad += check("sin", path, angles, shoalix::sin_each, [](float x) { return std::sin(x); });
    bad += check("cos", path, angles, shoalix::cos_each, [](float x) { return std::cos(x); });
    bad += check("sin of sincosf", path, angles, shoalix::sin_each, [](float x) {
      float s, c;
      ::sincosf(x, &s, &c);
      return s;
    });
    bad += check("cos of sincosf", path, angles, shoalix::cos_each, [](float x) {
      float s, c;
      ::sincosf(x, &s, &c);
      return c;
    });
    bad += check("sin of sincos_each", path, angles,
                 [](const float* x, int n, float* out) {
                   std::vector<float> c(static_cast<std::size_t>(n));
                   shoalix::sincos_each(x, n, out, c.data());
                 },
                 [](float x) { return std::sin(x); });
    bad += check("cos of sincos_each", path, angles,
                 [](const float* x, int n, float* out) {
                   std::vector<float> s(static_cast<std::size_t>(n));
                   shoalix::sincos_each(x, n, s.data(), out);
                 },
                 [](float x) { return std::cos(x); });
    bad += check("exp", path, all, shoalix::exp_each, [](float x) { return std::exp(x); });
    for (float y : {0.4f, 1.5f, 0.667f}) {
      char what[32];
      std::snprintf(what, sizeof what, "pow(x, %g)", static_cast<double>(y));
      bad += check(
          what, path, all,
          [y](const float* x, int n, float* out) { shoalix::pow_each(x, y, n, out); },
          [y](float x) { return std::pow(x, y); });
    }
  }
  // The arctangents: atan_f32, and on the AVX2 path (the scalar path calls
  // the library) the double arctangent rounded to float on every float
  // widened to double; the tests sample the rest of the doubles.
  for (KernelPath p : {KernelPath::Scalar, KernelPath::Avx2}) {
    const char* path = p == KernelPath::Avx2 ? "AVX2" : "scalar";
    if (!shoalix::set_kernel_path(p)) continue;
    bad += check("atan", path, used_only ? 0x4c000000u : all, shoalix::atan_each,
                 [](float x) { return std::atan(x); });
    if (p == KernelPath::Avx2)
      bad += check<double>("atan of double to float", path, used_only ? 0x4c000000u : all,
                           shoalix::atan_to_float_each, [](float x) {
                             return static_cast<float>(std::atan(static_cast<double>(x)));
                           });
  }
  return bad == 0 ? 0 : 1;
}
