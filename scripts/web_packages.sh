#!/usr/bin/env bash
# Installs the page's npm packages (web/package-lock.json) into web/node_modules when they are
# missing or older than the lockfile. Install scripts stay off: none of them is needed, and
# puppeteer's would download a browser of its own (the tests drive Debian's chromium).
set -euo pipefail
cd "$(dirname "$0")/../web"
if ! command -v npm >/dev/null; then
  echo "npm is missing; install it with: apt-get install -y npm" >&2
  exit 1
fi
if [ -f node_modules/.package-lock.json ] && [ node_modules/.package-lock.json -nt package-lock.json ]; then
  exit 0
fi
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
