#!/usr/bin/env bash
# Runs a command and passes its output on line by line; when it has said nothing for 25 seconds, a
# line says it is still at work, so a long build or test run never looks stuck. Ends with the
# command's exit code.
# Usage: heartbeat.sh WHAT COMMAND [ARGS...]   (WHAT: "building", "testing", ...)
set -uo pipefail
what=$1
shift
start=$SECONDS
"$@" 2>&1 | {
  partial=""
  while :; do
    if IFS= read -r -t 25 line; then
      printf '%s%s\n' "$partial" "$line"
      partial=""
    elif [ $? -gt 128 ]; then
      # Time is up: what came of an unfinished line waits for the rest of it.
      partial+=$line
      elapsed=$((SECONDS - start))
      echo "  ... still $what ($((elapsed / 60)) min $((elapsed % 60)) s so far)"
    else
      [ -n "$partial$line" ] && printf '%s%s\n' "$partial" "$line"
      break
    fi
  done
}
exit "${PIPESTATUS[0]}"
