#!/usr/bin/env bash
# Checks formatting, builds the release preset, runs every test and the benchmarks' smoke run. PRESET=asan ./test.sh runs
# the sanitizer build; PRESET=tsan ./test.sh the engine's tests under ThreadSanitizer. JOBS (default: every core this process may use) sets build parallelism.
set -euo pipefail
cd "$(dirname "$0")"
preset="${PRESET:-release}"
jobs="${JOBS:-$(nproc)}"
scripts/ensure_packages.sh xvfb xauth
scripts/check_format.sh
source scripts/ccache_env.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 300
# Every benchmark once, briefly: catches a broken benchmark and allocations in steady frames.
if [ -x "build/$preset/bench/orbdance_bench" ]; then
  bench/run_smoke.sh "build/$preset/bench/orbdance_bench"
fi
