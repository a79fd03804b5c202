#!/usr/bin/env bash
# CPU share of the desktop client while its window shows a still screen: a
# window under Xvfb on Mesa's software renderer, two threads pinned to two cores
# as bench/render_frames.sh runs it, a fresh save, measured over N seconds once
# start-up is over. VT_SCREEN=WxH changes the window (default 540x960).
#   bench/idle_cpu.sh [seconds] [title|farm|store] [script]   (default: 10 title)
# A script of protocol lines (as for --script) sets the screen up first, e.g.
# one that opens a pop-up. Build first (./test.sh or cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${VT_BIN:-build/default/veggie-tycoon}
[ -x "$bin" ] || { echo "build the default preset first" >&2; exit 1; }
seconds=${1:-10}
view=${2:-title}
script=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen=${VT_SCREEN:-540x960}
args=(--data-dir "$work/save" --view "$view" --screen "$screen")
cores=0,1
[ "$(nproc)" -ge 2 ] || cores=0
[ -z "$script" ] || args+=(--script "$(realpath "$script")")
LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    log=$1 seconds=$2
    shift 2
    "$@" >"$log" 2>&1 &
    pid=$!
    sleep 3  # start-up, the first frames and the settling after them
    ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
    t0=$(ticks) s0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(ticks) s1=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid" || true
    awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$(getconf CLK_TCK)" \
        "BEGIN { printf \"CPU %.1f %% of a core over %.1f s\n\", 100 * (b - a) / hz / (e - s), e - s }"
' idle "$work/log" "$seconds" "$bin" "${args[@]}"
grep -E "frames: " "$work/log" | sed 's/^\[[^]]*\] \[info\] //' || true
