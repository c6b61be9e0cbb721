#!/usr/bin/env bash
# Builds the release binary and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
# The game says the same itself; saying it before the build keeps it to one line.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]] &&
   [[ " $* " != *" validate "* ]] && [[ " $* " != *" --help "* ]] && [[ " $* " != *" --version "* ]]; then
  echo "orbdance: no display available (DISPLAY and WAYLAND_DISPLAY are not set): run headless with ./play.sh --headless, or under a virtual display with xvfb-run ./play.sh" >&2
  exit 2
fi
scripts/ensure_packages.sh
source scripts/ccache_env.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orbdance -j "${JOBS:-$(nproc)}"
exec build/release/orbdance "$@"
