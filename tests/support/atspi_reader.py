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
#   "quit"
# It says {"ready": true} once it has found the application.
import json
import sys
import time

import pyatspi
from gi.repository import GLib

APP = sys.argv[1] if len(sys.argv) > 1 else "kwtests"
events = []


def say(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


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
    pyatspi.Registry.registerEventListener(heard, "object", "window:activate")
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    GLib.idle_add(lambda: say({"ready": True}) and False)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
