#!/usr/bin/python3
# What the program keeps only for its tests. The program as its main reaches it (an edition linked
# with only the functions main can reach) is compared with what the tests and the benchmarks call of
# the layers' functions: a function they call that the program does not hold is kept for them alone.
# Each such function must be named in the list of what is kept for tests (a pattern, then why), and
# each name there must still be one: kept for tests, called by none of the program's own code. An
# injection point, a reset of the run state and a small read-only observer belong there; a second
# implementation, a test's double or oracle belongs in tests/support/, and an API no module uses
# goes.
# The program is built unoptimised, so nothing is inlined: a function defined in a header that main
# reaches is a function the link keeps, and one the tests call has its copy in their objects (they
# build unoptimised too). A virtual member is held by its class's table of virtual members whoever
# calls it: it counts as the program's only where the program calls it, directly or through its slot
# (the compiler's call graph of each file says which slots of which classes), or where the slot is a
# toolkit base's, which the toolkit calls. One only the tables hold is named whether or not a test
# calls it, since a test's call through the slot is not seen.
#
# Run as: kept_for_tests.py --program EXE --objects LIST --namespaces NS... --users DIR --kept KEPT.txt
# (LIST names the program's objects, one a line, each with the compiler's call graph beside it, a
# .cgraph; NS are the layers' namespaces; DIR holds users-<target>.txt for each target that uses the
# layers: its object files, one a line)
import argparse
import concurrent.futures
import fnmatch
import glob
import mmap
import os
import re
import subprocess
import sys

TEXT_TYPES = set("TtWw")
LIBRARY_FOLDERS = ["/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib", "/lib"]


def nm(path, *flags):
    out = subprocess.run(["nm", "-P", *flags, path], capture_output=True, text=True, errors="replace")
    if out.returncode != 0:
        sys.exit(f"nm {path} failed: {out.stderr.strip()}")
    return [line.split() for line in out.stdout.splitlines() if line and not line.endswith(":")]


def defined_functions(path):
    return {f[0] for f in nm(path, "--defined-only") if len(f) >= 2 and f[1] in TEXT_TYPES}


def symbols_of(paths):
    """For each file, in order: the functions it defines, by kind (nm's letter), and the names it
    uses without defining them; the files are read a few at a time."""
    kinds = {"GLOBAL": "T", "WEAK": "W", "LOCAL": "t"}

    def one(path):
        # readelf reads a large object's table faster than nm does.
        out = subprocess.run(["readelf", "--syms", "--wide", path], capture_output=True, text=True, errors="replace")
        if out.returncode != 0:
            sys.exit(f"readelf {path} failed: {out.stderr.strip()}")
        defined, undefined_names = {}, set()
        for f in (line.split() for line in out.stdout.splitlines()):
            # Num: Value Size Type Bind Vis Ndx Name
            if len(f) < 8 or not f[0].endswith(":"):
                continue
            if f[6] == "UND":
                undefined_names.add(f[7].split("@")[0])
            elif f[3] == "FUNC" and f[4] in kinds:
                defined[f[7].split("@")[0]] = kinds[f[4]]
        return defined, undefined_names

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(one, paths))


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
    # A template function's demangled name starts with its return type (a conversion's blank is its own).
    return text[max((i + 1 for i, c in top_level(text) if c == " " and not text[:i].endswith("operator")),
                    default=0) :]


def without_arguments(qualified):
    """A template's name, whatever it is instantiated with."""
    return "".join(c for _, c in top_level(qualified)).replace("<", "").replace(">", "")


