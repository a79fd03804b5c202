#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Every flag passes through
# (--headless runs the line-protocol driver on stdin/stdout). --web builds the
# browser version and serves it on this machine (VT_WEB_PORT, default 8080).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./scripts/build-web.sh
  port=${VT_WEB_PORT:-8080}
  echo "Veggie Tycoon in the browser: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi
./scripts/install-deps.sh >&2
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target veggie-tycoon >&2
exec ./build/default/veggie-tycoon "$@"
