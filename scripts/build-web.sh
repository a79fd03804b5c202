#!/usr/bin/env bash
# The browser build: installs what is missing (emscripten, chromium, the Debian
# source packages), builds the C libraries once into build/web-deps, then the
# game as build/web/{index.html,veggie-tycoon.js,.wasm,.data}, and the headless
# driver as a node program (build/web/veggie-tycoon-node.js).
set -euo pipefail
cd "$(dirname "$0")/.."
DEPS=build/web-deps
./scripts/install-web-deps.sh "$DEPS/src" >&2
export NODE_PATH=/usr/share/nodejs
./scripts/build-web-libs.sh "$DEPS/src" "$DEPS/prefix" >&2
cmake --preset web >/dev/null
cmake --build --preset web -j "${VT_WEB_JOBS:-3}" --target veggie-tycoon veggie-tycoon-node >&2
