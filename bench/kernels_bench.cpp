// Kernel benchmarks: the wave kernels that run at every wall every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/libm_kernels.hpp"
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

// Selects the path of argument 0 (scalar) or 1 (AVX2) for a benchmark and
// restores the process's path at its end; false when the processor cannot
// run it (the benchmark is then skipped).
class PathFor {
 public:
  explicit PathFor(benchmark::State& state)
      : ok_(shoalix::set_kernel_path(state.range(0) ? shoalix::KernelPath::Avx2
                                                    : shoalix::KernelPath::Scalar)) {
    if (!ok_) state.SkipWithError("no AVX2 on this processor");
  }
  ~PathFor() { shoalix::set_kernel_path(start_); }
  bool ok() const { return ok_; }

 private:
  shoalix::KernelPath start_ = shoalix::kernel_path();
  bool ok_;
};

constexpr int kWalls = 4001;

// The dispersion solve at the breaking depth of 4001 walls, as every step
// makes it, on the scalar path (argument 0) and the AVX2 path (1); time per
// call of all walls.
void BM_DispBreakingWalls(benchmark::State& state) {
  const PathFor path(state);
  if (!path.ok()) return;
  std::vector<float> hb(kWalls), cg(kWalls), k(kWalls);
  for (int i = 0; i < kWalls; ++i) hb[i] = 0.2f + 2.5f * static_cast<float>(i % 97) / 97.0f;
  for (auto _ : state) {
    shoalix::disp_breaking(8.0f, hb.data(), 0.78f, kWalls, cg.data(), k.data());
    benchmark::DoNotOptimize(cg.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DispBreakingWalls)->Arg(0)->Arg(1);

// The sine and cosine of the wave angles and the power 1.5 of the breaking
// heights of 4001 walls, as the transport takes them every step; library
// calls (argument 0) and the vector forms where the processor has them (1).
void BM_SinCosWalls(benchmark::State& state) {
  const PathFor path(state);
  if (!path.ok()) return;
  std::vector<float> a(kWalls), s(kWalls), c(kWalls);
  for (int i = 0; i < kWalls; ++i) a[i] = 0.4f * std::sin(0.01f * static_cast<float>(i));
  for (auto _ : state) {
    shoalix::sincos_each(a.data(), kWalls, s.data(), c.data());
    benchmark::DoNotOptimize(s.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SinCosWalls)->Arg(0)->Arg(1);

void BM_PowWalls(benchmark::State& state) {
  const PathFor path(state);
  if (!path.ok()) return;
  std::vector<float> hb(kWalls), p(kWalls);
  for (int i = 0; i < kWalls; ++i) hb[i] = 0.2f + 2.5f * static_cast<float>(i % 97) / 97.0f;
  for (auto _ : state) {
    shoalix::pow_each(hb.data(), 1.5f, kWalls, p.data());
    benchmark::DoNotOptimize(p.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PowWalls)->Arg(0)->Arg(1);

// The orientation angles of 4001 walls, as every step forms them: the
// shoreline's (double slopes, angles rounded to float) and the contour's
// (float slopes), on the scalar path (argument 0) and the AVX2 path (1);
// time per call of all walls.
void BM_OrientationAngles(benchmark::State& state) {
  const PathFor path(state);
  if (!path.ok()) return;
  std::vector<double> shore(kWalls);
  std::vector<float> contour(kWalls), zsc(kWalls), zoc(kWalls);
  for (int i = 0; i < kWalls; ++i) {
    shore[i] = 0.05 * std::sin(i * 0.01) + 0.001 * (i % 7);
    contour[i] = static_cast<float>(0.5 * shore[i]);
  }
  for (auto _ : state) {
    shoalix::atan_to_float_each(shore.data(), kWalls, zsc.data());
    shoalix::atan_each(contour.data(), kWalls, zoc.data());
    benchmark::DoNotOptimize(zsc.data());
    benchmark::DoNotOptimize(zoc.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OrientationAngles)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
