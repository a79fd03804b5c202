#!/usr/bin/env bash
# Builds SDL2, Bullet, FreeType and SQLite from their Debian source packages into
# static WebAssembly libraries under PREFIX, once: a stamp holding this script's
# hash marks a finished build, so later runs return at once. Emscripten's own
# ports are not used because they download their sources at build time.
# Usage: build-web-libs.sh SOURCE_DIR PREFIX
set -euo pipefail

SRC=$(realpath "${1:?usage: build-web-libs.sh SOURCE_DIR PREFIX}")
PREFIX=$(realpath -m "${2:?usage: build-web-libs.sh SOURCE_DIR PREFIX}")
STAMP="$PREFIX/.built-$(sha1sum "$0" | cut -c1-12)"
[ -f "$STAMP" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
WORK="$PREFIX.work"
rm -rf "$PREFIX" "$WORK"
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$WORK"
started=$(date +%s)
one() { find "$SRC/$1" -mindepth 1 -maxdepth 1 -type d | head -n1; }
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF)

sdl2() {
  # SDL's configure step runs its checks one by one; it is most of the time.
  emcmake cmake -S "$(one libsdl2)" -B "$WORK/sdl2" "${CMAKE_COMMON[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON >"$WORK/sdl2.log" 2>&1
  cmake --build "$WORK/sdl2" -j 2 >>"$WORK/sdl2.log" 2>&1
  cmake --install "$WORK/sdl2" >>"$WORK/sdl2.log" 2>&1
}

bullet() {
  # Only what the game links: collision, dynamics and the linear maths.
  local src; src=$(one bullet)
  emcmake cmake -S "$src" -B "$WORK/bullet" "${CMAKE_COMMON[@]}" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=ON >"$WORK/bullet.log" 2>&1
  cmake --build "$WORK/bullet" -j 2 --target BulletCollision BulletDynamics LinearMath >>"$WORK/bullet.log" 2>&1
  find "$WORK/bullet" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
  mkdir -p "$PREFIX/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

freetype() {
  emcmake cmake -S "$(one freetype)" -B "$WORK/freetype" "${CMAKE_COMMON[@]}" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >"$WORK/freetype.log" 2>&1
  cmake --build "$WORK/freetype" -j 1 >>"$WORK/freetype.log" 2>&1
  cmake --install "$WORK/freetype" >>"$WORK/freetype.log" 2>&1
}

sqlite() {
  # The amalgamation is generated on the host (it needs tclsh), then compiled once.
  rm -rf "$WORK/sqlite"
  cp -r "$(one sqlite3)" "$WORK/sqlite"
  (cd "$WORK/sqlite" && ./configure --disable-tcl >"$WORK/sqlite.log" 2>&1 && make sqlite3.c >>"$WORK/sqlite.log" 2>&1)
  # WAL stays in: the game runs its files with a rollback journal in the browser
  # (one file per save there), but a save made on the desktop is a WAL file and
  # must open as it is.
  emcc -O2 -c "$WORK/sqlite/sqlite3.c" -o "$WORK/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 >>"$WORK/sqlite.log" 2>&1
  emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite/sqlite3.o"
  cp "$WORK/sqlite/sqlite3.h" "$WORK/sqlite/sqlite3ext.h" "$PREFIX/include/"
}

pids=()
for lib in sdl2 bullet freetype sqlite; do
  ( $lib || { echo "error: building $lib for the web failed; see $WORK/$lib.log" >&2; tail -20 "$WORK/$lib.log" >&2; exit 1; } ) &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
echo "web libraries built in $(( $(date +%s) - started )) s" >&2
touch "$STAMP"
