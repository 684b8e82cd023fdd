#!/bin/sh
# Start-up of a process with only the main menu up, beside processes with only a bare window of
# the same size and with only a one-button window (the least any text costs): peak memory
# (VmHWM), the time from the launch of the process to the window's first paint, and from the
# window's construction to that paint. Also the standard edition's real start: the splash from
# the launch, and the main menu from the click on "Click to Continue" to its paint, against the
# bare window's construction to paint; once clicked at once, once after 400 ms of reading.
# Each run is a process of its own; medians at the end.
#   bench/startup_memory.sh [path/to/kwbench] [runs]
set -eu
bench=${1:-"$(dirname "$0")/../build/bench/kwbench"}
runs=${2:-9}
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
table=$(mktemp)
trap 'rm -f "$table"' EXIT

field() { printf '%s\n' "$1" | sed -n "s/.*\"$2\": *\([0-9.e+-]*\).*/\1/p" | head -n 1; }

measure() {
  start=$(date +%s%N)
  out=$("$bench" --benchmark_filter="^$1(/|\$)" --benchmark_format=json 2>/dev/null)
  kb=$(field "$out" VmHWM_kB)
  at=$(field "$out" "${3:-painted_at_ms}")
  ms=$(field "$out" first_paint_ms)
  cpu=$(field "$out" first_paint_cpu_ms)
  if [ -z "$kb" ] || [ -z "$at" ] || [ -z "$ms" ]; then
    echo "$2: no figure (did $1 run?)" >&2
    exit 1
  fi
  awk -v n="$2" -v kb="$kb" -v at="$at" -v start="$start" -v ms="$ms" -v cpu="$cpu" \
    'BEGIN { printf "%s\t%.0f\t%.1f\t%.1f\t%.2f\n", n, kb, at - start / 1e6, ms, cpu }' >>"$table"
}

# Taken in turns, so a change in the machine's load falls on all three alike.
i=0
while [ "$i" -lt "$runs" ]; do
  measure BM_PeakMemoryMainMenu "main menu"
  measure BM_PeakMemoryReference/BareWindow "bare window"
  measure BM_PeakMemoryReference/OneButtonWindow "one button"
  measure BM_PeakMemorySplashThenMainMenu/1 "click at once" splash_painted_at_ms
  measure BM_PeakMemorySplashThenMainMenu/400 "click later" splash_painted_at_ms
  i=$((i + 1))
done

# Median of each column per window, then the main menu against the bare window.
sort -t "$(printf '\t')" -k1,1 "$table" | awk -F '\t' '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function flush() {
    if (name == "") return
    k = median(kbs, n); l = median(ls, n); w = median(ws, n); c = median(cs, n)
    printf "%-13s VmHWM %6.0f kB (%4.1f MB)   launch to paint %6.1f ms   window to paint %5.1f ms (CPU %5.1f ms)   (%d runs)\n", name, k, k / 1024, l, w, c, n
    L[name] = l; W[name] = w; C[name] = c
    delete kbs; delete ls; delete ws; delete cs; n = 0
  }
  $1 != name { flush(); name = $1 }
  { n++; kbs[n] = $2; ls[n] = $3; ws[n] = $4; cs[n] = $5 }
  END {
    flush()
    if (L["bare window"] > 0) {
      printf "main menu / bare window: launch to paint %.2fx, window to paint %.1fx\n", L["main menu"] / L["bare window"], W["main menu"] / W["bare window"]
      printf "splash / bare window: launch to paint %.2fx\n", L["click at once"] / L["bare window"]
      printf "main menu after \"Click to Continue\" (click to paint) / bare window (window to paint):\n"
      printf "  clicked at once:        %.2fx, in CPU time %.2fx\n", W["click at once"] / W["bare window"], C["click at once"] / C["bare window"]
      printf "  clicked after 400 ms:   %.2fx, in CPU time %.2fx\n", W["click later"] / W["bare window"], C["click later"] / C["bare window"]
      printf "main menu / bare window, window to paint in CPU time: %.2fx\n", C["main menu"] / C["bare window"]
    }
  }'