def functions_and_tables(path):
    """The program's functions as nm lists them, by address (aliases together), and the sizes of its
    tables of virtual members (vtables) and of its type descriptions (typeinfo), by name."""
    out = subprocess.run(["nm", "-S", "--defined-only", path], capture_output=True, text=True, errors="replace")
    if out.returncode != 0:
        sys.exit(f"nm {path} failed: {out.stderr.strip()}")
    at, spans = {}, {}
    for f in (line.split() for line in out.stdout.splitlines()):
        if len(f) == 4:
            address, size, kind, name = int(f[0], 16), int(f[1], 16), f[2], f[3]
        elif len(f) == 3:
            address, size, kind, name = int(f[0], 16), 0, f[1], f[2]
        else:
            continue
        if kind in TEXT_TYPES:
            at.setdefault(address, []).append(name)
        if name.startswith(("_ZTV", "_ZTI")):
            spans[name] = (address, address + size)
    return at, spans


def relocations(path):
    """What each word of the program's data that the loader fills points at: an address in the program
    ("at", address) or a symbol of a library ("symbol", name)."""
    out = subprocess.run(["readelf", "--relocs", "--wide", path], capture_output=True, text=True, errors="replace")
    words = {}
    for f in (line.split() for line in out.stdout.splitlines()):
        if len(f) >= 4 and f[2] == "R_X86_64_RELATIVE":
            words[int(f[0], 16)] = ("at", int(f[3], 16))
        elif len(f) >= 5 and f[2] in ("R_X86_64_64", "R_X86_64_GLOB_DAT"):
            words[int(f[0], 16)] = ("symbol", f[4].split("@")[0])
    return words


def library_tables(path):
    """The number of slots in each table of virtual members of the libraries the program links (the
    toolkit's classes): a slot below that count is the toolkit's, which calls it."""
    out = subprocess.run(["readelf", "--dynamic", "--wide", path], capture_output=True, text=True)
    slots = {}
    for lib in re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", out.stdout):
        for folder in LIBRARY_FOLDERS:
            found = os.path.join(folder, lib)
            if os.path.exists(found):
                for f in nm(found, "-D", "-S", "--defined-only"):  # name, kind, address, size
                    if len(f) == 4 and f[0].startswith("_ZTV"):
                        slots[f[0].split("@")[0]] = int(f[3], 16) // 8 - 2
                break
    return slots


