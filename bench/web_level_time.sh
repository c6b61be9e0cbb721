#!/usr/bin/env bash
# A whole autoplayed level in the wasm build under Node against the native build: the median
# wall time of a few runs of each, and their ratio (target: at most 2.5). Startup included, as
# a player or a test pays it; a run of one frame shows how much of it that is.
# Usage: bench/web_level_time.sh [NATIVE_BINARY] [WASM_JS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release/orbdance}
wasm=${2:-build/web/app/orbdance.js}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {  # seconds of the median run of "$@"
  local times=()
  for _ in $(seq "$runs"); do
    rm -rf "$work/data"
    local start end
    start=$(date +%s.%N)
    "$@" --data-dir "$work/data" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

for what in "level:--autoplay --levels 1" "startup:--frames 1"; do
  name=${what%%:*}
  read -ra args <<<"${what#*:}"
  n=$(median "$native" --headless --seed 7 "${args[@]}")
  w=$(median node "$wasm" --headless --seed 7 "${args[@]}")
  printf '%-8s native %.3f s  node %.3f s  ratio %.2f\n' "$name" "$n" "$w" "$(echo "$w / $n" | bc -l)"
done
