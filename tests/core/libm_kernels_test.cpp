// The array kernels of the C library's sinf, cosf, expf and powf: the library's
// bits over the whole float range on every path, every length of array
// (the part block at the end included) without a write beyond it.
#include "core/libm_kernels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel_paths.hpp"

namespace shoalix {
namespace {

using test::expect_library_bits;
using test::KernelPaths;
using test::name;
using test::same_bits;
using test::samples;

TEST_F(KernelPaths, SineCosineExponentialAndPowerGiveTheLibrarysBits) {
  // Angles (and exponents of e) densely on |x| < 128 (no reduction below
  // pi/4, the fast reduction up to 120, the library's own beyond; for exp
  // the library's own from 80); bases densely on [2^-30, 2^30).
  const std::vector<float> xa = samples(0u, 0x43000000u);
  const std::vector<float> xp = samples(0x30800000u, 0x4e800000u);
  for (KernelPath p : paths()) {
    ASSERT_TRUE(set_kernel_path(p));
    // With this machine's library the vector forms agree with it at first
    // use; a fault in them would leave every element to the library and
    // hide itself from the comparisons below.
    if (p == KernelPath::Avx2 && processor_has_avx2_fma()) {
      EXPECT_TRUE(libm_kernels_vectorised());
    }
    expect_library_bits(p, xa, sin_each, [](float x) { return std::sin(x); });
    expect_library_bits(p, xa, cos_each, [](float x) { return std::cos(x); });
    auto sin_of_both = [](const float* x, int n, float* out) {
      std::vector<float> c(static_cast<std::size_t>(n));
      sincos_each(x, n, out, c.data());
    };
    auto cos_of_both = [](const float* x, int n, float* out) {
      std::vector<float> s(static_cast<std::size_t>(n));
      sincos_each(x, n, s.data(), out);
    };
    expect_library_bits(p, xa, exp_each, [](float x) { return std::exp(x); });
    expect_library_bits(p, xa, sin_of_both, [](float x) { return std::sin(x); });
    expect_library_bits(p, xa, cos_of_both, [](float x) { return std::cos(x); });
    // The model's exponents, others of either sign and size, and exponents
    // the vector form leaves to the library (zero, subnormal, infinite, NaN).
    for (float y : {0.4f, 1.5f, 0.667f, 0.2f, 0.33f, -0.275f, 2.0f, 13.7f, 0.0f, 1e-40f,
                    INFINITY, NAN}) {
      SCOPED_TRACE(testing::Message() << "y = " << y);
      expect_library_bits(
          p, xp, [y](const float* x, int n, float* out) { pow_each(x, y, n, out); },
          [y](float x) { return std::pow(x, y); });
    }
  }
}

TEST_F(KernelPaths, EveryLengthIsFilledAndNothingBeyondIt) {
  // Lengths 0 to 9 cover no block, part blocks and a block and a part; the
  // element after the last keeps its guard value.
  const float guard = -12345.0f;
  for (KernelPath p : paths()) {
    SCOPED_TRACE(name(p));
    ASSERT_TRUE(set_kernel_path(p));
    for (int n = 0; n <= 9; ++n) {
      std::vector<float> x(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) x[i] = 0.37f * static_cast<float>(i + 1);
      std::vector<float> s(n + 1, guard), c(n + 1, guard), both_s(n + 1, guard),
          both_c(n + 1, guard), pw(n + 1, guard), ex(n + 1, guard);
      sin_each(x.data(), n, s.data());
      cos_each(x.data(), n, c.data());
      sincos_each(x.data(), n, both_s.data(), both_c.data());
      pow_each(x.data(), 1.5f, n, pw.data());
      exp_each(x.data(), n, ex.data());
      for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(same_bits(s[i], std::sin(x[i])) && same_bits(both_s[i], s[i]));
        EXPECT_TRUE(same_bits(c[i], std::cos(x[i])) && same_bits(both_c[i], c[i]));
        EXPECT_TRUE(same_bits(pw[i], std::pow(x[i], 1.5f)));
        EXPECT_TRUE(same_bits(ex[i], std::exp(x[i])));
      }
      for (const auto* v : {&s, &c, &both_s, &both_c, &pw, &ex}) EXPECT_EQ((*v)[n], guard) << n;
    }
  }
}

}  // namespace
}  // namespace shoalix
