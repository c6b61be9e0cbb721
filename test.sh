#!/usr/bin/env bash
# Checks formatting, builds the release preset, runs every test and the benchmarks' smoke run. PRESET=asan ./test.sh runs
# the sanitizer build; PRESET=tsan ./test.sh the engine's tests under ThreadSanitizer; PRESET=web ./test.sh the browser build
# (wasm, Node and the page) and its tests. JOBS (default: every core this process may use) sets build parallelism.
set -euo pipefail
cd "$(dirname "$0")"
preset="${PRESET:-release}"
jobs="${JOBS:-$(nproc)}"
scripts/ensure_packages.sh xvfb xauth
scripts/check_format.sh
source scripts/ccache_env.sh
if [ "$preset" = web ]; then
  export NODE_PATH=/usr/share/nodejs  # Debian's emcc finds its JavaScript modules there
  # The native program the wasm build is compared with.
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target orbdance
  scripts/web_deps.sh >/dev/null  # SDL2 and Bullet for wasm: built once, then cached outside the tree
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 300
# Hook for the browser tests (a real headless browser on the page): they live in tests/web/run.sh.
if [ "$preset" = web ] && [ -x tests/web/run.sh ]; then
  tests/web/run.sh
fi
# Every benchmark once, briefly: catches a broken benchmark and allocations in steady frames.
if [ -x "build/$preset/bench/orbdance_bench" ]; then
  bench/run_smoke.sh "build/$preset/bench/orbdance_bench"
fi
