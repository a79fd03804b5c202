#!/usr/bin/env bash
# Frame times and memory of the desktop client on the late-game save, beside
# its floors (bench_bare_window: an SDL2 + GLES window that only clears and
# presents, and the same window drawing one textured triangle a frame, which
# brings in the driver's shader compiler), the way the README reports them: Mesa's software renderer on two
# cores under Xvfb, 600 frames after the warm-up. The runs of the game and of
# the floor alternate, so a busy spell on the shared machine hits both.
#   bench/render_frames.sh [rounds] [view@WxH ...]
#     default: 3 rounds of farm@540x960 farm@1080x2340 store@540x960
#   VT_BENCH_CORES names the two cores to pin to (default 0,1).
#   VT_RENDER_ARGS adds client flags (e.g. "--world-pixels 518400").
#   VT_RENDER_SCRIPT replaces the script that sets the view up (e.g.
#   bench/glow_on.jsonl: the barn's upgrade spot glowing as a tutorial target).
# Build first (./test.sh or cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${VT_BIN:-build/default/veggie-tycoon}
bare=build/default/bench_bare_window
[ -x "$bin" ] && [ -x build/default/bench_render_content ] && [ -x "$bare" ] || { echo "build the default preset first" >&2; exit 1; }
rounds=${1:-3}
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(farm@540x960 farm@1080x2340 store@540x960)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run starts from the same save: the client saves the farm as it quits,
# with the crops the staff have harvested in the meantime.
VT_RENDER_SAVE_DIR="$work/pristine" build/default/bench_render_content --benchmark_filter=Load >/dev/null 2>&1
cores=${VT_BENCH_CORES:-0,1}
[ "$(nproc)" -ge 2 ] || cores=0
run() {  # size, then the command
    local size=$1
    shift
    LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 ${size}x24" "$@" 2>&1
}
# One line per run: case median p99 slowest-from-the-first-frame first-frame-ms rss
# The drawing floor's one program is compiled once before the rounds, so that
# every round reads it from the driver's shader cache, as the game's runs do.
VT_BARE_DRAW=1 VT_BARE_SCREEN=540x960 run 540x960 "$bare" 2 >/dev/null
floor() {  # name, size, draw flag
    local out
    out=$(VT_BARE_DRAW=$3 VT_BARE_SCREEN=$2 run "$2" "$bare" 600)
    echo "$1@$2 $(sed -n 's/.*median \([0-9.]*\) ms  p99 \([0-9.]*\) ms  max \([0-9.]*\) ms  peak RSS \([0-9.]*\) MB.*/\1 \2 \3/p' <<<"$out") \
$(sed -n 's/^first frame after \([0-9]*\) ms/\1/p' <<<"$out") $(sed -n 's/.*peak RSS \([0-9.]*\) MB.*/\1/p' <<<"$out")" >>"$work/runs"
}
for round in $(seq "$rounds"); do
    for c in "${cases[@]}"; do
        view=${c%@*} size=${c#*@}
        floor floor "$size" 0
        floor floor+draw "$size" 1
        rm -rf "$work/run" && cp -r "$work/pristine" "$work/run"
        # shellcheck disable=SC2086
        # The offline earnings pop-up that greets the late-game save is taken
        # first, so the runs time the view itself.
        out=$(run "$size" "$bin" --data-dir "$work/run" --screen "$size" --view "$view" \
            --script "${VT_RENDER_SCRIPT:-bench/offline_reward_taken.jsonl}" --bench-render 600 ${VT_RENDER_ARGS:-})
        warm=$(sed -n 's/^warm-up: .* slowest \([0-9.]*\) ms.*/\1/p' <<<"$out")
        steady=$(sed -n 's/.*median \([0-9.]*\) ms  p99 \([0-9.]*\) ms  max \([0-9.]*\) ms  peak RSS \([0-9.]*\) MB.*/\1 \2 \3 \4/p' <<<"$out")
        read -r median p99 max rss <<<"$steady"
        slowest=$(awk -v a="$warm" -v b="$max" 'BEGIN { print (a > b ? a : b) }')
        first=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' <<<"$out")
        echo "$c $median $p99 $slowest $first $rss" >>"$work/runs"
        echo "round $round: $c median $median p99 $p99 slowest $slowest first $first ms RSS $rss MB" >&2
    done
done
# Ranges over the rounds: the figures swing between runs on a shared machine.
echo
echo "| run | median | 99th percentile | slowest frame from the first on | first frame | peak RSS |"
echo "|---|---|---|---|---|---|"
awk '{ k = $1; order[k] = order[k] ? order[k] : ++n; name[order[k]] = k
       for (i = 2; i <= 6; ++i) { if (!(k SUBSEP i SUBSEP "lo" in v) || $i < v[k, i, "lo"]) v[k, i, "lo"] = $i
                                  if (!(k SUBSEP i SUBSEP "hi" in v) || $i > v[k, i, "hi"]) v[k, i, "hi"] = $i } }
     END { for (j = 1; j <= n; ++j) { k = name[j]
             printf "| %s | %s–%s ms | %s–%s ms | %s–%s ms | %s–%s ms | %s–%s MB |\n", k,
                    v[k,2,"lo"], v[k,2,"hi"], v[k,3,"lo"], v[k,3,"hi"], v[k,4,"lo"], v[k,4,"hi"], v[k,5,"lo"], v[k,5,"hi"], v[k,6,"lo"], v[k,6,"hi"] } }' "$work/runs"
