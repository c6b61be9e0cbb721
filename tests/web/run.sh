#!/usr/bin/env bash
# The browser tests: the page of build/web/page in Debian's Chromium headless (SwiftShader
# WebGL2) through puppeteer-core, against the native release binary's pictures and analytics.
# Run by `PRESET=web ./test.sh` after the web preset's build; on its own: tests/web/run.sh.
# CHROMIUM names the browser (default: chromium on PATH).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure_packages.sh chromium nodejs
scripts/web_packages.sh
# The references come from the native build: only its binary is needed.
source scripts/ccache_env.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orbdance -j "${JOBS:-$(nproc)}"
# One file at a time: each drives its own browser, and SwiftShader wants the cores.
exec node --test --test-concurrency=1 --test-reporter=spec tests/web/server.test.mjs tests/web/page.test.mjs tests/web/touch_victory.test.mjs tests/web/sound.test.mjs
