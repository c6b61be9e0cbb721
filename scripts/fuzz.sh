#!/usr/bin/env bash
# Builds the clang fuzz targets and runs the content loader fuzzer for a bounded time
# (default 120 s), seeded with the shipped content. Any crash, hang or sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
scripts/ensure_packages.sh clang libclang-rt-14-dev
source scripts/ccache_env.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
find content -name '*.json' -exec cp {} "$corpus"/ \;
mkdir -p build/fuzz/artifacts
build/fuzz/fuzz/content_loader_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 "$corpus"
mkdir "$corpus/midi" && cp content/music/*.mid "$corpus/midi"/ && build/fuzz/fuzz/midi_file_fuzz -max_total_time="$(( (seconds + 3) / 4 ))" -timeout=10 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 "$corpus/midi"
