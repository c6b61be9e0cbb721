#!/usr/bin/env bash
# Regenerates every picture in docs/screenshots/ from the built binary: headless, fixed step,
# 540x960, each from a fresh data directory (or one whose stored progress gives the level label
# of the level shown), so the same build writes the same pictures.
#
#   scripts/make_doc_screenshots.sh [BUILD_DIR]     (default build/release)
#
# Pin it to your cores with taskset if the machine is shared.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
bin="$build/orbdance"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -x "$bin" ] || { echo "no binary at $bin (build first)" >&2; exit 1; }

shot() {  # NAME DATA_DIR ARGS... : one picture into docs/screenshots/NAME.png
    local name="$1" data="$2"
    shift 2
    "$bin" --headless --mute --screen 540x960 --content "$root/content" --data-dir "$data" \
        --report "$work/$name.json" --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
        { echo "$name failed:" >&2; cat "$work/$name.log" >&2; exit 1; }
    # A run that logged an error does not show the game as it is.
    [ "$(jq .errors "$work/$name.json")" = 0 ] || { echo "$name: errors logged:" >&2; cat "$work/$name.log" >&2; exit 1; }
    echo "$name.png"
}

fresh() { mktemp -d "$work/data.XXXX"; }

# The level scenes in play order, and a level's place in it (1 for the first).
levels=($(jq -r '.scenes[].name | select(startswith("Level"))' "$root/content/build.json"))
ordinal() {
    local k
    for k in "${!levels[@]}"; do [ "${levels[$k]}" = "$1" ] && { echo $((k + 1)); return; }; done
    echo "$1 is not in the build list" >&2
    exit 1
}
# The levels shown with the label of a player who got there.
shown=(3 4 5 6 7 8 9 10)

# A data directory as a player has it after finishing N levels: the level label then reads
# N+1. Written by the demo player, never by hand, so it stays in the game's own format.
# Played here, at the top level, so a failure stops the script; progress N hands out copies.
finished=(1)
for n in "${shown[@]}"; do finished+=($(($(ordinal "Level$n") - 1))); done
for n in $(printf '%s\n' "${finished[@]}" | sort -nu); do
    "$bin" --headless --mute --seed 4 --screen 540x960 --content "$root/content" --data-dir "$work/progress-$n" \
        --autoplay --levels "$n" --report "$work/progress-$n.json" >"$work/progress-$n.log" 2>&1
    [ "$(jq -r .scene.name "$work/progress-$n.json")" = "${levels[$n]}" ] ||
        { echo "the demo player did not finish $n levels:" >&2; cat "$work/progress-$n.log" >&2; exit 1; }
done
progress() {
    local copy
    copy="$(fresh)"
    cp "$work/progress-$1/preferences.json" "$copy/"
    echo "$copy"
}

# Input scripts, in pixels of a 540x960 screen: press at (X0, Y0) at T0, move in N even steps
# to (X1, Y1) by T1, lift there at UP.
drag() {  # FILE X0 Y0 X1 Y1 T0 T1 N UP
    awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" -v t0="$6" -v t1="$7" -v n="$8" -v up="$9" 'BEGIN {
        printf "{\"at\": %g, \"down\": [%g, %g]}\n", t0, x0, y0
        for (i = 1; i <= n; i++)
            printf "{\"at\": %g, \"move\": [%g, %g]}\n", t0 + (t1 - t0) * i / n, x0 + (x1 - x0) * i / n,
                y0 + (y1 - y0) * i / n
        printf "{\"at\": %g, \"up\": [%g, %g]}\n", up, x1, y1
    }' >"$1"
}

# Where a marker is on screen at time T of a run (the object dump's screen position).
marker() {  # DATA_DIR T NAME ARGS...
    local data="$1" t="$2" name="$3"
    shift 3
    "$bin" --headless --mute --screen 540x960 --content "$root/content" --data-dir "$data" --seconds "$t" \
        --dump "$work/marker.json" "$@" >/dev/null 2>&1
    jq -r --arg n "$name" '[.. | objects | select(.name? == $n)][0].position | "\(.[0]) \(.[1])"' \
        "$work/marker.json"
}

# Level 1 from a fresh start: the HUD, the first-grab hint mid-drag, the first sublevel and its crowd.
shot level1_hud "$(fresh)" --scene Level1 --seed 3 --at 1
shot level1_first_hint "$(fresh)" --scene Level1 --seed 3 --at 4.2
shot crowd_level1 "$(fresh)" --scene Level1 --seed 3 --at 6
shot sublevel_shadow_target "$(fresh)" --scene Level1 --seed 3 --at 6
# The third stretch left to drift, its markers up: each limb's marker and target in one
# colour and symbol, and the look-at goal's eye.
shot level1_stretch3_markers "$(fresh)" --scene Level1 --seed 3 --at 34

