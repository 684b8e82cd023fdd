#!/usr/bin/python3
"""The Orca check's reading of Orca's debug log: every utterance is taken, whatever voice Orca logs
after it, and an utterance of several lines is taken whole."""
import importlib.util
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("orca_check", os.path.join(HERE, "orca_check.py"))
orca_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(orca_check)

# (what Orca logged, what the check must hear), as Orca 43-45 write it.
ROWS = [
    ("22:07:36.985921 - SPEECH OUTPUT: 'Do Problem push button'\n", ["Do Problem push button"]),
    ("22:07:36.985921 - SPEECH OUTPUT: 'selected' {'established': False}\n", ["selected"]),
    # Text Orca put together from pieces logs a list of voices.
    ("22:07:36.985921 - SPEECH OUTPUT: ' 4 star characters'[{'established': False}]\n", ["4 star characters"]),
    ("22:07:36.985921 - SPEECH OUTPUT: 'Problem type 1\n"
     "                  What is 2 plus 2?'\n", ["Problem type 1 What is 2 plus 2?"]),
    ("22:07:36.985921 - SPEECH GENERATOR: None voice requested with language='None'\n", []),
]


class TranscriptReading(unittest.TestCase):
    def test_every_utterance_is_heard(self):
        for logged, heard in ROWS:
            with self.subTest(logged=logged), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "orca-debug.log")
                with open(path, "w", encoding="utf-8") as f:
                    # The entry after closes the one before: the last entry of a growing log waits.
                    f.write(logged + "22:07:37.000000 - SPEECH: Last spoke 0.1 seconds ago\n")
                transcript = orca_check.Transcript(path)
                transcript.read()
                self.assertEqual(heard, [" ".join(s.split()) for s in transcript.said])


if __name__ == "__main__":
    unittest.main()
