#!/usr/bin/env bash
# Runs a GoogleTest binary as N shards side by side, each one process in a shuffled order, and
# shows the output of the shards that failed. Usage: run-shards.sh BINARY SHARDS SEED
set -uo pipefail
binary=$1 shards=$2 seed=$3
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
    "$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/$i" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < shards; i++)); do
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "---- shard $i of $shards failed:"
    grep -v "propagateSizeHints" "$logs/$i"
  fi
done
if [ $failed -eq 0 ]; then
  echo "All $shards shards passed."
fi
exit $failed
