#!/usr/bin/python3
"""Every verdict heard on a busy machine: the program answering problem after problem of every type
while Orca reads it and busy processes load the processors it runs on.

    tests/orca/verdicts.py [--load N] [--cpus LIST] [--answers N] [--per-type N] [--types LIST]
                           PROGRAM ARTEFACT_DIR

Orca, its speech, the X server, the window manager, the program and N busy processes (--load, by
default six for each processor used) run on the processors of --cpus (by default the first two this
process may use), as tests/orca/new_problems.py runs them; the busy processes start once Orca is up
(beside them Orca may not start at all), and Orca, should it give up as it starts, is started anew.
The types of --types (by default every
type) are taken in turn until --answers answers (by default 300) have been given, --per-type (by
default 8) on each: Do Problem, then on each problem an answer by a letter, A to D in turn, so that
right and wrong answers both come; its verdict heard; then the problem again ("Try problem again",
the choice the dialog opens on) and a different one ("Try a Different Problem") in turn, and back
to the practice menu for the next type.

Each answer is sorted by what Orca said of the verdict dialog as it opened: the verdict ("Your answer
is: Correct" or "Incorrect") and the words of the button it opens on ("Try problem again push
button"), both heard, or the verdict unsaid, or the button's words lost. Beside that, the calls Orca
made into the program that the program answered later than Orca waits (0.8 s: Orca then takes the
program for hung, "The process appears to be hung", until it answers a ping) are counted from the
accessibility bus, each with the answer it came after. Prints each answer not heard whole and the
counts; the transcript lands in ARTEFACT_DIR/verdicts-transcript.txt and Orca's log beside it. Takes
the Orca check's lock (one copy of any of them at a time). Exit status 0: every verdict and button
heard; 1: one was not, or the drive lost its way; 77: Orca or what it needs is not installed.
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import time

# The checks are read from the tree: no compiled copy of them is left there (__pycache__).
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))


def _load(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, f"{name}.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


new_problems = _load("new_problems")
orca_check = new_problems.orca_check

LOG_NAME = "orca-debug-verdicts.log"
# How long the verdict dialog's words may take to come under load.
VERDICT_WAIT_S = 30
VERDICT = r"\bYour answer is:? (Correct|Incorrect)\b"
BUTTON = r"\bTry problem again\b"
# How long Orca (libatspi) waits for the program to answer a call, once it has known it for a while.
ATSPI_WAIT_S = 0.8


class Calls:
    """Orca's calls into the program, as the accessibility bus carries them (dbus-monitor): those the
    program answered later than Orca waits for an answer are the ones Orca gave up on ("The process
    appears to be hung"), and until the program answers a ping after one, Orca gives up on every call."""

    def __init__(self, env, path):
        self.path, self.monitor = path, None
        address = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True,
                                 text=True).stdout.strip()
        if address and shutil.which("dbus-monitor"):
            self.monitor = subprocess.Popen(["dbus-monitor", "--address", address, "--profile"],
                                            stdout=open(path, "w"), stderr=subprocess.DEVNULL)

    def stop(self):
        if self.monitor is not None:
            orca_check.stop(self.monitor)

    def late(self):
        """The calls into the program answered late, as (the time of the call, how long, what), or None
        when the bus could not be watched."""
        if self.monitor is None:
            return None
        calls, late, program = {}, [], None
        with open(self.path, errors="replace") as f:
            for line in f:
                field = line.rstrip("\n").split("\t")
                if field[0] == "sig" and len(field) > 7 and field[6] == "org.a11y.atspi.Event.Window":
                    program = program or field[3]
                elif field[0] == "mc" and len(field) > 7:
                    calls[(field[3], field[2])] = (float(field[1]), field[4], field[7])
                elif field[0] in ("mr", "err") and len(field) > 5:
                    call = calls.pop((field[4], field[5]), None)
                    if call and call[1] == field[3] and float(field[1]) - call[0] > ATSPI_WAIT_S:
                        late.append((call[0], float(field[1]) - call[0], call[2], field[3]))
        return [(t, took, what) for t, took, what, by in late if by == program]


