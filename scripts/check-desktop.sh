#!/usr/bin/env bash
# Says whether the program's windows can be shown here: a desktop session names its display in
# DISPLAY or WAYLAND_DISPLAY (QT_QPA_PLATFORM names a window system of the user's own choice).
# Run before anything is installed or built, so a run without a desktop stops at once.
# Usage: check-desktop.sh COMMAND   (how the user called the build: "make" or "bash make.sh")
command=${1:-make}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "$command run needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Without one, run the tests headless instead: $command test" >&2
  exit 1
fi
