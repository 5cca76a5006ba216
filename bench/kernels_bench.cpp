// Kernel benchmarks: the wave kernels that run at every wall every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "waves/brk.hpp"
#include "waves/disp.hpp"
#include "waves/snell.hpp"
#include "waves/wave_kernels.hpp"

namespace {

void BM_DISP(benchmark::State& state) {
  float h = 0.5f;
  for (auto _ : state) {
    auto r = shoalix::DISP(8.0f, h);
    benchmark::DoNotOptimize(r);
    h = h < 20.0f ? h + 0.01f : 0.5f;
  }
}
BENCHMARK(BM_DISP);

void BM_SNELL(benchmark::State& state) {
  const float omega = 2.0f * 3.1415927f / 8.0f, akdeep = omega * omega / 9.806f;
  float h = 2.0f;
  for (auto _ : state) {
    auto r = shoalix::SNELL(akdeep, 1.5f, 0.2f, 9.806f / (2 * omega), 0.05f, h, omega, akdeep);
    benchmark::DoNotOptimize(r);
    h = h < 20.0f ? h + 0.01f : 2.0f;
  }
}
BENCHMARK(BM_SNELL);

void BM_BREAK(benchmark::State& state) {
  const auto ref = shoalix::DISP(8.0f, 10.0f);
  float theta = -0.5f;
  for (auto _ : state) {
    auto r = shoalix::BREAK(ref.K, 1.5f, 8.0f, theta, ref.N, 0.02f, 0.78f);
    benchmark::DoNotOptimize(r);
    theta = theta < 0.5f ? theta + 0.001f : -0.5f;
  }
}
BENCHMARK(BM_BREAK);

// The dispersion solve at the breaking depth of 4001 walls, as every step
// makes it, on the scalar path (argument 0) and the AVX2 path (1); time per
// call of all walls.
void BM_DispBreakingWalls(benchmark::State& state) {
  const shoalix::KernelPath start = shoalix::kernel_path();
  const auto path = state.range(0) ? shoalix::KernelPath::Avx2 : shoalix::KernelPath::Scalar;
  if (!shoalix::set_kernel_path(path)) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  const int n = 4001;
  std::vector<float> hb(n), cg(n), k(n);
  for (int i = 0; i < n; ++i) hb[i] = 0.2f + 2.5f * static_cast<float>(i % 97) / 97.0f;
  for (auto _ : state) {
    shoalix::disp_breaking(8.0f, hb.data(), 0.78f, n, cg.data(), k.data());
    benchmark::DoNotOptimize(cg.data());
    benchmark::ClobberMemory();
  }
  shoalix::set_kernel_path(start);
}
BENCHMARK(BM_DispBreakingWalls)->Arg(0)->Arg(1);

// The orientation angles of 4000 walls, as every step forms them: the
// shoreline's (double slopes, angles rounded to float) and the contour's
// (float slopes), on the scalar path (argument 0) and the AVX2 path (1);
// time per call of all walls.
void BM_OrientationAngles(benchmark::State& state) {
  const shoalix::KernelPath start = shoalix::kernel_path();
  if (!shoalix::set_kernel_path(state.range(0) ? shoalix::KernelPath::Avx2
                                               : shoalix::KernelPath::Scalar)) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  const int n = 4000;
  std::vector<double> shore(n);
  std::vector<float> contour(n), zsc(n), zoc(n);
  for (int i = 0; i < n; ++i) {
    shore[i] = 0.05 * std::sin(i * 0.01) + 0.001 * (i % 7);
    contour[i] = static_cast<float>(0.5 * shore[i]);
  }
  for (auto _ : state) {
    shoalix::atan_to_float_each(shore.data(), n, zsc.data());
    shoalix::atan_each(contour.data(), n, zoc.data());
    benchmark::DoNotOptimize(zsc.data());
    benchmark::DoNotOptimize(zoc.data());
    benchmark::ClobberMemory();
  }
  shoalix::set_kernel_path(start);
}
BENCHMARK(BM_OrientationAngles)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
