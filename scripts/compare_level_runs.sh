#!/usr/bin/env bash
# Records what a player and the tests can see of every level, so a restructuring of the
# content (or the code) can be shown to change nothing: seeded headless autoplay runs of each
# level scene, each from a fresh data directory, with the `--dump` at the start, at every
# sublevel's completion, at the finale's start, at the victory, when the level is won and when
# the next level has loaded, plus the analytics lines, the log's game lines and the `--report`.
#
#   scripts/compare_level_runs.sh record OUT [--bin FILE] [--content DIR] [--seeds "7 11"]
#                                            [--frames-from DIR] [--scenes "Level1 Level3"]
#   scripts/compare_level_runs.sh compare BEFORE AFTER
#
# `record` writes OUT/<scene>/seed<N>/: frames.txt (label and frame of each dump),
# dump-<label>.json, report.json (the whole run), analytics.jsonl (wall-clock times dropped)
# and log.txt (timestamps and the data directory dropped). The frames come from the run's own
# log (a line that names no frame is found by bisecting `--frames`); `--frames-from` takes
# them from an earlier recording instead, so an "after" is dumped on the "before"'s frames.
# `compare` prints every difference and exits 1 if there is any, 0 when both are the same.
#
# Typical use, before and after a change (the old build and content kept outside the tree):
#   scripts/compare_level_runs.sh record /tmp/before --bin /tmp/old/orbdance --content /tmp/old/content
#   scripts/compare_level_runs.sh record /tmp/after --frames-from /tmp/before
#   scripts/compare_level_runs.sh compare /tmp/before /tmp/after
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
max_jobs="${JOBS:-4}"

usage() {
    sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# Lines of a log that a content change could move: without the wall-clock stamp and the
# (temporary) data directory.
clean_log() {  # LOG DATA_DIR
    sed -E 's/^[0-9-]+ [0-9:.]+ //' "$1" | sed "s#$2#<data>#g"
}

run() {  # DIR NAME FRAMES(or "") ARGS... : one autoplay run into DIR/NAME.*
    local dir="$1" name="$2" frames="$3"
    shift 3
    local data="$dir/data-$name"
    rm -rf "$data"
    local limit=(--levels 1)
    [ -n "$frames" ] && limit=(--frames "$frames")
    "$bin" --headless --mute --seed "$seed" --content "$content" --data-dir "$data" \
        --scene "$scene" --autoplay "${limit[@]}" --report "$dir/report-$name.json" "$@" \
        >"$dir/stdout-$name.txt" 2>&1 || {
        echo "$scene seed $seed: run $name failed:" >&2
        cat "$dir/stdout-$name.txt" >&2
        return 1
    }
    clean_log "$data/orbdance.log" "$data" >"$dir/log-$name.txt"
    rm -f "$dir/stdout-$name.txt"
}

# The first frame F whose run's log has a line matching PATTERN (it shows in a run of
# `--frames F` but not of F - 1).
first_frame_with() {  # DIR PATTERN HI
    local dir="$1" pattern="$2" lo=1 hi="$3" mid
    while [ "$lo" -lt "$hi" ]; do
        mid=$(((lo + hi) / 2))
        run "$dir" probe "$mid"
        if grep -qE "$pattern" "$dir/log-probe.txt"; then hi="$mid"; else lo=$((mid + 1)); fi
    done
    rm -rf "$dir/data-probe" "$dir/log-probe.txt" "$dir/report-probe.json"
    echo "$lo"
}

find_frames() {  # DIR : label and frame lines from the whole run's log
    local dir="$1" log="$1/log-full.txt" total k line
    total="$(jq .frames "$dir/report-full.json")"
    echo "start 1"
    k=0
    while IFS= read -r line; do
        k=$((k + 1))
        echo "sublevel$k $(first_frame_with "$dir" "^\[info\] Sublevel $k of [0-9]+ completed" "$total")"
    done < <(grep -E '^\[info\] Sublevel [0-9]+ of [0-9]+ completed' "$log")
    grep -q 'Finale starts' "$log" && echo "finale $(first_frame_with "$dir" 'Finale starts' "$total")"
    sed -nE 's/.*Tap demolition: victory \(frame ([0-9]+).*/victory \1/p' "$log" | head -1
    sed -nE 's/.*Level won \(frame ([0-9]+).*/won \1/p' "$log" | head -1
    echo "next $total"
}

record_one() {  # runs in a subshell: scene and seed set
    local dir="$out/$scene/seed$seed" label frame
    mkdir -p "$dir"
    run "$dir" full "" 
    if [ -n "$frames_from" ]; then
        cp "$frames_from/$scene/seed$seed/frames.txt" "$dir/frames.txt"
    else
        find_frames "$dir" >"$dir/frames.txt"
    fi
    mv "$dir/report-full.json" "$dir/report.json"
    mv "$dir/log-full.txt" "$dir/log.txt"
    jq -c 'del(.time)' "$dir/data-full/analytics.jsonl" >"$dir/analytics.jsonl"
    rm -rf "$dir/data-full"
    while read -r label frame; do
        run "$dir" "$label" "$frame" --dump "$dir/dump-$label.json"
        rm -rf "$dir/data-$label" "$dir/log-$label.txt"
    done <"$dir/frames.txt"
    echo "$scene seed $seed: $(tr '\n' ' ' <"$dir/frames.txt")"
}

record() {
    out="$1"
    shift
    bin="$root/build/release/orbdance"
    content="$root/content"
    seeds="7 11"
    frames_from=""
    scenes=""
    while [ $# -gt 0 ]; do
        case "$1" in
        --bin) bin="$2" ;;
        --content) content="$2" ;;
        --seeds) seeds="$2" ;;
        --frames-from) frames_from="$2" ;;
        --scenes) scenes="$2" ;;
        *) usage ;;
        esac
        shift 2
    done
    [ -x "$bin" ] || { echo "no binary at $bin (build first)" >&2; exit 1; }
    # The level rotation: every scene of the build list after the boot scene.
    [ -n "$scenes" ] || scenes="$(jq -r '.scenes[1:][].name' "$content/build.json")"
    mkdir -p "$out"
    local pids=() failed=0 pid
    for scene in $scenes; do
        for seed in $seeds; do
            record_one &
            pids+=($!)
            while [ "$(jobs -rp | wc -l)" -ge "$max_jobs" ]; do wait -n || failed=1; done
        done
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ "$failed" = 0 ] || { echo "some runs failed" >&2; exit 1; }
}

compare() {
    local before="$1" after="$2" differ=0 file
    while IFS= read -r file; do
        if [ ! -f "$after/$file" ]; then
            echo "only in $before: $file"
            differ=1
        elif ! cmp -s "$before/$file" "$after/$file"; then
            echo "differs: $file"
            diff -u "$before/$file" "$after/$file" | head -40 || true
            differ=1
        fi
    done < <(cd "$before" && find . -type f | sort)
    while IFS= read -r file; do
        [ -f "$before/$file" ] || { echo "only in $after: $file"; differ=1; }
    done < <(cd "$after" && find . -type f | sort)
    if [ "$differ" = 0 ]; then
        echo "same: $(cd "$before" && find . -type f | wc -l) files"
    fi
    return "$differ"
}

case "${1:-}" in
record) [ $# -ge 2 ] || usage; shift; record "$@" ;;
compare) [ $# -eq 3 ] || usage; compare "$2" "$3" ;;
*) usage ;;
esac
