#!/usr/bin/env bash
# Runs a GoogleTest binary as N shards side by side, each one process in a shuffled order; shows
# the output of the shards that failed and how many tests ran and passed over all shards. Each
# shard's output is kept in LOGS/shard-i.log. Usage: run-shards.sh BINARY SHARDS SEED LOGS
set -uo pipefail
binary=$1 shards=$2 seed=$3 logs=$4
rm -rf "$logs"
mkdir -p "$logs"
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
    "$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/shard-$i.log" 2>&1 &
  pids+=($!)
done
# The count of one of GoogleTest's summary lines in a log ("[  PASSED  ] 12 tests."), 0 without it.
count() { sed -n "s/^\[ *$2 *\] \([0-9][0-9]*\) tests\{0,1\}[ .,].*/\1/p" "$1" | head -n 1 | grep . || echo 0; }
failed=0 ran=0 passed=0 failures=0 skipped=0
for ((i = 0; i < shards; i++)); do
  log="$logs/shard-$i.log"
  if ! wait "${pids[$i]}"; then
    failed=$((failed + 1))
    echo "---- shard $i of $shards failed ($log):"
    cat "$log"
  fi
  if ! grep -q '^\[==========\] [0-9]* tests\{0,1\} from .* ran' "$log"; then
    echo "shard $i of $shards ended before it could count its tests ($log)"
  fi
  ran=$((ran + $(count "$log" "==========")))
  passed=$((passed + $(count "$log" PASSED)))
  failures=$((failures + $(count "$log" FAILED)))
  skipped=$((skipped + $(count "$log" SKIPPED)))
done
summary="$ran tests ran, $passed passed"
[ "$failures" -gt 0 ] && summary="$summary, $failures failed"
[ "$skipped" -gt 0 ] && summary="$summary, $skipped skipped"
if [ $failed -eq 0 ]; then
  echo "All $shards shards passed: $summary (logs in $logs)."
else
  echo "$failed of $shards shards failed: $summary (logs in $logs)."
fi
exit $((failed > 0))
