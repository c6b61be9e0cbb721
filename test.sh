#!/usr/bin/env bash
# Checks formatting, builds the release preset and runs every test. PRESET=asan ./test.sh runs
# the sanitizer build. JOBS (default: every core this process may use) sets build parallelism.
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
