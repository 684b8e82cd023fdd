#!/usr/bin/python3
"""Every script the README gives as a command to type (a code span that begins with the script's path
in the tree, no interpreter before it) runs as written: it has its run bit and says what runs it in
its first line. A script given as `bash path` or `python3 path` is not held to it.

    tests/layout/readme_scripts.py README.md"""
import os
import re
import sys

SPAN = re.compile(r"`([^`]+)`")
SCRIPT = re.compile(r"^(?:\./)?([\w./-]+\.(?:py|sh))(?:\s|$)")


def faults(readme):
    root = os.path.dirname(os.path.abspath(readme))
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    found = []
    # A span may run over a line's end; one blank stands for it.
    for span in SPAN.findall(text.replace("\n", " ")):
        m = SCRIPT.match(span.strip())
        if not m:
            continue
        path = os.path.join(root, m.group(1))
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            first = f.readline()
        if not os.access(path, os.X_OK):
            found.append(f"{m.group(1)}: the README gives `{span}`, but it has no run bit (git update-index --chmod=+x)")
        if not first.startswith(b"#!"):
            found.append(f"{m.group(1)}: the README gives `{span}`, but its first line does not say what runs it")
    return found


if __name__ == "__main__":
    problems = faults(sys.argv[1])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
