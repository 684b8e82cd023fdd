#!/usr/bin/python3
"""Every new problem heard, also on a slow machine: the program driven by keys through a few hundred
new problems while Orca reads it and busy processes load the processors it runs on.

    tests/orca/new_problems.py [--load N] [--cpus LIST] [--wm-nice N] [--rounds N] [--types LIST]
                               [--test N] [--no-key-echo] PROGRAM ARTEFACT_DIR

Orca, its speech, the X server, the window manager, the program and N busy processes (--load, by
default twice as many as the processors used) all run on the processors of --cpus ("0,1", "2-5"; by
default the first two this process may use), so each gets the share of a processor it would get on a
loaded machine. --wm-nice N runs the window manager at that niceness (by default 0): at 19, beside
the load, it brings a window back late, as a busy desktop's may, after the program has drawn what
comes up in it. For each type of --types (by default every type), a round: Do Problem from the
practice menu, then --rounds new problems by "Try a Different Problem", one by "Try problem again",
and, for every fifth type (but 14, whose explanation goes in parts), one after its explanation; then
back to the practice menu. --test N ends with a test of N problems (0: none), each next problem a new
one. Every new problem must be heard: its heading and the words after it, within STEP_WAIT_S of the
key, and its heading once. A silent one (not even its heading) is counted, and Tab, Shift+Tab then
read the question to show it was there. Orca echoes the keys, as a student has it, unless
--no-key-echo.

Prints each new problem that was not heard, and a line of counts per way of getting one; the whole
transcript lands in ARTEFACT_DIR/new-problems-transcript.txt and Orca's log beside it. Takes the
Orca check's lock (one copy of either at a time). Exit status 0: every new problem heard; 1: one
was not, or the drive lost its way; 77: Orca or what it needs is not installed.
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys

# The check is read from the tree: no compiled copy of it is left there (__pycache__).
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("orca_check", os.path.join(HERE, "orca_check.py"))
orca_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(orca_check)

STEP_WAIT_S = 20
TYPE_COUNT = 35
LOG_NAME = "orca-debug-new-problems.log"


def cpu_list(text):
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return sorted(cpus)


class Drive:
    """Keys to the program, what Orca says after them, and the counts of new problems."""

    def __init__(self, transcript, env, out):
        self.transcript, self.env, self.out = transcript, env, out
        self.keyboard = orca_check.Keys(env)
        self.counts = {}
        self.missed = []

    def keys(self, keys, pattern, what, seconds=orca_check.STEP_WAIT_S, whole=False):
        """Presses keys once Orca has dealt with all it got and waits until it says pattern; what it
        said (with whole, all it said until it had the keys, said where they land, and dealt with
        all that came)."""
        self.transcript.until(self.transcript.idle, orca_check.STEP_WAIT_S)
        # With no keys, what came up on its own since Orca started.
        mark = self.transcript.mark() if keys else 0
        keys_before = len(self.transcript.keys)
        self.keyboard.press(keys)
        found = self.transcript.wait_for(pattern, mark, seconds)
        if found and whole and keys:
            self.transcript.answer(keys_before, len(keys.split()),
                                   sum(k in orca_check.FOCUS_KEYS for k in keys.split()))
        heard = self.transcript.since(mark)
        self.out.write(f"== {what} [{keys}]\n{heard}\n-- {'heard' if found else 'NOT HEARD'}: {pattern}\n\n")
        if not found:
            raise LostWay(f"{what}: expected /{pattern}/, Orca said: {heard!r}")
        return heard

    def new_problem(self, way, keys, heading):
        """Presses keys that bring a new problem and sorts what Orca says of it: heard (its heading
        and words after it), heading only, or silent."""
        self.transcript.until(self.transcript.idle, orca_check.STEP_WAIT_S)
        mark = self.transcript.mark()
        self.keyboard.press(keys)
        whole = rf"{heading}\b\W+\w"
        found = self.transcript.wait_for(whole, mark, STEP_WAIT_S)
        if found:
            # All it says of the problem, to count a question said twice: Orca has dealt with all
            # it got, and the program sent nothing more for a moment.
            self.transcript.until(self.transcript.idle, orca_check.STEP_WAIT_S)
            self.transcript.settle(quiet=1.0, seconds=10)
        heard = re.sub(r"[ \t]+", " ", self.transcript.since(mark))
        if found:
            outcome = "said twice" if len(re.findall(rf"{heading}\b", heard, re.I)) > 1 else "heard"
        elif re.search(rf"{heading}\b", heard, re.I):
            outcome = "heading only"
        else:
            outcome = "silent"
        tally = self.counts.setdefault(way, {})
        tally[outcome] = tally.get(outcome, 0) + 1
        number = sum(sum(t.values()) for t in self.counts.values())
        self.out.write(f"== new problem {number}, {way} [{keys}]: {outcome}\n{heard}\n\n")
        self.out.flush()
        if outcome == "heard":
            return
        self.missed.append(f"new problem {number} ({way}): {outcome}; Orca said: {heard!r}")
        print(f"NOT HEARD new problem {number} ({way}): {outcome}; Orca said: {heard!r}", flush=True)
        if outcome == "silent":
            # The question was there all the same: the keys reach it again.
            self.keys("Tab", r"\bA: ", "Tab reaches box A after a silent problem")
            self.keys("shift+Tab", whole, "Shift+Tab reads the question that came silently")

    def summary(self):
        lines = []
        total = {}
        for way, tally in self.counts.items():
            lines.append(f"{way}: {sum(tally.values())} new problems, " +
                         ", ".join(f"{n} {k}" for k, n in sorted(tally.items())))
            for k, n in tally.items():
                total[k] = total.get(k, 0) + n
        lines.append(f"all: {sum(total.values())} new problems, " +
                     ", ".join(f"{n} {k}" for k, n in sorted(total.items())))
        return lines


class LostWay(Exception):
    """The drive is not where its keys should have taken it."""


def last_place(heard):
    """The last place of the practice menu heard: a type's number, "Do Problem", or None."""
    places = re.findall(r"^\((\d+)\)|(Do Problem|Return to Main Menu)", heard, re.M)
    if not places:
        return None
    number, name = places[-1]
    return int(number) if number else name