class Verdicts:
    """The answers given and what Orca said of each verdict."""

    def __init__(self, drive):
        self.drive = drive
        self.tally = {}
        self.missed = []
        self.letter = 0
        self.times = []  # when each answer was given (time.time())

    def answers(self):
        return sum(self.tally.values())

    def answer(self):
        """Answers the problem shown by the next letter (A to D in turn) and sorts what Orca said of
        the verdict dialog; a letter naming no box of the problem is passed over for A."""
        d = self.drive
        letter = "abcd"[self.letter % 4]
        self.letter += 1
        d.transcript.until(d.transcript.idle, orca_check.STEP_WAIT_S)
        mark = d.transcript.mark()
        given = time.time()
        d.keyboard.press(letter)
        heard_button = d.transcript.wait_for(BUTTON, mark, VERDICT_WAIT_S)
        # All Orca says of the dialog: it has dealt with every event it got, and said nothing more for
        # a moment.
        d.transcript.until(d.transcript.idle, orca_check.STEP_WAIT_S)
        d.transcript.settle(quiet=1.0, seconds=10)
        heard = re.sub(r"[ \t]+", " ", d.transcript.since(mark))
        if not heard_button and re.search(r"\bno box [A-E]\b", heard, re.I):
            d.out.write(f"== {letter} names no box: A instead\n{heard}\n\n")
            self.letter = 0
            return self.answer()
        verdict = re.search(VERDICT, heard, re.I) is not None
        button = re.search(BUTTON, heard, re.I) is not None
        outcome = ("heard" if verdict and button else "verdict unsaid" if button else
                   "button's words lost" if verdict else "verdict unsaid, button's words lost")
        self.tally[outcome] = self.tally.get(outcome, 0) + 1
        self.times.append(given)
        n = self.answers()
        d.out.write(f"== answer {n} [{letter}] at {time.strftime('%H:%M:%S', time.localtime(given))}: {outcome}\n"
                    f"{heard}\n\n")
        d.out.flush()
        if outcome != "heard":
            line = f"answer {n} [{letter}]: {outcome}; Orca said: {heard!r}"
            self.missed.append(line)
            print("NOT HEARD " + line, flush=True)

    def summary(self):
        return f"verdicts: {self.answers()} answers, " + ", ".join(f"{n} {k}" for k, n in sorted(self.tally.items()))

    def late_calls(self, late):
        """Lines on the calls the program answered too late for Orca, each with the answer it came
        after (0: before the first)."""
        if late is None:
            return ["the accessibility bus could not be watched: calls answered late not counted"]
        lines = [f"{len(late)} of Orca's calls into the program answered later than Orca waits ({ATSPI_WAIT_S} s)"]
        for t, took, what in late:
            after = sum(given <= t for given in self.times)
            lines.append(f"  {time.strftime('%H:%M:%S', time.localtime(t))} {what} after {took:.2f} s, "
                         f"after answer {after}")
        return lines


def type_round(drive, verdicts, type_number, answers):
    """From Do Problem on the practice menu: answers on problems of one type, and back."""
    new_problems.choose_type(drive, type_number)
    heading = rf"Problem type {type_number}"
    drive.new_problem("Do Problem", "space", heading)
    for n in range(answers):
        verdicts.answer()
        if n == answers - 1:
            break
        if n % 2 == 0:
            # The dialog opens on its first choice.
            drive.new_problem("Try problem again", "Return", heading)
        else:
            drive.keys("Tab", r"Try a Different\s+Problem", "Try a Different Problem is reached")
            drive.new_problem("Try a Different Problem", "Return", heading)
    drive.keys("Tab Tab Tab", r"Return to PRACTICE MODE MENU", "Return to Practice Menu is reached")
    drive.keys("space", r"Do Problem", "back on the practice menu")


