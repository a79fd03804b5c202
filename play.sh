#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Every flag passes through
# (--headless runs the line-protocol driver on stdin/stdout).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh >&2
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target veggie-tycoon >&2
exec ./build/default/veggie-tycoon "$@"
