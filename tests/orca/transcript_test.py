#!/usr/bin/python3
"""The Orca check's reading of Orca's debug log: every utterance is taken, whatever voice Orca logs
after it, and an utterance of several lines is taken whole; and the lines its waits rest on (a key
Orca got, a focus the program gained, Orca's focus moved, an event Orca got and dealt with) are read
as such, in lines of a real log of Orca 43, so a line Orca words anew turns this test red."""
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


# Lines of the check's own run (Orca 43.1, Debian 12), in the order Orca wrote them, with what the
# check has read after each: keys Orca got, focuses gained, Orca's focus moves, utterances, and whether
# Orca has dealt with every event it got.
KEY_PRESSED = """KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
                 id=65289
                 hw_code=23
                 modifiers=0
                 event_string=(Tab)
                 keyval_name=(Tab)
                 timestamp=2020165603
                 time=1797316495.333586
                 keyType=action
                 clickCount=1
                 shouldEcho=False


vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: 'Tab' (23) vvvvv
06:34:55.337163 - HOST_APP: [application | kwtests]
06:34:55.338203 - WINDOW:   [dialog | Managing Student Records]
06:34:55.338755 - LOCATION: [list | Student list]
06:34:55.338766 - CONSUME:  False (No handler)
06:34:55.338793 - DEFAULT: Interrupting presentation
06:34:55.352687 - TOTAL PROCESSING TIME: 0.0190
^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: 'Tab' (23) ^^^^^


"""
KEY_RELEASED = """KEYBOARD_EVENT:  type=ATSPI_KEY_RELEASED_EVENT
                 id=65289
                 hw_code=23
                 modifiers=0
                 event_string=(Tab)
                 keyval_name=(Tab)
                 timestamp=2020165619
                 time=1797316495.354901
                 keyType=action
                 clickCount=1
                 shouldEcho=False


"""
MODIFIER_PRESSED = """KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
                 id=65513
                 hw_code=64
                 modifiers=0
                 event_string=(Alt_L)
                 keyval_name=(Alt_L)
                 timestamp=2020119136
                 time=1797316448.870377
                 keyType=modifier
                 clickCount=0
                 shouldEcho=False


"""
GAINED = """06:34:08.475035 - EVENT MANAGER: object:state-changed:focused for [push button | Practice Mode] in [application | kwtests] (1, 0, [push button | Practice Mode])
06:34:08.475743 - EVENT MANAGER: Not ignoring due to lack of cause
"""
QUEUED = """06:34:08.487064 - EVENT MANAGER: Queueing object:state-changed:focused [push button | Practice Mode] (1,0,[push button | Practice Mode]) from [application | kwtests]

"""
PROCESSED = """06:34:08.624099 - EVENT MANAGER: Dequeued object:state-changed:focused [push button | Practice Mode] (1,0,[push button | Practice Mode]) from [application | kwtests]
vvvvv PROCESS OBJECT EVENT object:state-changed:focused vvvvv
06:34:08.624302 - OBJECT EVENT: object:state-changed:focused (1, 0, [push button | Practice Mode])
                                app.name='kwtests' name='Practice Mode' role='push button'
                                description=''
                                states='enabled focusable focused sensitive showing visible'
                                path=[0, 0, 3, 0]
06:34:08.638024 - EVENT MANAGER: Getting script for [application | kwtests] (check: True)
06:34:08.655677 - ORCA: Changing locusOfFocus from [filler | Numbrook Software Series] to [push button | Practice Mode]. Notify: True
06:34:08.783146 - SPEECH OUTPUT: 'Practice Mode push button.'{'established': False}
TOTAL PROCESSING TIME: 0.0092
^^^^^ PROCESS OBJECT EVENT object:state-changed:focused ^^^^^

"""
LOST = """06:34:08.940565 - EVENT MANAGER: object:state-changed:focused for [push button | Practice Mode] in [application | kwtests] (0, 0, [push button | Practice Mode])
06:34:08.940702 - EVENT MANAGER: Not ignoring due to lack of cause
06:34:08.943386 - EVENT MANAGER: Queueing object:state-changed:focused [push button | Practice Mode] (0,0,[push button | Practice Mode]) from [application | kwtests]

"""
IGNORED = """06:34:08.270165 - EVENT MANAGER: object:children-changed:add for [desktop frame | main] in None (1, 0, [application | kwtests])
06:34:08.270347 - EVENT MANAGER: Ignoring event due to empty state set

"""
DEFUNCT = """06:34:57.434441 - EVENT MANAGER: object:property-change:accessible-name for [DEAD] in [application | kwtests] (0, 0, [DEAD])
06:34:57.435689 - ERROR: Event is from potentially-defunct source

"""
# In a flood Orca drops queued events. Orca 43 logs a dropped one as it logs one it keeps, "Pruning"
# for "Not pruning" (orca/event_manager.py); the check's run dropped none.
FLOOD = """06:36:55.879450 - EVENT MANAGER: object:state-changed:focused for [radio button | (22) Word problems: Factory workers] in [application | kwtests] (1, 0, [radio button | (22) Word problems: Factory workers])
06:36:55.879541 - EVENT MANAGER: Not ignoring due to lack of cause
06:36:55.881295 - EVENT MANAGER: Queueing object:state-changed:focused [radio button | (22) Word problems: Factory workers] (1,0,[radio button | (22) Word problems: Factory workers]) from [application | kwtests]
06:36:55.881321 - EVENT MANAGER: FLOOD? Queue size is 52
06:36:55.881336 - EVENT MANAGER: Pruning event queue due to flood.
06:36:55.885101 - EVENT MANAGER: Not pruning object:state-changed:focused [radio button | (5) Arithmetic comparisons] (1,0,[radio button | (5) Arithmetic comparisons]) from [application | kwtests]
06:36:55.887319 - EVENT MANAGER: Pruning focus: [radio button | (5) Arithmetic comparisons] (0,0,[radio button | (5) Arithmetic comparisons]) from [application | kwtests]

"""
PRACTICE_MODE = "[push button | Practice Mode]"
FACTORY = "[radio button | (22) Word problems: Factory workers]"
# (what Orca logged, then keys got, keys let go, focuses gained, Orca's focus moves, utterances, all
# dealt with)
STEPS = [
    ("a focus the program gained, got", GAINED, 0, 0, [PRACTICE_MODE], [], [], False),
    ("queued", QUEUED, 0, 0, [PRACTICE_MODE], [], [], False),
    ("dealt with: Orca moves its focus and speaks", PROCESSED, 0, 0, [PRACTICE_MODE], [PRACTICE_MODE],
     ["Practice Mode push button."], True),
    ("an event ignored is dealt with", IGNORED, 0, 0, [PRACTICE_MODE], [PRACTICE_MODE], ["Practice Mode push button."],
     True),
    ("an event from a source going away is dealt with", DEFUNCT, 0, 0, [PRACTICE_MODE], [PRACTICE_MODE],
     ["Practice Mode push button."], True),
    ("a key Orca got", KEY_PRESSED, 1, 0, [PRACTICE_MODE], [PRACTICE_MODE], ["Practice Mode push button."], True),
    ("a key let go, no key more", KEY_RELEASED, 1, 1, [PRACTICE_MODE], [PRACTICE_MODE], ["Practice Mode push button."],
     True),
    ("a modifier alone is no key", MODIFIER_PRESSED, 1, 1, [PRACTICE_MODE], [PRACTICE_MODE],
     ["Practice Mode push button."], True),
    ("a focus lost is no focus gained, and waits to be dealt with", LOST, 1, 1, [PRACTICE_MODE], [PRACTICE_MODE],
     ["Practice Mode push button."], False),
    # One more queued, one dropped: one is still to deal with.
    ("in a flood, a dropped event is dealt with", FLOOD, 1, 1, [PRACTICE_MODE, FACTORY], [PRACTICE_MODE],
     ["Practice Mode push button."], False),
]


class TranscriptReading(unittest.TestCase):
    def test_the_lines_the_waits_rest_on_are_read(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "orca-debug.log")
            transcript = orca_check.Transcript(path)
            for what, logged, keys, released, gains, moves, said, dealt_with in STEPS:
                with self.subTest(what):
                    with open(path, "a", encoding="utf-8") as f:
                        f.write(logged)
                    transcript.read()
                    self.assertEqual(keys, len(transcript.keys))
                    self.assertEqual(released, transcript.released)
                    self.assertEqual(gains, transcript.gains)
                    self.assertEqual(moves, [place for _, place in transcript.moves])
                    self.assertEqual(said, transcript.said)
                    self.assertEqual(dealt_with, transcript.idle())
            self.assertEqual([], transcript.unread())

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
