#!/usr/bin/env bash
# Measures the figures the README gives for CI on two cores: a fresh clone of this tree's last
# commit in a temporary folder, `make test` and then `make sanitize` each timed on processors 0
# and 1 alone (JOBS=2), then the room build/ and build-asan/ take. Run it on an otherwise quiet
# machine: the load before each half is shown beside its time, since other work makes every
# figure grow. Each half says every 25 seconds how far it has come.
# Usage: bash scripts/time-ci.sh [--keep] [FOLDER]
#   FOLDER: where the clone and the two logs go (a new temporary folder by default). The clone
#   (about 1.2 GB once built) is removed at the end, also after a failure or an interrupt, unless
#   --keep is given; the logs stay.
set -uo pipefail
keep=false
if [ "${1:-}" = --keep ]; then
  keep=true
  shift
fi
tree=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 1
work=${1:-$(mktemp -d)}
clone=$work/clone
running=""

finish() {
  # A half still at work (after an interrupt) is ended whole before its folder goes.
  if [ -n "$running" ]; then
    kill -TERM -- "-$running" 2>/dev/null
    wait "$running" 2>/dev/null
  fi
  if ! $keep && [ -d "$clone" ]; then
    rm -rf "$clone"
    echo "removed the clone $clone (--keep keeps it)"
  fi
}
trap finish EXIT
trap 'echo "interrupted"; exit 130' INT
trap 'echo "ended"; exit 143' TERM

git clone -q "$tree" "$clone" || exit 1
cd "$clone" || exit 1
bash scripts/install-deps.sh || exit 1
minutes() { awk -v s=$(($SECONDS - $1)) 'BEGIN { printf "%5.1f", s / 60 }'; }

# Runs `make $1` on processors 0 and 1 into its log; every 25 seconds a line says how long it has
# run and what it last wrote.
half() {
  local name=$1 log=$work/$1.log load start said rc last
  load=$(cut -d' ' -f1 /proc/loadavg)
  start=$SECONDS
  said=$SECONDS
  # A process group of its own, so that an interrupt ends every process the half started.
  set -m
  taskset -c 0,1 make "$name" JOBS=2 >"$log" 2>&1 &
  running=$!
  set +m
  while kill -0 "$running" 2>/dev/null; do
    sleep 1
    if ((SECONDS - said >= 25)) && kill -0 "$running" 2>/dev/null; then
      last=$(tail -n 1 "$log" | tr -d '\r' | cut -c 1-100)
      printf '  ... make %s: %d min %d s so far: %s\n' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) \
        "$last"
      said=$SECONDS
    fi
  done
  wait "$running"
  rc=$?
  running=""
  printf '%-13s %s min  (exit %d, load %s before; log in %s)\n' "make $name" "$(minutes "$start")" "$rc" "$load" "$log"
}
start=$SECONDS
half test
half sanitize
printf '%-13s %s min\n' "in all" "$(minutes "$start")"
du -sm build build-asan | awk '{ printf "%-11s %5d MB\n", $2 "/", $1 }'
