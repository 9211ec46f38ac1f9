#!/usr/bin/env bash
# ctest's entry to the browser test: installs the pinned driver only when it is missing or
# older than the lock file (so a run with it in place needs no network), then runs the test.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
fi
exec node --test player.test.mjs
