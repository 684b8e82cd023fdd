#!/usr/bin/python3
# The screen reader's side of the accessibility check: reads the program's accessibility tree
# through AT-SPI from outside the process, as a screen reader does, and notes the events a screen
# reader hears (focus, windows activated, names changed).
#
# Started by the program under test with the name of its application as the argument; speaks one
# JSON object a line on standard output, answering commands read a line at a time:
#   "tree"    the problem form: the text of each text shown (the question, the explanation page) by
#             its object path, the answer boxes' names, the figures' names
#   "events"  the focus and window events heard since the last "events", each with its source's
#             name, role, description and object path
#   "walk"    reads the whole tree over and over, as fast as it can, as an assistive client that
#             reads everything may: each node's name, role, state and child count, then each child
#             by its index, and on into it; until "stop". It hears no events meanwhile, and answers
#             between two nodes.
#   "read"    how far it has read: how many whole readings it made, the nodes it read, the
#             children that were gone when it came to their index (the parent had fewer by then) and
#             the calls that failed
#   "stop"    the same, and it stops reading
#   "quit"
# It says {"ready": true} once it has found the application.
import json
import os
import sys
import time

import pyatspi
from gi.repository import GLib

APP = sys.argv[1] if len(sys.argv) > 1 else "kwtests"
events = []


def say(obj):
    try:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()
    except BrokenPipeError:
        # The program is gone (it died as it was read): so is the reader, saying nothing more.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        pyatspi.Registry.stop()


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP:
            return app
    return None


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def walk(acc, found):
    try:
        role = acc.getRole()
        name = acc.name or ""
    except Exception:
        return
    # A screen reader meets only what is shown.
    if not showing(acc):
        return
    if role == pyatspi.ROLE_PUSH_BUTTON and len(name) >= 2 and name[0] in "ABCDE" and name[1] == ":":
        found["boxes"].append({"name": name, "role": acc.getRoleName()})
    elif role == pyatspi.ROLE_IMAGE and name:
        found["figures"].append(name)
    else:
        # Which text it is, the program knows by its path.
        text = text_of(acc)
        if text is not None:
            found["texts"][acc.path] = {"name": name, "text": text, "role": acc.getRoleName()}
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, found)


def tree():
    app = find_app()
    found = {"texts": {}, "boxes": [], "figures": []}
    if app is not None:
        walk(app, found)
    return found


walking = None


# Reads a node and everything under it, a node at a time (yielding after each), as a client that
# reads everything does: its name, role, state and child count, then each child by its index and on
# into it before the next index. What it meets goes in the tally.
def read_whole(acc, tally):
    try:
        acc.name
        acc.getRole()
        acc.getState()
        count = acc.childCount
    except Exception:
        tally["failed"] += 1
        return
    tally["nodes"] += 1
    yield
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            tally["failed"] += 1
            continue
        if child is None:
            tally["gone"] += 1
        else:
            yield from read_whole(child, tally)


# A node further, between commands; a new reading from the application once one is whole.
def read_on():
    if walking is None:
        return False
    if walking["reading"] is None:
        app = find_app()
        walking["reading"] = read_whole(app, walking) if app is not None else iter(())
    try:
        next(walking["reading"])
    except StopIteration:
        walking["reading"] = None
        walking["walks"] += 1
    return True


def tally():
    return {k: v for k, v in (walking or {}).items() if k != "reading"}


LISTENED = ("object", "window:activate")
KEPT = ("object:state-changed:focused", "window:activate", "object:property-change:accessible-name",
        "object:text-changed")


def heard(event):
    if not event.type.startswith(KEPT):
        return
    try:
        source = event.source
        entry = {"type": event.type, "detail": event.detail1, "name": source.name or "",
                 "role": source.getRoleName(), "description": source.description or "",
                 # Which object it is: a screen reader speaks a focus only when it moves to another.
                 "path": source.path or ""}
        # What a text change inserts or deletes, which a reader echoes.
        if event.type.startswith("object:text-changed") and isinstance(event.any_data, str):
            entry["text"] = event.any_data
    except Exception:
        return
    events.append(entry)


def command(channel, condition):
    global walking
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    what = line.strip()
    if what == "tree":
        say(tree())
    elif what == "events":
        say({"events": events[:]})
        events.clear()
    elif what == "walk":
        if walking is None:
            walking = {"walks": 0, "nodes": 0, "gone": 0, "failed": 0, "reading": None}
            # Reading, not listening: the events would take its turns.
            pyatspi.Registry.deregisterEventListener(heard, *LISTENED)
            GLib.idle_add(read_on)
        say({"walking": True})
    elif what == "read":
        say(tally())
    elif what == "stop":
        if walking is not None:
            pyatspi.Registry.registerEventListener(heard, *LISTENED)
        said, walking = tally(), None
        say(said)
    elif what == "quit":
        pyatspi.Registry.stop()
        return False
    else:
        say({"error": "unknown command " + what})
    return True


def main():
    deadline = time.time() + 30
    while find_app() is None:
        if time.time() > deadline:
            say({"ready": False})
            return 1
        time.sleep(0.1)
    # The toolkit's bridge sends only the classes of events a listener asked for, by its own spelling
    # of their names: ask for every object event and keep those of interest.
    pyatspi.Registry.registerEventListener(heard, *LISTENED)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    GLib.idle_add(lambda: say({"ready": True}) and False)
    # No thread of its own: the toolkit's pause for other threads at every turn would only slow it.
    pyatspi.Registry.start(gil=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
