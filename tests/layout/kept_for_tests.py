#!/usr/bin/python3
# What the program keeps only for its tests. The program as its main reaches it (an edition linked
# with only the functions main can reach) is compared with what the tests and the benchmarks call of
# the layers' functions: a function they call that the program does not hold is kept for them alone.
# Each such function must be named in the list of what is kept for tests (a pattern, then why), and
# each name there must still be one: kept for tests, called by none of the program's own code. An
# injection point, a reset of the run state and a small read-only observer belong there; a second
# implementation, a test's double or oracle belongs in tests/support/, and an API no module uses
# goes. A function the program uses only inlined, it holds all the same (its debug information says
# where it was inlined), so an optimised build does not make a test's call look like its own.
#
# Run as: kept_for_tests.py --program EXE --layers LIB.a... --users DIR --kept KEPT.txt
# (DIR holds users-<target>.txt for each target that uses the layers: its object files, one a line)
import argparse
import fnmatch
import glob
import os
import re
import subprocess
import sys

TEXT_TYPES = set("TtWw")


def nm(path, *flags):
    out = subprocess.run(["nm", "-P", *flags, path], capture_output=True, text=True, errors="replace")
    if out.returncode != 0:
        sys.exit(f"nm {path} failed: {out.stderr.strip()}")
    return [line.split() for line in out.stdout.splitlines() if line and not line.endswith(":")]


def defined_functions(path):
    return {f[0] for f in nm(path, "--defined-only") if len(f) >= 2 and f[1] in TEXT_TYPES}


def undefined(path):
    return {f[0] for f in nm(path, "--undefined-only") if len(f) >= 2 and f[1] == "U"}


def demangle(names):
    names = sorted(names)
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    return dict(zip(names, out.stdout.splitlines()))


def top_level(text):
    """The places and characters of text outside template arguments."""
    depth = 0
    for i, c in enumerate(text):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            yield i, c


def qualified_name(demangled):
    """The function's own name with its scopes, without return type, parameters or ABI tags."""
    text = demangled.replace("(anonymous namespace)", "{anonymous}").replace("[abi:cxx11]", "")
    text = text[: next((i for i, c in top_level(text) if c == "("), len(text))]
    # A template function's demangled name starts with its return type.
    return text[max((i + 1 for i, c in top_level(text) if c == " "), default=0) :]


def inlined_in_program(program):
    """Linkage names of the functions inlined into code the program holds."""
    proc = subprocess.Popen(["readelf", "--wide", "--debug-dump=info", program], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, errors="replace")
    die = re.compile(r"^ <\d+><([0-9a-f]+)>: Abbrev Number: \d+ \((\w+)\)")
    attr = re.compile(r"^\s+<[0-9a-f]+>\s+(DW_AT_\w+)\s*: (.*)$")
    ref = re.compile(r"<0x([0-9a-f]+)>")
    linkage, origin_of, sites = {}, {}, []
    at, tag, entry, origin = None, None, None, None

    def close():
        # A function the link dropped keeps its debug information, with its addresses at 0.
        if tag == "DW_TAG_inlined_subroutine" and origin is not None and entry:
            sites.append(origin)

    for line in proc.stdout:
        m = die.match(line)
        if m:
            close()
            at, tag, entry, origin = int(m.group(1), 16), m.group(2), None, None
            continue
        m = attr.match(line)
        if not m or at is None:
            continue
        name, value = m.groups()
        if name == "DW_AT_linkage_name":
            linkage[at] = value.rsplit(": ", 1)[-1].strip()
        elif name in ("DW_AT_abstract_origin", "DW_AT_specification"):
            r = ref.search(value)
            if r:
                origin_of[at] = int(r.group(1), 16)
                if name == "DW_AT_abstract_origin":
                    origin = int(r.group(1), 16)
        elif name in ("DW_AT_entry_pc", "DW_AT_low_pc"):
            try:
                entry = int(value.split()[-1], 16)
            except ValueError:
                pass
    close()
    proc.wait()
    found = set()
    for site in set(sites):
        step, hops = site, 0
        while step is not None and step not in linkage and hops < 8:
            step, hops = origin_of.get(step), hops + 1
        if step in linkage:
            found.add(linkage[step])
    return found


def read_kept(path):
    kept = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) < 2:
                sys.exit(f"{path}:{number}: {parts[0]} says nothing of why it is kept for tests")
            kept.append((parts[0], number))
    return kept


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--layers", nargs="+", required=True)
    p.add_argument("--users", required=True)
    p.add_argument("--kept", required=True)
    a = p.parse_args()

    held = defined_functions(a.program)
    layers = set()
    for lib in a.layers:
        layers |= defined_functions(lib)
    used = set()
    listings = sorted(glob.glob(os.path.join(a.users, "users-*.txt")))
    if not listings:
        sys.exit(f"no users-*.txt in {a.users}: nothing says which objects call the layers")
    for listing in listings:
        with open(listing) as f:
            for obj in filter(None, f.read().splitlines()):
                used |= undefined(obj)
    only_theirs = (used & layers) - held
    names = demangle(only_theirs | (layers & held))
    qualified = {s: qualified_name(names[s]) for s in names}

    kept = read_kept(a.kept)
    faults = []
    unlisted = sorted(s for s in only_theirs if not any(fnmatch.fnmatchcase(qualified[s], k) for k, _ in kept))
    if unlisted:
        inlined = inlined_in_program(a.program)
        for s in unlisted:
            if s not in inlined:
                faults.append(f"  {names[s]}")
    if faults:
        print("The tests or the benchmarks call functions of the program that the program itself never calls:")
        print("\n".join(sorted(set(faults))))
        print(f"Move a test's double or oracle to tests/support/, delete what no module uses, or, for an injection\n"
              f"point, a reset or a small read-only observer, name it in {a.kept} with why it is kept.")
    stale = []
    for pattern, number in kept:
        if any(fnmatch.fnmatchcase(qualified[s], pattern) for s in only_theirs):
            continue
        if any(fnmatch.fnmatchcase(qualified[s], pattern) for s in layers & held):
            stale.append(f"  {a.kept}:{number}: {pattern}: the program calls it itself, so it is not kept for tests")
        else:
            stale.append(f"  {a.kept}:{number}: {pattern}: no test calls it, or it is gone")
    if stale:
        print("Names in the list of what is kept for tests that are not so:")
        print("\n".join(stale))
    if faults or stale:
        return 1
    print(f"{len(only_theirs)} functions the program keeps for its tests, all named in the list; "
          f"{len(used & layers & held)} more the tests call, the program calls too")
    return 0


if __name__ == "__main__":
    sys.exit(main())
