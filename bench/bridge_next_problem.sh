#!/bin/sh
# The next problem with a screen reader's bridge on and off, side by side: BM_NextProblem run on a
# virtual X server under its own session and accessibility bus, with a listener that asks for every
# event a screen reader asks for (bench/atspi_listener.py), in rounds that alternate the bridge on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) and off, which goes first changing each round. Each type of
# each round is a pair: the median time of its next problems with the bridge on over the same off.
# Prints, per type, the updates a new problem sends to the bridge and the pair's ratios; then the
# median ratio, the pairs slower with the bridge on, and the events the listener heard a problem.
#   bench/bridge_next_problem.sh [path/to/kwbench] [rounds] [types filter, e.g. "1|7|34"]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=$(realpath "${1:-$here/../build/bench/kwbench}")
rounds=${2:-2}
filter=${3:-"[0-9]+"}
for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "bridge_next_problem.sh: needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "bridge_next_problem.sh: needs python3-pyatspi" >&2; exit 1; }

if [ -z "${KW_BRIDGE_INNER:-}" ]; then
  work=$(mktemp -d)
  xpid=""
  trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
  # Xvfb picks a free display and writes its number once it listens.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xpid=$!
  i=0
  while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ -s "$work/display" ] || { echo "bridge_next_problem.sh: Xvfb did not come up" >&2; exit 1; }
  # The bus daemons' chatter is kept aside, shown only when the run fails.
  status=0
  DISPLAY=":$(cat "$work/display")" KW_BRIDGE_INNER="$work" \
    dbus-run-session -- sh "$here/bridge_next_problem.sh" "$bench" "$rounds" "$filter" 2>"$work/bus.log" || status=$?
  [ "$status" -eq 0 ] || cat "$work/bus.log" >&2
  exit "$status"
fi

# Inside the session bus.
work=$KW_BRIDGE_INNER
mkfifo "$work/ask"
/usr/bin/python3 "$here/atspi_listener.py" <"$work/ask" >"$work/heard" 2>/dev/null &
lpid=$!
exec 4>"$work/ask"
trap 'echo quit >&4; exec 4>&-; wait "$lpid" 2>/dev/null || true' EXIT
i=0
while ! grep -q ready "$work/heard" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
grep -q ready "$work/heard" || { echo "bridge_next_problem.sh: the listener found no accessibility bus" >&2; exit 1; }

# One run of the bench: "type median_ms a11y_events bridge" a line.
run() {
  if [ "$1" = on ]; then
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$bench" --benchmark_filter="^BM_NextProblem/($filter)/" >"$work/out" 2>&1
  else
    env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM=xcb "$bench" --benchmark_filter="^BM_NextProblem/($filter)/" >"$work/out" 2>&1
  fi
  awk '/^BM_NextProblem\// {
         split($1, part, "/"); med = ""; ev = ""; br = ""
         for (i = 2; i <= NF; i++) {
           if ($i ~ /^median_ms=/) med = substr($i, 11)
           if ($i ~ /^a11y_events=/) ev = substr($i, 13)
           if ($i ~ /^bridge=/) br = substr($i, 8)
         }
         if (med != "") print part[2], med, ev, br
       }' "$work/out" >"$2"
  [ -s "$2" ] || { cat "$work/out" >&2; echo "bridge_next_problem.sh: the bench gave no figures" >&2; exit 1; }
}

: >"$work/pairs"
: >"$work/kinds"
# The listener's count since its last one ("N kind=n ..."), added to heard.
heard=0
count() {
  before=$(wc -l <"$work/heard")
  echo count >&4
  while [ "$(wc -l <"$work/heard")" -le "$before" ]; do sleep 0.05; done
  last=$(tail -n 1 "$work/heard" | cut -d' ' -f1)
  heard=$((heard + last))
  tail -n 1 "$work/heard" | cut -d' ' -f2- | tr ' ' '\n' >>"$work/kinds"
}
r=1
while [ $r -le "$rounds" ]; do
  if [ $((r % 2)) -eq 1 ]; then order="on off"; else order="off on"; fi
  for mode in $order; do
    run "$mode" "$work/$mode"
    count
  done
  # "type on_ms off_ms updates bridge_on bridge_off"
  awk 'NR == FNR { on[$1] = $2; ev[$1] = $3; bon[$1] = $4; next }
       ($1 in on) { print $1, on[$1], $2, ev[$1], bon[$1], $4 }' "$work/on" "$work/off" >>"$work/pairs"
  r=$((r + 1))
done
# The listener hears the events a while after they are sent: all of them are in once it hears none.
last=1
while [ "$last" -ne 0 ]; do sleep 1; count; done

awk -v heard="$heard" -v rounds="$rounds" '
  { n++; t[n] = $1; on[n] = $2; off[n] = $3; ev[n] = $4; ratio[n] = $3 > 0 ? $2 / $3 : 0
    if ($5 != 1 || $6 != 0) bad++
    if (ratio[n] > 1) slower++
    r[n] = ratio[n]; evs[n] = $4 }
  END {
    printf "%-5s %10s %10s %7s %14s\n", "type", "on ms", "off ms", "ratio", "updates/problem"
    for (i = 1; i <= n; i++) printf "%-5s %10.2f %10.2f %7.2f %14d\n", t[i], on[i], off[i], ratio[i], ev[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) {
      if (r[j] < r[i]) { x = r[i]; r[i] = r[j]; r[j] = x }
      if (evs[j] < evs[i]) { x = evs[i]; evs[i] = evs[j]; evs[j] = x }
    }
    med = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
    printf "pairs %d: median ratio bridge on / off %.3f, slower with the bridge on in %d\n", n, med, slower
    printf "updates sent to the bridge a new problem: median %d, most %d\n", evs[int((n + 1) / 2)], evs[n]
    printf "events the listener heard a problem (its whole practice cycle, bridge on): %.1f\n", heard / n / 25
    if (bad) printf "WARNING: %d pairs did not have the bridge on and off as asked\n", bad
  }' "$work/pairs"
echo "events the listener heard, by kind, a problem:"
awk -F= -v n="$(wc -l <"$work/pairs")" 'NF == 2 { k[$1] += $2 } END { for (x in k) printf "  %-45s %7.1f\n", x, k[x] / n / 25 }' \
  "$work/kinds" | sort -k2 -rn | head -n 10
