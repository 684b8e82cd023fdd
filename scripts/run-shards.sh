#!/usr/bin/env bash
# Runs a GoogleTest binary as N shards, each one process in a shuffled order, at most P of them
# side by side (all N by default); shows a line with the counts of each shard as it finishes, then
# the output of the shards that failed and how many tests ran and passed over all shards. Each
# shard's output is kept in LOGS/shard-i.log.
# Usage: run-shards.sh BINARY SHARDS SEED LOGS [P]
# A few more shards than processes keep every processor busy to the end: the tests differ widely
# in length, and a shard that is done early leaves room for the next.
set -uo pipefail
binary=$1 shards=$2 seed=$3 logs=$4 side_by_side=${5:-$2}
rm -rf "$logs"
mkdir -p "$logs"
# The count of one of GoogleTest's summary lines in a log ("[  PASSED  ] 12 tests."), 0 without it;
# the last such line, the shard's own (a failure may show a child run's summary before it).
count() { sed -n "s/^\[ *$2 *\] \([0-9][0-9]*\) tests\{0,1\}[ .,].*/\1/p" "$1" | tail -n 1 | grep . || echo 0; }
# Each shard's exit code lands in LOGS/shard-i.rc; a line says how it went and how many are done.
run_shard() {
  local log="$logs/shard-$1.log" rc
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$1 \
    "$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1
  rc=$?
  local how="done"
  [ "$rc" -ne 0 ] && how="FAILED"
  # One shard at a time, so each line counts the shards done so far once.
  (
    flock 9
    echo $rc >"$logs/shard-$1.rc"
    echo "shard $1 of $shards $how: $(count "$log" "==========") tests ran, $(count "$log" PASSED) passed" \
      "($(find "$logs" -name 'shard-*.rc' | wc -l) of $shards shards done)"
  ) 9>"$logs/.done.lock"
}
running=0
for ((i = 0; i < shards; i++)); do
  if [ "$running" -ge "$side_by_side" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_shard "$i" &
  running=$((running + 1))
done
wait
failed=0 ran=0 passed=0 failures=0 skipped=0
for ((i = 0; i < shards; i++)); do
  log="$logs/shard-$i.log"
  if [ "$(cat "$logs/shard-$i.rc" 2>/dev/null)" != 0 ]; then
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
