#!/usr/bin/env bash
# Runs the benchmarks of a Release build folder: the whole-run figures
# (nanoseconds per cell-step, peak memory) and the wave kernels.
set -euo pipefail
build=${1:-build/bench}
top=$(cd "$(dirname "$0")/.." && pwd)
"$build/whole_run_bench" "$top"
"$build/kernels_bench" --benchmark_min_time=0.2
