#!/usr/bin/env bash
# Installs the page's npm packages (web/package-lock.json) into web/node_modules when they are
# missing or older than the lockfile. Install scripts stay off: none of them is needed, and
# puppeteer's would download a browser of its own (the tests drive Debian's chromium).
set -euo pipefail
scripts="$(cd "$(dirname "$0")" && pwd)"
cd "$scripts/../web"
# Node's own packages bring npm with them; Debian's nodejs has it as a package of its own.
if ! command -v npm >/dev/null; then
  "$scripts/ensure_packages.sh" npm
fi
if [ -f node_modules/.package-lock.json ] && [ node_modules/.package-lock.json -nt package-lock.json ]; then
  exit 0
fi
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
