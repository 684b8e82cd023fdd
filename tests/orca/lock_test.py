#!/usr/bin/python3
"""The Orca check beside another copy of itself: it says at once which copy it waits for, and when
it gives up, one line why and a failure, never a traceback. A lock file of its own stands for the
check's, held by a process that is not a copy of the check."""
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import time
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("orca_check", os.path.join(HERE, "orca_check.py"))
orca_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(orca_check)

HOLD = "import fcntl, os, sys, time\n" \
       "fd = os.open(sys.argv[1], os.O_CREAT | os.O_RDWR, 0o666)\n" \
       "fcntl.flock(fd, fcntl.LOCK_EX)\n" \
       "print('held', flush=True)\n" \
       "time.sleep(float(sys.argv[2]))\n"


class LockTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        orca_check.LOCK = os.path.join(self.dir.name, "orca.lock")
        self.holders = []

    def tearDown(self):
        for p in self.holders:
            p.kill()
            p.wait()
            p.stdout.close()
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


if __name__ == "__main__":
    unittest.main()
