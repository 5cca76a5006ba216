#!/usr/bin/env bash
# Runs the benchmarks of a Release build folder: the whole-run figures
# (nanoseconds per cell-step, peak memory), the wave kernels, and the
# console program against a run in memory through the Python package.
set -euo pipefail
build=${1:-build/bench}
top=$(cd "$(dirname "$0")/.." && pwd)
"$build/whole_run_bench" "$top"
"$build/kernels_bench" --benchmark_min_time=0.2
if ls "$build"/python/shoalix/_core*.so >/dev/null 2>&1; then
  /usr/bin/python3 "$top/bench/python_bench.py" "$build"
  /usr/bin/python3 "$top/bench/ensemble_bench.py" "$build"
  /usr/bin/python3 "$top/bench/assimilation_bench.py" "$build"
fi