def start_orca(root, env):
    """Orca, up and reading: (process, its log, its transcript), or None. On a loaded machine Orca may
    give up as it starts ("something has hung": the registry answered it late); it is started anew,
    a few times, each with a log of its own."""
    for attempt in range(3):
        log = os.path.join(root, f"{attempt}-{LOG_NAME}")
        transcript = orca_check.Transcript(log)
        orca = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "orca"), "--disable=key-echo",
                                 "--debug-file", log],
                                env=env, stdout=open(os.path.join(root, "orca-out.txt"), "w"),
                                stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 300
        while time.monotonic() < deadline and orca.poll() is None:
            if transcript.wait_for(r"Screen reader on", 0, 2):
                return orca, log, transcript
            with open(log, errors="replace") if os.path.exists(log) else open(os.devnull) as f:
                if "something has hung" in f.read():
                    break
        orca_check.stop(orca)
        print(f"Orca did not come up (attempt {attempt + 1})", flush=True)
    return None


def busy(n, cpus):
    """n processes that only spin, on cpus, each ending with the process that started it."""
    spin = (f"import os\nos.sched_setaffinity(0, {cpus!r})\nparent = os.getppid()\n"
            "while os.getppid() == parent:\n    for _ in range(100000):\n        pass\n")
    return [subprocess.Popen([sys.executable, "-c", spin]) for _ in range(n)]


def inner(program, root, artefacts, types, answers, per_type, load, cpus):
    env = dict(os.environ)
    program_env = dict(env, KW_CHILD_ENTRY="orca-student", KW_SEED=str(orca_check.SEED), KW_TEST_TYPES="",
                       QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    orca = prog = calls = transcript = None
    spinning = []
    code = 1
    with open(os.path.join(artefacts, "verdicts-transcript.txt"), "w") as out:
        try:
            started = start_orca(root, env)
            if started is None:
                print("FAILED Orca did not come up", flush=True)
                return 1
            orca, log, transcript = started
            # The load comes once Orca is up: beside it, Orca may not start at all (the registry
            # answers its first calls too late for it).
            spinning = busy(load, cpus)
            print(f"load: {load} busy processes on processors {','.join(map(str, cpus))}", flush=True)
            calls = Calls(env, os.path.join(root, "bus.txt"))
            prog = subprocess.Popen([program], env=program_env)
            print(f"the program: pid {prog.pid}", flush=True)
            drive = new_problems.Drive(transcript, env, out)
            verdicts = Verdicts(drive)
            try:
                drive.keys("", r"Practice Mode", "the main menu comes up", seconds=60)
                drive.keys("space", r"Do Problem", "the practice menu opens")
                i = 0
                while verdicts.answers() < answers:
                    type_round(drive, verdicts, types[i % len(types)], min(per_type, answers - verdicts.answers()))
                    i += 1
                    print("  " + verdicts.summary(), flush=True)
                code = 1 if verdicts.missed or drive.missed else 0
            except new_problems.LostWay as e:
                print(f"FAILED the drive lost its way: {e}", flush=True)
            calls.stop()
            for line in [verdicts.summary(), *verdicts.late_calls(calls.late()), *drive.summary()]:
                print(line, flush=True)
                out.write(line + "\n")
        finally:
            for p in spinning:
                p.kill()
                p.wait()
            if calls is not None:
                calls.stop()
            for p in (prog, orca):
                if p is not None:
                    orca_check.stop(p)
            if transcript is not None:
                transcript.read()
                shutil.copyfile(log, os.path.join(artefacts, LOG_NAME))
    return code


def main(argv):
    if len(argv) >= 2 and argv[1] == "--inner":
        program, root, artefacts, types, answers, per_type, load, cpus = argv[2:10]
        return inner(program, root, artefacts, [int(t) for t in types.split(",")], int(answers), int(per_type),
                     int(load), new_problems.cpu_list(cpus))
    parsed = new_problems.parse_args(argv, {"--answers": "300", "--per-type": "8"}, 6)
    if parsed is None:
        print(__doc__)
        return 2
    program, artefacts, opts, cpus, load, types = parsed

    def beside():
        # Everything started from here runs on these processors; the load itself, once Orca is up.
        os.sched_setaffinity(0, cpus)
        return []

    return orca_check.run_on_desktop(
        artefacts, lambda root: ["/usr/bin/python3", os.path.abspath(__file__), "--inner", program, root, artefacts,
                                 types, opts["--answers"], opts["--per-type"], str(load),
                                 ",".join(map(str, cpus))],
        "verdicts-transcript.txt", beside=beside)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
