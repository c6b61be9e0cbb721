#!/usr/bin/env bash
# Builds the release binary and starts the game. Extra arguments go to the game.
# ./play.sh --web [--host ADDR] [--port N] builds the browser page and serves it (docs/web.md).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  host=127.0.0.1 port=8000
  while [ $# -gt 0 ]; do
    case "$1" in
      --host) host="${2:?--host needs an address}"; shift 2 ;;
      --port) port="${2:?--port needs a number}"; shift 2 ;;
      *) echo "play.sh --web: unknown argument $1 (only --host ADDR and --port N; game settings go in the page's address, see docs/web.md)" >&2; exit 2 ;;
    esac
  done
  scripts/ensure_packages.sh emscripten nodejs
  scripts/web_packages.sh
  source scripts/ccache_env.sh
  cmake --preset web >/dev/null
  cmake --build --preset web --target orbdance_page_files -j "${JOBS:-$(nproc)}"  # the page and its own files
  exec node web/serve.mjs build/web/page --host "$host" --port "$port"
fi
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
