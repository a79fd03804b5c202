#!/usr/bin/env bash
# Long runs of the durability checks, on demand.
#   scripts/soak.sh --kills N       N kill -9 trials of random play (default build)
#   scripts/soak.sh --fuzz SECONDS  every fuzz target for SECONDS each, in parallel (clang build)
#   scripts/soak.sh --hours H       H hours of game time of random play (asan build)
# With no arguments: a short round of all three, the damaged-files table and
# the golden replays. Prints one table.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=""
fuzz=""
hours=""
round=""
seed="${VT_SOAK_SEED:-$RANDOM}"
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --fuzz) fuzz="$2"; shift 2 ;;
    --hours) hours="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "usage: $0 [--kills N] [--fuzz SECONDS] [--hours H] [--seed S]" >&2; exit 2 ;;
  esac
done
if [ -z "$kills$fuzz$hours" ]; then
  kills=50
  fuzz=30
  hours=1
  round=1
fi

rows=()
status=0
# Builds the harness in PRESET and runs it with the remaining arguments; the
# harness prints one line of figures.
harness() {
  local preset="$1"; shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"${VT_JOBS:-3}" --target vt_kill_harness veggie-tycoon >/dev/null
  ASAN_OPTIONS=detect_leaks=0 "build/$preset/vt_kill_harness" --binary "build/$preset/veggie-tycoon" \
    --seed "$seed" "$@"
}
figure() { sed -E "s/.*$1 (-?[0-9.]+).*/\1/" <<<"$line"; }
if [ -n "$kills" ]; then
  line="$(harness default --trials "$kills")" || status=1
  echo "$line" >&2
  rows+=("| kill -9 (seed $seed) | trials $(figure 'kill trials') | unloadable $(figure unloadable) | worst loss $(figure 'worst loss') s |")
fi
if [ -n "$hours" ]; then
  # Under ASan and UBSan for faults and invariants; memory is measured on the
  # plain build, whose allocator does not hold freed memory back.
  line="$(harness asan --soak-hours "$hours")" || status=1
  echo "$line" >&2
  game_hours="$(figure 'soak game hours')"
  violations="$(figure 'invariant violations')"
  line="$(harness default --soak-hours "$hours" --memory-limit 5)" || status=1
  echo "$line" >&2
  violations=$((violations + $(figure 'invariant violations')))
  objects="$(sed -E 's/.*scene objects ([0-9]+ -> [0-9]+).*/\1/' <<<"$line")"
  produce="$(sed -E 's/.*produce harvested ([0-9]+) sold ([0-9]+) bought ([0-9]+).*/\1 harvested, \2 sold, \3 bought/' <<<"$line")"
  rows+=("| soak (seed $seed) | game hours $game_hours (asan) + $game_hours | invariant violations $violations (produce: $produce) | memory growth $(figure 'memory growth') %, scene objects $objects |")
fi
if [ -n "$round" ]; then
  cmake --build --preset default -j"${VT_JOBS:-3}" --target vt_tests >/dev/null
  out="$(build/default/vt_tests --gtest_filter='DamagedStoreFiles.*' 2>/dev/null)" || status=1
  damaged="$(grep -Eo '[0-9]+ set aside and recovered, [0-9]+ harmless' <<<"$out" || echo "failed")"
  if build/default/vt_tests --gtest_filter='Replays.*' >/dev/null 2>&1; then same=identical; else same=DIFFERENT; status=1; fi
  replays="$(ls tests/replays/*.jsonl | wc -l)"
  rows+=("| damaged store files | $damaged | | |")
  rows+=("| golden replays | $replays scripts, each run twice | $same | |")
fi
if [ -n "$fuzz" ]; then
  if command -v clang++ >/dev/null 2>&1; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"${VT_JOBS:-3}" >/dev/null
    # One process per target, all at once, so N seconds each costs about N
    # seconds of wall time; the rows are added in a fixed order afterwards.
    names=(settings_values protocol layout)
    pids=()
    for name in "${names[@]}"; do
      target="build/fuzz/fuzz_$name"
      corpus="build/fuzz/corpus/$name"
      crashes_dir="build/fuzz/crashes/$name"
      mkdir -p "$corpus" "$crashes_dir"
      # -timeout: one input running for seconds is a hang worth keeping.
      "$target" -max_total_time="$fuzz" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$crashes_dir/" "$corpus" "tests/fuzz/corpus/$name" >"build/fuzz/fuzz_$name.log" 2>&1 &
      pids+=($!)
    done
    for i in "${!names[@]}"; do
      name="${names[$i]}"
      log="build/fuzz/fuzz_$name.log"
      if wait "${pids[$i]}"; then
        crashes=0
      else
        crashes="$(find "build/fuzz/crashes/$name" -type f | wc -l)"
        status=1
        echo "fuzz_$name found a crash: $log; keep the input under tests/fuzz/regressions/$name/" >&2
      fi
      execs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)"
      cov="$(grep -Eo 'cov: [0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+' || echo 0)"
      rows+=("| fuzz $name (${fuzz} s) | executions $execs | coverage $cov | crashes $crashes |")
    done
  else
    rows+=("| fuzz | skipped: clang++ is not installed | | |")
  fi
fi

echo "| run | | | |"
echo "|---|---|---|---|"
for r in "${rows[@]}"; do echo "$r"; done
exit "$status"
