#!/usr/bin/python3
# A screen reader's ears for bench/bridge_next_problem.sh: asks the accessibility bus for every
# event a screen reader asks for, and looks at each event's source as a reader does (its name and
# role), so the toolkit's bridge sends and answers what it would under Orca. Counts the events by
# kind; on "count" read from standard input prints the total since the last count, on end of input
# quits.
import sys

import pyatspi
from gi.repository import GLib

counted = {}


def heard(event):
    counted[event.type] = counted.get(event.type, 0) + 1
    try:
        source = event.source
        _ = (source.name, source.getRole())
    except Exception:
        pass


def command(channel, condition):
    line = sys.stdin.readline()
    if not line or line.strip() == "quit":
        pyatspi.Registry.stop()
        return False
    total = sum(counted.values())
    kinds = " ".join("%s=%d" % kv for kv in sorted(counted.items(), key=lambda kv: -kv[1]))
    sys.stdout.write("%d %s\n" % (total, kinds))
    sys.stdout.flush()
    counted.clear()
    return True


def ready():
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    return False


def main():
    pyatspi.Registry.registerEventListener(heard, "object", "window", "focus", "document")
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    GLib.idle_add(ready)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
