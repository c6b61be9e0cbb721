#!/usr/bin/env bash
# One game, two platforms, one result: plays whole levels with the autoplay bot under Node
# (the wasm build) and natively, from the same seed, and requires the same report, scene dump,
# log lines and analytics calls (all but their wall-clock time stamps).
# Usage: tests/web/node_matches_native.sh NATIVE_BINARY WASM_JS
set -euo pipefail
native=$1
wasm=$2
[ -x "$native" ] || { echo "no native build at $native (cmake --build --preset release --target orbdance)"; exit 1; }
[ -f "$wasm" ] || { echo "no wasm build at $wasm"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# levels seed: the first level alone, and two levels on another seed (a level's end, the next's start).
for run in "1 7" "2 3"; do
  read -r levels seed <<<"$run"
  for side in native node; do
    dir="$work/$levels-$seed/$side"
    mkdir -p "$dir"
    args=(--headless --autoplay --levels "$levels" --seed "$seed" --report "$dir/report.json" --dump "$dir/dump.json"
          --data-dir "$dir/data")
    if [ "$side" = native ]; then
      (cd "$dir" && "$native" "${args[@]}" >"$dir/log.txt" 2>&1) || { echo "native run failed:"; cat "$dir/log.txt"; exit 1; }
    else
      (cd "$dir" && node "$wasm" "${args[@]}" >"$dir/log.txt" 2>&1) || { echo "node run failed:"; tail -c 3000 "$dir/log.txt"; exit 1; }
    fi
    # The data directory's path is in the first log line; the analytics' wall clock in every call.
    sed -i "s|$dir|DIR|g" "$dir/log.txt"
    sed -E 's/"time":"[^"]*",//' "$dir/data/analytics.jsonl" >"$dir/analytics.txt"
  done
  for file in report.json dump.json log.txt analytics.txt; do
    if ! cmp -s "$work/$levels-$seed/native/$file" "$work/$levels-$seed/node/$file"; then
      echo "levels $levels, seed $seed: $file differs between native and Node:"
      diff "$work/$levels-$seed/native/$file" "$work/$levels-$seed/node/$file" | head -20
      failures=$((failures + 1))
    fi
  done
  grep -q 'LevelComplete' "$work/$levels-$seed/native/analytics.txt" ||
    { echo "levels $levels, seed $seed: no level was completed, so nothing was compared"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "Node and native agree: report, dump, log and analytics"
exit $((failures > 0))
