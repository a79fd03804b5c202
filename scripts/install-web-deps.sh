#!/usr/bin/env bash
# Installs, only when missing, what the browser build needs: Debian's emscripten,
# chromium for the browser tests, fonttools for the font subset, tclsh for SQLite's
# amalgamation, and the Debian source packages of the four C libraries we compile
# to WebAssembly ourselves (emscripten's ports would download at build time).
# Usage: install-web-deps.sh SOURCE_DIR   (sources are unpacked there once)
set -euo pipefail

SRC_DIR=${1:?usage: install-web-deps.sh SOURCE_DIR}
PACKAGES=(emscripten chromium fonttools tcl dpkg-dev python3 xz-utils)
SOURCES=(libsdl2 bullet freetype sqlite3)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); elif command -v sudo >/dev/null 2>&1; then SUDO=(sudo); else SUDO=(false); fi
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then "${SUDO[@]}" apt-get update -qq || true; updated=1; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  apt_update
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

need_sources=()
mkdir -p "$SRC_DIR"
for s in "${SOURCES[@]}"; do
  [ -f "$SRC_DIR/$s.unpacked" ] || need_sources+=("$s")
done
[ ${#need_sources[@]} -eq 0 ] && exit 0

# Source packages come from the mirror already configured for binaries.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "enabling deb-src for the configured Debian mirror" >&2
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources \
      | sed 's/^Types: deb$/Types: deb-src/' \
      | "${SUDO[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' \
      | "${SUDO[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  updated=0
fi
apt_update
for s in "${need_sources[@]}"; do
  rm -rf "$SRC_DIR/$s"
  mkdir -p "$SRC_DIR/$s"
  (cd "$SRC_DIR/$s" && apt-get source -qq "$s" >/dev/null)
  touch "$SRC_DIR/$s.unpacked"
done
