#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every libFuzzer target of tests/fuzz for SECONDS each (default 60), all at once, on the
# committed seed corpus plus what earlier runs found (kept in build/fuzz/corpus/). Builds the
# fuzz preset first. Prints one line per target with its executions; exits 1 if any target
# found a crash, a leak or a timeout, whose input libFuzzer then leaves in build/fuzz/findings/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(script_parser section_loader level_table save_file notch_info ad_notifications
    ads_config window_state)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

build=build/fuzz
mkdir -p "$build/findings"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  dict=()  # the JSON words for the targets that read JSON
  case $target in
    script_parser | section_loader | level_table | ads_config | window_state)
      dict=(-dict=tests/fuzz/json.dict) ;;
  esac
  # Bounds on memory and time turn a hang or a blow-up into a finding instead of a stuck run.
  "$build/bin/${target}_fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$build/corpus/$target" "tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FOUND; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz $target: $status, $runs executions in $seconds s"
  [ "$status" = ok ] || tail -n 40 "$build/$target.log"
done
exit $failed
