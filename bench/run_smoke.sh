#!/usr/bin/env bash
# Runs every benchmark once with a tiny time budget, so that a broken benchmark or a heap
# allocation in a steady frame (benchmarks that check it report an error) fails the build.
# The figures of such a run mean nothing; full figures are taken by hand (docs/performance.md).
# Usage: bench/run_smoke.sh [path/to/orbdance_bench] (default: build/release/bench/orbdance_bench)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/release/bench/orbdance_bench}"
if [ ! -x "$binary" ]; then
  echo "no benchmark program at $binary; build it first" >&2
  exit 1
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
"$binary" --benchmark_min_time=0.001 --benchmark_repetitions=1 >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "benchmark smoke run: the program failed (exit $status)" >&2
  exit 1
fi
if grep -q "ERROR OCCURRED" "$log"; then
  echo "benchmark smoke run: some benchmarks reported errors:" >&2
  grep "ERROR OCCURRED" "$log" >&2
  exit 1
fi
echo "benchmark smoke run: every benchmark ran"
