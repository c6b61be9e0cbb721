#!/usr/bin/env bash
# Builds the clang fuzz targets and runs each for its share of a time budget (default 120 s
# in all). Each starts from its seeds (fuzz/corpus/<target>/, plus the real files of that
# kind from the tree) with its dictionary (fuzz/dict/). A crash, a leak, an input that takes
# over 1 s or a process over 512 MB fails the run; the input is saved under
# build/fuzz/artifacts/ (add it to fuzz/corpus/<target>/ once fixed, as a regression case).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
scripts/ensure_packages.sh clang libclang-rt-14-dev
source scripts/ccache_env.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts

targets=()
# target  share of the budget  dictionary  largest input  seed files (beside fuzz/corpus/<target>/)
target() { targets+=("$*"); }
target content_loader 30 content 4096 content/scenes/*.json content/prefabs/*.json
target project_settings 10 project_settings 4096 content/build.json content/project.json
target input_script 15 input_script 8192
target preferences 15 preferences 8192
target font_loader 30 font_loader 65536
target midi_file 20 midi 65536 content/music/*.mid
target content_validate 20 content 4096 content/scenes/*.json content/prefabs/*.json

total=0
for t in "${targets[@]}"; do
  read -r _ share _ <<<"$t"
  total=$((total + share))
done
for t in "${targets[@]}"; do
  read -r name share dict maxlen seeds <<<"$t"
  run=$((seconds * share / total))
  [ "$run" -ge 1 ] || run=1
  corpus="$work/$name"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  # shellcheck disable=SC2086 # seeds is a list of globs
  for s in $seeds; do cp "$s" "$corpus"/; done
  echo "=== fuzz ${name}: ${run}s"
  log="$work/$name.log"
  if ! build/fuzz/fuzz/"${name}_fuzz" -max_total_time="$run" -timeout=1 -rss_limit_mb=512 -max_len="$maxlen" \
    -dict=fuzz/dict/"$dict".dict -artifact_prefix=build/fuzz/artifacts/"$name"- -print_final_stats=1 \
    "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz ${name} failed; the input is in build/fuzz/artifacts/"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log"
done
