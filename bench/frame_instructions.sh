#!/usr/bin/env bash
# Instructions per steady logic frame of the late-game farm, as callgrind counts
# them inside Application::Frame (the untimed set-up of each bench iteration is
# left out). The bench runs twice, short and long; the difference of the two
# counts over the difference of their frames leaves out the load and the
# warm-up frames they share.
#   bench/frame_instructions.sh [benchmark]   (default: BM_FarmFrameHarvesting)
# Build first (./test.sh or cmake --build --preset default); VT_BENCH_BIN names
# another build of bench_farm_frame to count, e.g. an older one.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${VT_BENCH_BIN:-build/default/bench_farm_frame}
[ -x "$bin" ] || { echo "build the default preset first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }
bench=${1:-BM_FarmFrameHarvesting}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Calls of Application::Frame and the instructions spent inside them.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='vt::engine::Application::Frame(float)' \
        "$bin" --benchmark_filter="^$bench(/|$)" --benchmark_min_time="$1" >"$work/log" 2>&1
    grep -q "^$bench/" "$work/log" || { cat "$work/log" >&2; exit 1; }
    awk '
        /^c?fn=\([0-9]+\) / { id = $1; sub(/^c?fn=/, "", id); name[id] = substr($0, index($0, " ") + 1) }
        /^cfn=/ { id = $1; sub(/^cfn=/, "", id); frame = name[id] == "vt::engine::Application::Frame(float)"; next }
        /^calls=/ && frame { split($0, c, /[= ]/); calls += c[2]; take = 1; next }
        take { cost += $2; take = 0; frame = 0 }
        END { printf "%d %.0f\n", calls, cost }
    ' "$work/out"
}
read -r n1 i1 < <(count 0.02)
read -r n2 i2 < <(count 0.2)
awk -v n1="$n1" -v i1="$i1" -v n2="$n2" -v i2="$i2" -v b="$bench" \
    'BEGIN { printf "%s: %.0f k instructions per frame (%d and %d frames counted)\n", b, (i2 - i1) / (n2 - n1) / 1000, n1, n2 }'