def choose_type(drive, type_number):
    """From Do Problem on the practice menu: the types, one stop after Return to Main Menu, entered
    on the chosen type (the first while none is); the arrows from there to the type, which choose it
    as they reach it (Space chooses the first where none is chosen); then Tab on to Do Problem, which
    comes after the types. Keys go in a run, and where they land is heard."""
    heard = drive.keys("Tab Tab", r"(?m)^\(\d+\)", "the types are reached", whole=True)
    at = last_place(heard)
    if not isinstance(at, int):
        raise LostWay(f"the keys went to {at}, not the types")
    if at != type_number:
        key = "Down" if type_number > at else "Up"
        # Orca deals with each key's news in turn: on a busy machine a long run of keys (from the last
        # type back to the first) takes it far longer than one.
        presses = abs(type_number - at)
        heard = drive.keys(" ".join([key] * presses), rf"(?m)^\({type_number}\)",
                           f"type {type_number} is reached", seconds=orca_check.STEP_WAIT_S * (1 + presses // 10),
                           whole=True)
        if last_place(heard) != type_number:
            raise LostWay(f"the keys went to {last_place(heard)}, not type {type_number}")
    elif re.search(r"\bnot selected\b", heard.rsplit(f"({at})", 1)[-1]):
        drive.keys("space", r"(?<!not )\bselected\b", f"type {type_number} is chosen")
    heard = drive.keys("Tab", r"Do Problem", "Do Problem is reached", whole=True)
    if last_place(heard) != "Do Problem":
        raise LostWay(f"the keys went to {last_place(heard)}, not Do Problem")


def practice_round(drive, type_number, rounds, explain):
    """From Do Problem on the practice menu: a round of new problems of one type, and back."""
    choose_type(drive, type_number)
    heading = rf"Problem type {type_number}"
    drive.new_problem("Do Problem", "space", heading)
    for _ in range(rounds):
        drive.keys("a", r"\b(Correct|Incorrect)\b", "the verdict")
        drive.keys("Tab", r"Try a Different\s+Problem", "Try a Different Problem is reached")
        drive.new_problem("Try a Different Problem", "Return", heading)
    drive.keys("a", r"\b(Correct|Incorrect)\b", "the verdict")
    # The dialog opens on its first choice.
    drive.new_problem("Try problem again", "Return", heading)
    if explain:
        drive.keys("a", r"\b(Correct|Incorrect)\b", "the verdict")
        drive.keys("Tab Tab", r"See Explanation", "See Explanation is reached")
        drive.keys("Return", rf"Explanation of problem type {type_number}\b", "the explanation")
        # Click to Proceed (once: the types of a round with an explanation have one part), and the
        # dialog comes back on its first choice left: a different problem.
        drive.keys("Return", r"Please select one of the choices|Try a Different", "Click to Proceed")
        drive.new_problem("after the explanation", "Return", heading)
    drive.keys("a", r"\b(Correct|Incorrect)\b", "the verdict")
    # From the dialog's first choice, the fourth; the menu comes back on Do Problem.
    drive.keys("Tab Tab Tab", r"Return to PRACTICE MODE MENU", "Return to Practice Menu is reached")
    drive.keys("space", r"Do Problem", "back on the practice menu")


def test_round(drive, length):
    """From Do Problem on the practice menu: back to the main menu and a test of length problems,
    each next one new."""
    drive.keys("Tab", r"Return to Main Menu", "Return to Main Menu is reached")
    drive.keys("space", r"Practice Mode", "back on the main menu")
    drive.keys("Tab", r"Test\s+Mode", "Test Mode is reached")
    drive.keys("space", r"Number of problems in test", "the test-length box opens")
    drive.keys(" ".join(str(length)) + " Tab", r"Start Test", "the length is typed and Start Test is reached")
    drive.new_problem("test", "space", rf"Test problem 1 of {length}")
    for n in range(2, length + 1):
        drive.new_problem("test", "a", rf"Test problem {n} of {length}")


def inner(program, root, artefacts, types, rounds, test_length, key_echo):
    env = dict(os.environ)
    log = os.path.join(root, LOG_NAME)
    transcript = orca_check.Transcript(log)
    program_env = dict(env, KW_CHILD_ENTRY="orca-student", KW_SEED=str(orca_check.SEED), KW_TEST_TYPES="",
                       QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    orca = prog = None
    code = 1
    with open(os.path.join(artefacts, "new-problems-transcript.txt"), "w") as out:
        try:
            orca = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "orca"),
                                     *([] if key_echo else ["--disable=key-echo"]), "--debug-file", log],
                                    env=env, stdout=open(os.path.join(root, "orca-out.txt"), "w"),
                                    stderr=subprocess.STDOUT)
            if not transcript.wait_for(r"Screen reader on", 0, 120):
                print("FAILED Orca did not come up", flush=True)
                return 1
            prog = subprocess.Popen([program], env=program_env)
            drive = Drive(transcript, env, out)
            try:
                drive.keys("", r"Practice Mode", "the main menu comes up", seconds=60)
                drive.keys("space", r"Do Problem", "the practice menu opens")
                for i, t in enumerate(types):
                    practice_round(drive, t, rounds, explain=i % 5 == 0 and t != 14)
                    print("  " + drive.summary()[-1], flush=True)
                if test_length:
                    test_round(drive, test_length)
                code = 1 if drive.missed else 0
            except LostWay as e:
                print(f"FAILED the drive lost its way: {e}", flush=True)
            for line in drive.summary():
                print(line, flush=True)
                out.write(line + "\n")
        finally:
            for p in (prog, orca):
                if p is not None:
                    orca_check.stop(p)
            transcript.read()
            if os.path.exists(log):
                shutil.copyfile(log, os.path.join(artefacts, LOG_NAME))
    return code


