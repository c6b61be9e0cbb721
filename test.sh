#!/usr/bin/env bash
# Builds the release preset and runs every test. PRESET=asan ./test.sh runs the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
preset="${PRESET:-release}"
scripts/ensure_packages.sh xvfb xauth
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-2}"
ctest --preset "$preset" -j "${JOBS:-2}" --timeout 300
