#!/usr/bin/env bash
# Measures the figures the README gives for CI on two cores: a fresh clone of this tree's last
# commit in a temporary folder, `make test` and then `make sanitize` each timed on processors 0
# and 1 alone (JOBS=2), then the room build/ and build-asan/ take. Run it on an otherwise quiet
# machine: the load before each half is shown beside its time, since other work makes every
# figure grow. Usage: bash scripts/time-ci.sh [FOLDER]   (FOLDER: where the clone goes; kept)
set -uo pipefail
tree=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=${1:-$(mktemp -d)}
git clone -q "$tree" "$work/clone" || exit 1
cd "$work/clone" || exit 1
bash scripts/install-deps.sh || exit 1
minutes() { awk -v s=$(($SECONDS - $1)) 'BEGIN { printf "%5.1f", s / 60 }'; }
half() {
  local load start rc
  load=$(cut -d' ' -f1 /proc/loadavg)
  start=$SECONDS
  taskset -c 0,1 make "$1" JOBS=2 >"$work/$1.log" 2>&1
  rc=$?
  printf '%-13s %s min  (exit %d, load %s before; log in %s)\n' "make $1" "$(minutes "$start")" "$rc" "$load" \
    "$work/$1.log"
}
start=$SECONDS
half test
half sanitize
printf '%-13s %s min\n' "in all" "$(minutes "$start")"
du -sm build build-asan | awk '{ printf "%-11s %5d MB\n", $2 "/", $1 }'
