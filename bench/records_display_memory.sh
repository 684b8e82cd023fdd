#!/bin/sh
# The records display at 1,000 / 10,000 / 100,000 / 1,000,000 records, each size in a process of
# its own so its peak memory is its own: open and re-sort times, and the peak over the process's
# memory before the opening (VmHWM).
#   bench/records_display_memory.sh [path/to/kwbench]
set -eu
bench=${1:-"$(dirname "$0")/../build/bench/kwbench"}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
field() { printf '%s\n' "$1" | sed -n "s/.*\"$2\": *\([0-9.e+-]*\).*/\1/p" | head -n 1; }
for n in 1000 10000 100000 1000000; do
  out=$("$bench" --benchmark_filter="^BM_RecordsDisplayShown/$n/" --benchmark_format=json 2>/dev/null)
  awk -v n="$n" -v o="$(field "$out" open_ms)" -v r="$(field "$out" resort_ms)" -v p="$(field "$out" peak_over_kB)" \
    -v b="$(field "$out" base_kB)" \
    'BEGIN { printf "%8d records   open %9.1f ms   re-sort %9.1f ms   peak +%7.1f MB (process before: %.1f MB)\n", n, o, r, p / 1024, b / 1024 }'
done
