#!/usr/bin/env bash
# Long runs of the durability checks, on demand.
#   scripts/soak.sh --kills N       N kill -9 trials of random play (default build)
#   scripts/soak.sh --fuzz SECONDS  every fuzz target for SECONDS each (clang build)
# With no arguments: a short round of both. Prints one table.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=""
fuzz=""
seed="${VT_SOAK_SEED:-$RANDOM}"
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --fuzz) fuzz="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "usage: $0 [--kills N] [--fuzz SECONDS] [--seed S]" >&2; exit 2 ;;
  esac
done
if [ -z "$kills" ] && [ -z "$fuzz" ]; then
  kills=50
  fuzz=30
fi

rows=()
status=0
if [ -n "$kills" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j"${VT_JOBS:-3}" --target vt_kill_harness veggie-tycoon >/dev/null
  line="$(build/default/vt_kill_harness --binary build/default/veggie-tycoon --trials "$kills" --seed "$seed")" || status=1
  echo "$line" >&2
  trials="$(sed -E 's/.*kill trials ([0-9]+).*/\1/' <<<"$line")"
  unloadable="$(sed -E 's/.*unloadable ([0-9]+).*/\1/' <<<"$line")"
  loss="$(sed -E 's/.*worst loss ([0-9.]+) s.*/\1/' <<<"$line")"
  rows+=("| kill -9 (seed $seed) | trials $trials | unloadable $unloadable | worst loss $loss s |")
fi
if [ -n "$fuzz" ]; then
  if command -v clang++ >/dev/null 2>&1; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"${VT_JOBS:-3}" >/dev/null
    for name in settings_values protocol layout; do
      target="build/fuzz/fuzz_$name"
      corpus="build/fuzz/corpus/$name"
      crashes_dir="build/fuzz/crashes/$name"
      mkdir -p "$corpus" "$crashes_dir"
      log="build/fuzz/fuzz_$name.log"
      # -timeout: one input running for seconds is a hang worth keeping.
      if "$target" -max_total_time="$fuzz" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
          -artifact_prefix="$crashes_dir/" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
        crashes=0
      else
        crashes="$(find "$crashes_dir" -type f | wc -l)"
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
