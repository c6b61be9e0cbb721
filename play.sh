#!/usr/bin/env bash
# Builds the release binary and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orbdance -j "${JOBS:-2}"
exec build/release/orbdance "$@"
