#!/bin/sh
# The next problem of every type at pixel ratios 1 and 2 (a desktop at 100 % and at 200 %), side
# by side: the median, over the problems of one practice run, of the time from the click on "Try a
# Different Problem" to the new problem painted, and the slowest one; and the types over one
# 60 Hz frame (16.7 ms).
#   bench/next_problem.sh [path/to/kwbench]
set -eu
bench=${1:-"$(dirname "$0")/../build/bench/kwbench"}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
one=$(mktemp)
two=$(mktemp)
trap 'rm -f "$one" "$two"' EXIT

out=$(mktemp)
trap 'rm -f "$one" "$two" "$out"' EXIT

# Every type the bench has, as listed by it: "BM_NextProblem/7/iterations:25/manual_time" -> "7".
types=$("$bench" --benchmark_list_tests --benchmark_filter='^BM_NextProblem/' 2>/dev/null | cut -d/ -f2 | sort -un)
if [ -z "$types" ]; then
  echo "next_problem.sh: $bench lists no BM_NextProblem types" >&2
  exit 1
fi

# "BM_NextProblem/7/iterations:25/manual_time ... max_ms=2.1 median_ms=1.7 ratio=1" -> "7 1.7 2.1".
# A type without its figures did not finish: the script fails naming it.
figures() {
  status=0
  "$bench" --ratio="$1" --benchmark_filter='^BM_NextProblem/' >"$out" 2>&1 || status=$?
  awk '
    /^BM_NextProblem\// {
      split($1, part, "/"); med = ""; max = ""
      for (i = 2; i <= NF; i++) {
        if ($i ~ /^median_ms=/) med = substr($i, 11)
        if ($i ~ /^max_ms=/) max = substr($i, 8)
      }
      if (med != "" && max != "") print part[2], med, max
    }' "$out" >"$2"
  missing=""
  for t in $types; do
    awk -v t="$t" '$1 == t { found = 1 } END { exit !found }' "$2" || missing="$missing $t"
  done
  if [ -n "$missing" ]; then
    grep -E 'ERROR|did not' "$out" >&2 || true
    echo "next_problem.sh: at ratio $1 these types did not finish:$missing (kwbench exit status $status)" >&2
    exit 1
  fi
}

figures 1 "$one"
figures 2 "$two"
awk -v frame=16.7 '
  NR == FNR { med1[$1] = $2; max1[$1] = $3; next }
  { med2[$1] = $2; max2[$1] = $3; types[++n] = $1 }
  END {
    printf "%-5s %14s %14s %14s %14s\n", "type", "ratio 1 ms", "(slowest)", "ratio 2 ms", "(slowest)"
    for (i = 1; i <= n; i++) {
      t = types[i]
      printf "%-5s %14.2f %14.2f %14.2f %14.2f\n", t, med1[t], max1[t], med2[t], max2[t]
      if (med1[t] > frame) over1++
      if (med2[t] > frame) over2++
    }
    printf "types over one frame (%.1f ms), by the median: ratio 1 %d, ratio 2 %d\n", frame, over1, over2
  }' "$one" "$two"
