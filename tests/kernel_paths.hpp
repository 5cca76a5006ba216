// Shared by the tests of the vector kernels: bit-for-bit comparison, the
// kernel paths this processor can run, and float samples over the whole
// range of bit patterns.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/kernel_path.hpp"

namespace shoalix::test {

// Equal bit patterns, or both NaN.
inline bool same_bits(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline const char* name(KernelPath p) { return p == KernelPath::Avx2 ? "AVX2" : "scalar"; }

// The paths this processor can run; the path of the process is restored at
// the end of the test.
class KernelPaths : public testing::Test {
 protected:
  ~KernelPaths() override { set_kernel_path(saved_); }
  std::vector<KernelPath> paths() {
    std::vector<KernelPath> p{KernelPath::Scalar};
    if (set_kernel_path(KernelPath::Avx2)) p.push_back(KernelPath::Avx2);
    return p;
  }
  KernelPath saved_ = kernel_path();
};

// Bit patterns first, first + step, ... up to last (inclusive, unsigned).
inline std::vector<float> patterns(std::uint32_t first, std::uint32_t last, std::uint32_t step) {
  std::vector<float> v;
  for (std::uint64_t b = first; b <= last; b += step)
    v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(b)));
  return v;
}

// About 2^18 floats evenly over all 2^32 bit patterns (both signs,
// subnormals, infinities, NaNs) and as many, of either sign, between the
// bit patterns dense_first and dense_last (the range the model uses).
inline std::vector<float> samples(std::uint32_t dense_first, std::uint32_t dense_last) {
  std::vector<float> v = patterns(0, 0xffffffffu, 16411);
  for (float x : patterns(dense_first, dense_last, (dense_last - dense_first) / 262144 + 1)) {
    v.push_back(x);
    v.push_back(-x);
  }
  return v;
}

// kernel(x, n, out) gives library(x[i]) bit for bit; reports the first few
// that do not.
template <class Kernel, class Library>
void expect_library_bits(KernelPath path, const std::vector<float>& x, Kernel kernel,
                         Library library) {
  std::vector<float> out(x.size());
  kernel(x.data(), static_cast<int>(x.size()), out.data());
  int failures = 0;
  for (std::size_t i = 0; i < x.size() && failures < 5; ++i) {
    if (same_bits(out[i], library(x[i]))) continue;
    ++failures;
    ADD_FAILURE() << name(path) << ": x = " << std::hexfloat << x[i] << " gives " << out[i]
                  << ", the library " << library(x[i]);
  }
}

}  // namespace shoalix::test