def busy(n, cpus):
    """n processes that only spin, on cpus."""
    spin = f"import os\nos.sched_setaffinity(0, {cpus!r})\nwhile True:\n    pass\n"
    return [subprocess.Popen([sys.executable, "-c", spin]) for _ in range(n)]


def parse_args(argv, opts, load_per_cpu, flags=()):
    """PROGRAM ARTEFACT_DIR and the options (--load, --cpus, --types and opts, each with its value;
    flags alone): program, artefacts, opts (a flag True where given), the processors (by default the
    first two this process may use), the load (by default load_per_cpu for each) and the types (by
    default every type); None where the arguments are not those."""
    args = []
    opts = {"--load": None, "--cpus": None, "--types": None, **opts, **{f: False for f in flags}}
    rest = argv[1:]
    while rest:
        a = rest.pop(0)
        if a in flags:
            opts[a] = True
        elif a in opts and rest:
            opts[a] = rest.pop(0)
        else:
            args.append(a)
    if len(args) != 2:
        return None
    cpus = cpu_list(opts["--cpus"]) if opts["--cpus"] else sorted(os.sched_getaffinity(0))[:2]
    load = int(opts["--load"]) if opts["--load"] is not None else load_per_cpu * len(cpus)
    types = opts["--types"] or ",".join(str(t) for t in range(1, TYPE_COUNT + 1))
    return os.path.abspath(args[0]), os.path.abspath(args[1]), opts, cpus, load, types


def main(argv):
    if len(argv) >= 2 and argv[1] == "--inner":
        program, root, artefacts, types, rounds, test_length, key_echo = argv[2:9]
        return inner(program, root, artefacts, [int(t) for t in types.split(",")], int(rounds), int(test_length),
                     key_echo == "1")
    parsed = parse_args(argv, {"--wm-nice": "0", "--rounds": "5", "--test": "0"}, 2, ["--no-key-echo"])
    if parsed is None:
        print(__doc__)
        return 2
    program, artefacts, opts, cpus, load, types = parsed
    key_echo = not opts["--no-key-echo"]

    def beside():
        # Everything started from here runs on these processors, beside the load.
        os.sched_setaffinity(0, cpus)
        print(f"load: {load} busy processes on processors {','.join(map(str, cpus))}, the window manager at "
              f"niceness {opts['--wm-nice']}", flush=True)
        return busy(load, cpus)

    return orca_check.run_on_desktop(
        artefacts, lambda root: ["/usr/bin/python3", os.path.abspath(__file__), "--inner", program, root, artefacts,
                                 types, opts["--rounds"], opts["--test"], "1" if key_echo else "0"],
        "new-problems-transcript.txt", beside=beside, window_manager=["nice", "-n", opts["--wm-nice"], "openbox"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
