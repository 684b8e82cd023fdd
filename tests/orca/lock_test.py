#!/usr/bin/python3
"""The Orca check beside another copy of itself: it says at once which copy it waits for, and when
it gives up, one line why and a failure, never a traceback. A lock file of its own stands for the
check's, held by a process that is not a copy of the check."""
import importlib.util
import io
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from contextlib import redirect_stdout

# The check is read from the tree: no compiled copy of it is left there (__pycache__).
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("orca_check", os.path.join(HERE, "orca_check.py"))
orca_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(orca_check)

HOLD = "import fcntl, os, sys, time\n" \
       "fd = os.open(sys.argv[1], os.O_CREAT | os.O_RDWR, 0o666)\n" \
       "fcntl.flock(fd, fcntl.LOCK_EX)\n" \
       "print('held', flush=True)\n" \
       "time.sleep(float(sys.argv[2]))\n"

# A holder that, told to, hands its lock to a child of its own and ends: the kernel's table of locks
# goes on naming the holder that is gone (or no one), with no command line to read; with "write" it
# has put its pid into the file, as a copy of the check does. The child keeps the lock until told.
HAND_OVER = "import fcntl, os, sys\n" \
            "fd = os.open(sys.argv[1], os.O_CREAT | os.O_RDWR, 0o666)\n" \
            "fcntl.flock(fd, fcntl.LOCK_EX)\n" \
            "if sys.argv[2] == 'write':\n" \
            "    os.pwrite(fd, f'{os.getpid()}\\n'.encode(), 0)\n" \
            "print('held', flush=True)\n" \
            "sys.stdin.readline()\n" \
            "if os.fork() == 0:\n" \
            "    print(os.getpid(), flush=True)\n" \
            "    sys.stdin.readline()\n" \
            "os._exit(0)\n"


class LockTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        orca_check.LOCK = os.path.join(self.dir.name, "orca.lock")
        self.holders = []
        self.children = []

    def tearDown(self):
        for p in self.holders:
            p.kill()
            p.wait()
            p.stdout.close()
            if p.stdin:
                p.stdin.close()
        for pid in self.children:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.dir.cleanup()

    def hold(self, seconds):
        """Another process takes the lock and keeps it for that long."""
        p = subprocess.Popen([sys.executable, "-c", HOLD, orca_check.LOCK, str(seconds)], stdout=subprocess.PIPE,
                             text=True)
        self.holders.append(p)
        self.assertEqual(p.stdout.readline().strip(), "held")
        return p

    def take(self, wait_s):
        orca_check.LOCK_WAIT_S = wait_s
        out = io.StringIO()
        start = time.monotonic()
        with redirect_stdout(out):
            fd = orca_check.take_lock()
        return fd, out.getvalue().splitlines(), time.monotonic() - start

    def test_free_lock_is_taken_at_once_in_silence(self):
        fd, said, _ = self.take(5)
        self.assertIsNotNone(fd)
        self.assertEqual(said, [])
        os.close(fd)

    def test_gives_up_in_one_line_naming_the_holder(self):
        holder = self.hold(60)
        fd, said, took = self.take(1)
        self.assertIsNone(fd)
        self.assertEqual(len(said), 2, said)
        self.assertRegex(said[0], rf"^waiting for another copy of this check to end \(pid {holder.pid}: .*python")
        self.assertRegex(said[1], rf"^FAILED not run: another copy of this check \(pid {holder.pid}: .*\) kept "
                                  rf".* for the 1 s this one waits")
        self.assertLess(took, 10)

    def test_takes_the_lock_once_the_other_copy_ends_and_names_itself_in_it(self):
        holder = self.hold(1.5)
        fd, said, _ = self.take(60)
        self.assertIsNotNone(fd)
        self.assertEqual(len(said), 1, said)
        self.assertIn(f"pid {holder.pid}", said[0])
        with open(orca_check.LOCK) as f:
            self.assertEqual(f.read().strip(), str(os.getpid()))
        os.close(fd)

    def test_says_its_line_once_while_the_holder_it_named_ends_and_its_lock_lives_on(self):
        """The holder named ends while its lock lives on in its child: from then on the kernel names a
        process with no command line to read (ended and not yet reaped, or gone), or the file names it,
        or nothing does. Still the same copy holding the lock: no second line."""
        # Counts the waiter's looks at the lock, so that it is known to have looked at the faded holder.
        looks = []
        read_holder = orca_check.lock_holder
        orca_check.lock_holder = lambda fd: looks.append(1) or read_holder(fd)
        self.addCleanup(setattr, orca_check, "lock_holder", read_holder)
        for writes, reaped in [("write", True), ("write", False), ("no pid", True), ("no pid", False)]:
            with self.subTest(holder=writes, reaped=reaped):
                os.unlink(orca_check.LOCK) if os.path.exists(orca_check.LOCK) else None
                holder = subprocess.Popen([sys.executable, "-c", HAND_OVER, orca_check.LOCK, writes],
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                self.holders.append(holder)
                self.assertEqual(holder.stdout.readline().strip(), "held")
                del looks[:]
                out = io.StringIO()
                taken = []
                with redirect_stdout(out):
                    orca_check.LOCK_WAIT_S = 60
                    waiter = threading.Thread(target=lambda: taken.append(orca_check.take_lock()))
                    waiter.start()
                    self.assertTrue(wait_until(lambda: out.getvalue() or not waiter.is_alive()))
                    # The holder hands over and ends; the waiter looks twice more at what holds the lock.
                    holder.stdin.write("\n")
                    holder.stdin.flush()
                    child = int(holder.stdout.readline())
                    self.children.append(child)
                    if reaped:
                        holder.wait(10)
                    else:
                        self.assertTrue(wait_until(lambda: process_state(holder.pid) == "Z"), "the holder did not end")
                    seen = len(looks)
                    self.assertTrue(wait_until(lambda: len(looks) >= seen + 2 or not waiter.is_alive()))
                    # The child lets go: the lock is taken.
                    holder.stdin.write("\n")
                    holder.stdin.close()
                    holder.stdin = None
                    waiter.join(30)
                said = out.getvalue().splitlines()
                self.assertFalse(waiter.is_alive())
                self.assertIsNotNone(taken[0])
                os.close(taken[0])
                self.assertEqual(len(said), 1, said)
                self.assertRegex(said[0], rf"^waiting for another copy of this check to end \(pid {holder.pid}: .*python")


def wait_until(holds, seconds=30):
    deadline = time.monotonic() + seconds
    while not holds():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def process_state(pid):
    """The state letter of /proc/PID/stat ("Z" for a process that ended and is not reaped), "" when gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return ""


if __name__ == "__main__":
    unittest.main()
