#!/usr/bin/env bash
# Fails, naming the files, when a tracked .cpp/.h differs from the tree's clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
list_sources() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    # A tracked file deleted in the work tree is not a format problem.
    git ls-files -z -- '*.cpp' '*.h' | while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done
  else  # an unpacked archive: no index, so every source outside build/
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0'
  fi
}
# One clang-format process per batch of files: a process per file costs seconds.
report=$(list_sources | xargs -0 -r -n 64 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 >/dev/null || true)
mapfile -t drift < <(grep -o '^[^:]*\.\(cpp\|h\):[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" |
  cut -d: -f1 | sort -u)
if [ ${#drift[@]} -ne 0 ]; then
  echo "format check failed: ${#drift[@]} file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${drift[@]}" >&2
  echo "fix with: clang-format -i ${drift[*]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  echo "format check could not run clang-format:" >&2
  echo "$report" >&2
  exit 1
fi
