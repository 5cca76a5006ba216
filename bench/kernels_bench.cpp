// Kernel benchmarks: the wave kernels that run at every wall every step.
#include <benchmark/benchmark.h>

#include "waves/brk.hpp"
#include "waves/disp.hpp"
#include "waves/snell.hpp"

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

}  // namespace

BENCHMARK_MAIN();