drag "$work/praise.jsonl" 433 326 393 486 1.7 2.1 4 2.2
shot sublevel_praise_confetti "$(fresh)" --scene Level1 --input-script "$work/praise.jsonl" --seed 3 --at 6.2
drag "$work/target.jsonl" 433 326 424 509 1.7 2.2 5 2.4
shot sublevel_target_hit "$(fresh)" --scene Level1 --input-script "$work/target.jsonl" --seed 3 --at 3.9

# The playground: the left hand's marker held mid-drag, then looping with the F1 overlay.
drag "$work/hold.jsonl" 464 411 380 700 1 1.4 4 9
shot playground_drag "$(fresh)" --scene playground --input-script "$work/hold.jsonl" --seed 3 --at 1.45
drag "$work/loop.jsonl" 464 411 380 700 1 1.4 4 1.5
echo '{"frame": 1, "key": "F1"}' >>"$work/loop.jsonl"
shot playground_loop_overlay "$(fresh)" --scene playground --input-script "$work/loop.jsonl" --seed 3 --at 3

# Level 1 played to its victory from boot (the finale's timeline).
victory="$root/content/input_scripts/level1_victory.jsonl"
for f in "finale_tapping 23.0" "finale_explosion 25.6" "finale_debris 28.0" "finale_slow_motion 29.0" \
    "finale_victory_screen 34.5"; do
    read -r name at <<<"$f"
    shot "$name" "$(fresh)" --seed 7 --input-script "$victory" --at "$at"
done

# Level 2 (one level finished) with its backing dancers copying a right-hand arc.
level2="$(progress 1)"
read -r hx hy < <(marker "$(progress 1)" 2.4 RightHandOrbSprite --scene Level2 --seed 7)
drag "$work/copies.jsonl" "$hx" "$hy" "$(echo "$hx - 160" | bc)" "$(echo "$hy + 300" | bc)" 2.5 3.1 24 9
shot backing_dancers "$level2" --scene Level2 --seed 7 --input-script "$work/copies.jsonl" --at 3.3

# Levels 3 to 10 with the label of a player who got there: the first stretch with its
# markers up, and for levels 3 to 5 the finale reached by drift alone, 2 s after its party
# camera goes live (42.6 s in levels 3 and 4, 47.8 s in level 5), while the tap hint bounces
# over the empty bar.
for n in "${shown[@]}"; do
    shot "level${n}_sublevel" "$(progress $(($(ordinal "Level$n") - 1)))" --scene "Level$n" --seed 3 --at 7
done
shot level3_finale "$(progress 2)" --scene Level3 --seed 3 --at 44.6
shot level4_finale "$(progress 3)" --scene Level4 --seed 3 --at 44.6
shot level5_finale "$(progress 4)" --scene Level5 --seed 3 --at 49.8

# The experiment scenes.
shot experiment_aquarium "$(fresh)" --scene aquarium --seed 3 --at 3
shot experiment_boids "$(fresh)" --scene boids --seed 3 --at 3
# A wave drawn across the board in 40 steps of 0.02 s, lifted at 1.85 s.
awk 'BEGIN {
    printf "{\"at\": 1, \"down\": [80, 480]}\n"
    for (i = 1; i <= 40; i++)
        printf "{\"at\": %g, \"move\": [%g, %g]}\n", 1 + 0.02 * i, 80 + 9.5 * i, 480 + 120 * sin(i * 0.3)
    printf "{\"at\": 1.85, \"up\": [460, %g]}\n", 480 + 120 * sin(12)
}' >"$work/wave.jsonl"
echo '{"frame": 1, "key": "F1"}' >>"$work/wave.jsonl"
shot experiment_curves "$(fresh)" --scene curves --input-script "$work/wave.jsonl" --seed 3 --at 1.9

# The test stage comes from the renderer's own test (desktop GL), kept only if it ran and passed.
ORBDANCE_SCREENSHOT_DIR="$work" "$build/tests/orbdance_tests_engine_platform_sdl" \
    --gtest_filter='Contexts/StageTest.TranslucentMarkersBlendTheirColourOverTheLimbTheyStandFor/Gl' \
    >"$work/stage.log" 2>&1 || { cat "$work/stage.log" >&2; exit 1; }
[ -f "$work/stage.png" ] || { echo "the stage test wrote no picture" >&2; exit 1; }
cp "$work/stage.png" "$out/stage.png"
echo stage.png
