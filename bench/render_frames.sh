#!/usr/bin/env bash
# Frame times of the desktop client on the late-game save, the way the README
# reports them: Mesa's software renderer on two cores, a 540 x 960 window under
# Xvfb, 600 frames after the warm-up, three runs per view.
#   bench/render_frames.sh [farm|store ...]     (default: farm store)
# Build first (./test.sh or cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/veggie-tycoon
[ -x "$bin" ] && [ -x build/default/bench_render_content ] || { echo "build the default preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run starts from the same save: the client saves the farm as it quits,
# with the crops the staff have harvested in the meantime.
VT_RENDER_SAVE_DIR="$work/pristine" build/default/bench_render_content --benchmark_filter=Load >/dev/null 2>&1
save="$work/run"
cores=0,1
[ "$(nproc)" -ge 2 ] || cores=0
views=("$@")
[ ${#views[@]} -gt 0 ] || views=(farm store)
for view in "${views[@]}"; do
    for run in 1 2 3; do
        echo "== $view, run $run"
        rm -rf "$save" && cp -r "$work/pristine" "$save"
        LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 540x960x24" \
            "$bin" --data-dir "$save" --view "$view" --bench-render 600 2>&1 |
            grep -E "first frame|^warm-up|^frames|^mean|^last frame" | sed 's/^\[[^]]*\] \[info\] //'
    done
done