def call_graphs(objects):
    """From the compiler's call graph of each of the program's files (a .cgraph beside its object): who
    calls or refers to each function, and, for each function, the calls it makes through a slot of a
    table of virtual members (the class's plain name, the slot)."""
    node = re.compile(rb"^(\S+)/\d+ \([^\n]*\n((?:  [^\n]*\n)*)", re.M)
    through = re.compile(r"^   Polymorphic indirect call of type (?:const )?(?:volatile )?(?:struct |class |union )?"
                         r"(.*?) token:(\d+)")
    callers, slot_calls = {}, {}
    for obj in objects:
        stem = os.path.basename(obj)[: -len(".o")]
        graphs = glob.glob(os.path.join(glob.escape(os.path.dirname(obj)), glob.escape(stem) + ".*.cgraph"))
        if not graphs:
            sys.exit(f"no call graph beside {obj}: build kwreach again (its files compile with -fdump-ipa-cgraph)")
        for graph in graphs:
            with open(graph, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
                # The last table the compiler writes with each function's calls, after it dropped what
                # the file does not use.
                start = m.rfind(b"\nOptimized Symbol table:")
                end = m.find(b"\nRemoving variables:", start)
                if start < 0:
                    sys.exit(f"{graph}: no table of calls in it; the compiler's call graph changed its form")
                for n in node.finditer(m[start:end if end > 0 else len(m)]):
                    name = n.group(1).decode()
                    for line in n.group(2).decode(errors="replace").splitlines():
                        if line.startswith(("  Called by:", "  Referring:")):
                            callers.setdefault(name, set()).update(
                                w.rsplit("/", 1)[0] for w in line.split(":", 1)[1].split() if "/" in w)
                        else:
                            t = through.match(line)
                            if t:
                                slot_calls.setdefault(name, set()).add((t.group(1), int(t.group(2))))
    return callers, slot_calls


def plain_name(qualified):
    """A class's own name without its scopes, as the compiler's call graph names it."""
    return qualified[max((i + 1 for i, c in top_level(qualified) if c == ":"), default=0) :]


def only_in_tables(program, objects, held):
    """The virtual members the program holds only because a table of virtual members of a class it
    makes lists them, and never calls: no code of the program calls them or takes their address, no
    call of the program goes through their slot on their class or one of its own bases, and the slot
    is not one of a toolkit base (the toolkit calls those: an event handler, an accessibility
    interface's text)."""
    at, spans = functions_and_tables(program)
    words = relocations(program)
    toolkit = library_tables(program)
    callers, slot_calls = call_graphs(objects)
    infos = {start: name for name, (start, _) in spans.items() if name.startswith("_ZTI")}

    def bases(info):
        if info not in spans:
            return None  # a class of a library
        start, end = spans[info]
        found = []
        for word in range(start + 16, end, 8):
            w = words.get(word)
            if w and w[0] == "at" and w[1] in infos:
                found.append(infos[w[1]])
            elif w and w[0] == "symbol" and w[1].startswith("_ZTI"):
                found.append(w[1])
        return found

    def lineage(info, seen):
        if info in seen:
            return
        seen.add(info)
        for b in bases(info) or []:
            lineage(b, seen)

    slots = {}  # function: [(class's typeinfo, slot)]
    for table, (start, end) in spans.items():
        if not table.startswith("_ZTV"):
            continue
        for slot, word in enumerate(range(start + 16, end, 8)):
            w = words.get(word)
            if w and w[0] == "at":
                for f in at.get(w[1], []):
                    slots.setdefault(f, []).append(("_ZTI" + table[4:], slot))
    called_through = set()
    for f, calls in slot_calls.items():
        if f in held:
            called_through |= calls
    thunked = {re.sub(r"^_ZT[hv]n?\d+_(?:n?\d+_)?", "_Z", s) for names in at.values() for s in names
               if s.startswith(("_ZTh", "_ZTv"))}
    infos_named = demangle([i for i in spans if i.startswith("_ZTI")] +
                           [w[1] for w in words.values() if w[0] == "symbol" and w[1].startswith("_ZTI")])
    plain = {i: plain_name(qualified_name(n.replace("typeinfo for ", "", 1))) for i, n in infos_named.items()}
    found = set()
    for f, places in slots.items():
        if f.startswith(("_ZTh", "_ZTv")) or f not in held or any(c in held and not c.startswith("_ZTV") for c in callers.get(f, ())):
            continue
        reached = False
        for info, slot in places:
            family = set()
            lineage(info, family)
            outside = [b for b in family if bases(b) is None]
            if outside and (f in thunked or any(slot < toolkit.get("_ZTV" + b[4:], 1 << 30) for b in outside)):
                reached = True  # the toolkit's slot: the toolkit calls it
            elif any((plain.get(b), slot) in called_through for b in family):
                reached = True
        if not reached:
            found.add(f)
    return found


def written_by_compiler(demangled):
    """Whether a function is one of the special members a compiler writes for a class: a constructor
    with no parameters or of a copy or move, an assignment of a copy or move, a destructor."""
    text = demangled.replace("[abi:cxx11]", "")
    m = re.match(r"^(?:.*::)?([^:<>]+)(<.*>)?::(~?)(\1|operator=)\((.*)\)( const)?$", text)
    if not m:
        return False
    own, _, tilde, member, params, _ = m.groups()
    if tilde or (member == own and params == ""):
        return True
    return re.fullmatch(r"(?:.*::)?" + re.escape(own) + r"(<.*>)?(?: const&|&&)", params) is not None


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
    p.add_argument("--objects", required=True, help="a file naming the program's objects, one a line")
    p.add_argument("--namespaces", nargs="+", required=True, help="the layers' namespaces")
    p.add_argument("--users", required=True)
    p.add_argument("--kept", required=True)
    a = p.parse_args()

    with open(a.objects) as f:
        objects = [o for o in f.read().splitlines() if o]
    # Every function the program's files define, those of its headers they call among them.
    layers = set()
    for defined, _ in symbols_of(objects):
        layers |= set(defined)
    program = defined_functions(a.program)
    tables_only = only_in_tables(a.program, objects, program)
    held = program - tables_only
    listings = sorted(glob.glob(os.path.join(a.users, "users-*.txt")))
    if not listings:
        sys.exit(f"no users-*.txt in {a.users}: nothing says which objects call the layers")
    users = []
    for listing in listings:
        with open(listing) as f:
            users += [o for o in f.read().splitlines() if o]
    used, theirs, defined_by_users = set(), set(), set()
    for defined, undefined_names in symbols_of(users):
        used |= undefined_names
        for name, kind in defined.items():
            # A function of a header the test calls has its copy in the test (weak: one of many).
            (theirs if kind in "Ww" else defined_by_users).add(name)
    names = demangle(used | theirs | layers | held | tables_only)
    qualified = {s: qualified_name(names[s]) for s in names}
    scopes = tuple(n + "::" for n in a.namespaces)
    # The program's own functions are those of its layers' namespaces (the library templates its files
    # instantiate are not its own), but for the special members the compiler writes itself: a test may
    # copy a record the program only builds.
    layers = {s for s in layers if qualified[s].startswith(scopes) and not written_by_compiler(names[s])}
    # A function of a header that the program's files never call has no copy among them: it is the
    # program's by its namespace.
    headers_only = {s for s in theirs - layers - defined_by_users
                    if qualified[s].startswith(scopes) and not written_by_compiler(names[s])}
    layers |= headers_only
    tables_only = {s for s in tables_only if "::~" not in names[s]}
    only_theirs = ((used | theirs) & layers) - held
    # A template the program instantiates is its own, whatever a test instantiates it with.
    templates = {without_arguments(qualified[s]) for s in held if "<" in qualified[s]}
    only_theirs = {s for s in only_theirs if "<" not in qualified[s] or without_arguments(qualified[s]) not in templates}

    kept = read_kept(a.kept)
    faults = sorted({f"  {names[s]}" for s in only_theirs
                     if not any(fnmatch.fnmatchcase(qualified[s], k) for k, _ in kept)})
    if faults:
        print("The tests or the benchmarks call functions of the program that the program itself never calls:")
        print("\n".join(faults))
        print(f"Move a test's double or oracle to tests/support/, delete what no module uses, or, for an injection\n"
              f"point, a reset or a small read-only observer, name it in {a.kept} with why it is kept.")
    # A virtual member only the tables hold is called by no code of the program; a test may call it
    # through its slot, unseen: it is kept for tests, or it goes.
    unused = sorted({f"  {names[s]}" for s in tables_only - only_theirs
                     if qualified[s].startswith(scopes)
                     and not any(fnmatch.fnmatchcase(qualified[s], k) for k, _ in kept)})
    if unused:
        print("Virtual members of the program that only its tables of virtual members hold, never called:")
        print("\n".join(unused))
        print(f"Delete what no module uses, or name it in {a.kept} with why it is kept for tests.")
    stale = []
    for pattern, number in kept:
        if any(fnmatch.fnmatchcase(qualified[s], pattern) for s in only_theirs | tables_only):
            continue
        if any(fnmatch.fnmatchcase(qualified[s], pattern) for s in layers & held):
            stale.append(f"  {a.kept}:{number}: {pattern}: the program calls it itself, so it is not kept for tests")
        else:
            stale.append(f"  {a.kept}:{number}: {pattern}: no test calls it, or it is gone")
    if stale:
        print("Names in the list of what is kept for tests that are not so:")
        print("\n".join(stale))
    if faults or unused or stale:
        return 1
    print(f"{len(only_theirs | tables_only)} functions the program keeps for its tests, all named in the list "
          f"({len(headers_only & only_theirs)} of them defined in headers no file of the program calls, "
          f"{len(tables_only)} virtual members only its tables hold); "
          f"{len((used | theirs) & layers & held)} more the tests call, the program calls too")
    return 0


if __name__ == "__main__":
    sys.exit(main())
