#!/usr/bin/python3
"""What a blind student hears: the program driven by keys alone, read by the real screen reader.

Orca (with speech-dispatcher and espeak-ng speaking to a null sound device) runs in a private
session bus with the accessibility registry, under Xvfb and openbox, with its debug log as the
transcript of what it says. The program is the test program's "orca-student" entry: the whole
program from its main menu, seeded alike every run. Each row of SCRIPT presses keys on the focused
window (real key events, xdotool) and waits until Orca says what the row expects.

    tests/orca/orca_check.py [--keep] PROGRAM ARTEFACT_DIR

PROGRAM is build/tests/kwtests; Orca's transcript lands in ARTEFACT_DIR/orca-transcript.txt (the
speech, step by step) and ARTEFACT_DIR/orca-debug*.log (the whole logs). The check's own Orca runs
in its own home, session bus, accessibility bus and X display, under a process name of its own, so
it runs beside a screen reader the user runs, neither waiting for it nor seen by it; only copies of
the check take turns (an exclusive lock on /tmp/kwmath-orca.lock). Exit status 0: every row held;
1: one did not, or another copy kept the lock too long; 77: Orca or what it needs is not installed
(scripts/install-deps.sh installs it).
"""
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SEED = 20261213
LOCK = "/tmp/kwmath-orca.lock"
# Long enough for another copy's whole run on a busy machine, with room for this run inside ctest's
# limit (tests/CMakeLists.txt). Giving up is a failure, not a skip: a skip would pass a run in which
# the program was never heard.
LOCK_WAIT_S = 1800
STEP_WAIT_S = 45
# How long a key that moves the focus may go unanswered before the check takes it that the focus stayed
# (a window of one control, the end of a list).
LANDING_WAIT_S = 10
NEEDED = ["/usr/bin/orca", "/usr/bin/speech-dispatcher", "/usr/bin/espeak-ng", "/usr/bin/Xvfb", "/usr/bin/openbox",
          "/usr/bin/xdotool", "/usr/bin/dbus-run-session", "/usr/libexec/at-spi-bus-launcher"]


class Hear:
    """Presses keys (xdotool key names, blank-separated), then Orca must say pattern (a regular
    expression, any case, over what it said since the keys); with pressed, Orca must also have got
    every key pressed (a key the program takes before Orca reaches it only as it is let go, and Orca
    can neither echo it nor stop its speech for it)."""

    def __init__(self, what, keys, pattern, pressed=False):
        self.what, self.keys, self.pattern, self.pressed = what, keys, pattern, pressed


class HearAll(Hear):
    """As Hear, and the pattern must still hold over all Orca said once it has dealt with every event
    the keys brought (for what must not be said twice), however long it takes to say it."""


class Seek(Hear):
    """Presses keys again and again (at most `most` times) until Orca says pattern: in what it says
    where a press leaves the focus (from Orca's last move of its own focus on, or its last line where
    it did not move), or with last=False anywhere after the press. Each press waits until Orca has
    said what it brought. With ahead, a function of what it said after the press giving how many
    presses are still to go, the presses between go at once and only where they land is heard."""

    def __init__(self, what, keys, pattern, most=60, last=True, ahead=None):
        super().__init__(what, keys, pattern)
        self.most, self.last, self.ahead = most, last, ahead


def presses_from_item(presses):
    """For a list of numbered items ("(7) ..."): from the item heard (its number), how many presses
    are still to go, by presses."""
    def ahead(heard):
        items = re.findall(r"^\((\d+)\)", heard, re.M)
        return presses(int(items[-1])) if items else 0
    return ahead


# The type chosen on the practice menu when the next rows built run (0: none): the rows are built in
# the order they run, and only they choose a type.
_chosen = [0]


def practice(type_number, question, kind=Hear, what=None, pattern=None, on_types=False):
    """From Do Problem on the practice menu (with on_types, from the chosen type, which has the
    focus): chooses the type, presses Do Problem, and hears the question (with what and pattern, as a
    row of that kind). The types are one stop after Do Problem and Return to Main Menu, entered on
    the chosen type (the first while none is): Tab must land there. The arrows from there reach the
    type and choose it, its number heard with "selected"; the presses between go at once. Do Problem
    comes after the types."""
    chosen = _chosen[0]
    rows = [] if on_types else [
        Seek(f"Tab enters the types on type {chosen or 1}", "Tab", rf"\({chosen or 1}\)", most=3, last=False),
    ]
    if type_number == chosen:
        pass
    elif chosen == 0 and type_number == 1:
        rows.append(Hear("type 1 is chosen", "space", r"(?<!not )\bselected\b"))
    else:
        start = chosen or 1
        key = "Down" if type_number > start else "Up"
        rows.append(Seek(f"type {type_number} is reached by {key} and chosen", key,
                         rf"\({type_number}\).*(?<!not )\bselected\b",
                         ahead=presses_from_item(lambda heard: abs(type_number - heard))))
    _chosen[0] = type_number
    return rows + [
        Seek("Do Problem is reached", "Tab", r"Do Problem", most=3),
        kind(what or f"type {type_number}: the question is spoken when it appears", "space",
             pattern or rf"Problem type {type_number}\b.*{question}"),
    ]


def practice_types_as_one_group():
    """From the practice menu, no type chosen: the types are heard as the one group of options they
    are, each a radio button, never a check box; Tab enters them on the first, Space chooses it, heard
    once, and Space on the chosen one says no state again; an arrow moves to the type that lies that
    way and chooses it, heard once as selected; at the first type an arrow says no option lies that
    way. Tab and Shift+Tab come back into the types on the chosen one, and Down goes on from it. Type
    8 is left chosen, with the focus."""
    _chosen[0] = 8
    return [
        Seek("type 1 is reached, heard as a radio button, not a check box", "Tab",
             r"\A(?!.*check box)(?!.*\bchecked\b).*\(1\) Area between two figures\b.*\bnot selected radio button",
             last=False),
        HearAll("Space chooses type 1, heard once as selected, not as checked", "space",
                r"\A(?!.*\bchecked\b)(?!.*selected.*selected).*(?<!not )\bselected\b"),
        HearAll("Space on the chosen type says no state again", "space", r"\A(?!.*\b(?:checked|selected)\b)"),
        HearAll("Down moves to type 2 and chooses it, heard once as selected", "Down",
                r"\A(?!.*check box)(?!.*\(2\).*\(2\))(?!.*selected.*selected)(?!.*\bnot selected\b)"
                r".*\(2\) Decimals, fractions, percent\b.*(?<!not )\bselected radio button"),
        HearAll("Up goes back to type 1 and chooses it, heard once", "Up",
                r"\A(?!.*\(1\).*\(1\))(?!.*\bnot selected\b)"
                r".*\(1\) Area between two figures\b.*(?<!not )\bselected radio button"),
        HearAll("Up at the first type says no option that way, and nothing else", "Up",
                r"\A(?!.*\(\d+\))(?!.*\bselected\b).*\bno option that way\b"),
        Hear("six Downs go on to type 7 and choose it", "Down Down Down Down Down Down",
             r"\(7\) Arcs and angles\b.*(?<!not )\bselected radio button"),
        Hear("Tab leaves the types for Do Problem", "Tab", r"Do Problem"),
        HearAll("Shift+Tab comes back into the types on the chosen one, heard selected", "shift+Tab",
                r"\A(?!.*\bnot selected\b)(?!.*\((?!7\))\d+\)).*\(7\) Arcs and angles\b.*(?<!not )\bselected radio button"),
        Hear("Shift+Tab leaves the types for Return to Main Menu", "shift+Tab", r"Return to Main Menu"),
        HearAll("Tab comes back into the types on the chosen one, heard selected", "Tab",
                r"\A(?!.*\bnot selected\b)(?!.*\((?!7\))\d+\)).*\(7\) Arcs and angles\b.*(?<!not )\bselected radio button"),
        HearAll("Down goes on from the chosen type to type 8, heard once as selected", "Down",
                r"\A(?!.*\((?!8\))\d+\))(?!.*\bnot selected\b).*\(8\) Equation of a straight line\b.*"
                r"(?<!not )\bselected radio button"),
    ]


def to_practice_menu():
    """From the verdict dialog, back to the practice menu."""
    return [
        Seek("Return to Practice Menu is reached", "Tab", r"PRACTICE MODE MENU"),
        Hear("back on the practice menu", "space", r"\(\d+\)|Do Problem"),
    ]


def verdict_heard(what):
    """The verdict, heard after box A is answered, with no nameless button before it."""
    return Hear(what, "a", r"\A(?!(?:.*\n)?push button)(?:.*\n)?.*\b(Correct|Incorrect)\b")


def back_to_practice_menu():
    """Answers box A, hears the verdict, and goes back to the practice menu."""
    return [verdict_heard("the verdict is spoken"), *to_practice_menu()]


def see_explanation(type_number, page):
    """After a question: answers box A, hears the verdict, and opens the explanation, whose page is heard
    with its heading when it opens."""
    return [
        verdict_heard("the verdict is spoken"),
        Seek("See Explanation is reached", "Tab", r"See Explanation"),
        Hear(f"the explanation of type {type_number} is spoken when it opens", "space",
             rf"Explanation of problem type {type_number}\b.*{page}"),
    ]


def nothing_heard_again(*heard):
    """A key that brings into view only what was heard: none of it is read again (plain words of
    lines read as the page opened)."""
    return r"\A(?!.*(?:Explanation of problem type|" + "|".join(heard) + "))"


def only_news(pattern):
    """What a key brings into view, heard alone: the page is not read again from its heading."""
    return rf"\A(?!.*Explanation of problem type).*{pattern}"


def first_down(row, list_name):
    """The first Down in a list with nothing selected: the row it selects is heard once, without the
    dialog or the list's name again."""
    return [HearAll("the first Down reads the row it selects, once and alone", "Down",
                 rf"\A(?!.*{list_name})(?!.*(?:{row}).*(?:{row})).*{row}")]


# The test the script takes: each problem's type, and words of its question. The program draws these
# types for it (KW_TEST_TYPES), so a type added to the program changes nothing here.
TEST = [
    (15, r"Let Q1 be the function"),
    (26, r"table displays the profits"),
    (24, r"You are given rectangle ABCD"),
]


def test_problems(problems):
    """From the main menu: a test of these problems, each heard with its number as it comes."""
    length = len(problems)
    rows = [
        Seek("Test Mode is reached", "Tab", r"Test\s+Mode"),
        # The box takes the focus as the dialog opens (its instruction also says "number of problems").
        Hear("the test-length box opens on the number box", "space", r"Number of problems in test\b.*\btext\b"),
        # Typing is not echoed: the length, then Tab to Start Test.
        Seek("the length is typed and Start Test is reached", " ".join(str(length)) + " Tab", r"Start Test", most=1),
    ]
    for n, (_, question) in enumerate(problems, 1):
        rows.append(Hear(f"test problem {n} is spoken with its number when it appears", "space" if n == 1 else "a",
                         rf"Test problem {n} of {length}\b.*{question}"))
    return rows


def figures_and_grouping():
    """A figure a question points at is read with the question, in words that place its parts; and
    where a power or a fraction ends is heard in words. Each question is matched by words of its own."""
    rows = []
    for type_number, question in [
        (6, r"number line shown above\b.*\b[PQRS] is (between (negative )?\d+ and (negative )?\d+, "
            r"(nearer (negative )?\d+|halfway)|at (negative )?\d+)"),
        (8, r"graph at the right\b.*coordinate grid with a line through \(.*\) and \("),
        (16, r"distance\b.*right triangle\b.*\bD at the bottom right\b.*right angle at B"),
        (21, r"Find the coordinates\b.*\beh at the top left\b.*\bC at the bottom right\b.*E where the diagonals"),
        (24, r"statements is correct\b.*angle 1 is angle [A-E]{3}, at [A-E]\b.*angle 2 is angle [A-E]{3}, at"),
        (26, r"profits\b.*bar graph of profits\b.*1978 \d+, 1979 \d+, 1980 \d+, 1981 \d+, 1982 \d+, 1983 \d+"),
        (4, r"You are given the equation\b.*C equals the fraction K \(F minus G\), over L, end of fraction"),
        (18, r"the same as\b.*end of power"),
        (33, r"Evaluate\b.*\bwhen eh equals"),
        (34, r"equivalent to\b.*end of (fraction|power)"),
    ]:
        rows += practice(type_number, question)
        if type_number == 8:
            # Four boxes: a key for a fifth, or an arrow past the edge, says why it does nothing.
            rows += [
                Hear("E on a problem of four boxes says there is no box E", "e", r"\bno box E\b"),
                Hear("Tab reaches box A", "Tab", r"\bA: "),
                Hear("Left from box A says no box lies that way", "Left", r"\bno box that way\b"),
            ]
        if type_number == 4:
            # "Express G": the box of F-CL/K closes its fraction, so F is heard outside it.
            rows.append(Seek("Tab reaches the box of G, its fraction closed in words", "Tab",
                             r"\A(?!.*\bF (?:plus|minus) CL over K\b)[A-E]: F minus the fraction CL over K, "
                             r"end of fraction\b", most=5))
        rows += back_to_practice_menu()
    return rows


def another_problem(type_number, question):
    """After a question: answers box A, hears the verdict, and asks for a different problem of the type,
    whose question is heard as it appears."""
    return [
        verdict_heard("the verdict is spoken"),
        Seek("Try a Different Problem is reached", "Tab", r"Try a Different\s+Problem"),
        Hear(f"type {type_number}: a different problem's question is spoken", "space",
             rf"Problem type {type_number}\b.*{question}"),
    ]


def prose_and_letters():
    """From the practice menu: "a" heard as the article where it is a word of prose, also where a line
    breaks after it, and as the letter, "eh", every time it stands in mathematics; a fraction of
    letters in a sum closed in words."""
    rows = [
        *practice(28, r"", kind=HearAll, what="type 28: the article is heard as a word, never as the letter",
                  pattern=r"\A(?!.*\beh\b).*Problem type 28\b.*consist of a\s+number of men"),
        *back_to_practice_menu(),
        *practice(29, r"", kind=HearAll, what="type 29: the article is heard as a word, never as the letter",
                  pattern=r"\A(?!.*\beh\s+factor\b).*Problem type 29\b.*Which of the following is a\s+factor of"),
        *back_to_practice_menu(),
        # A fraction of letters closed wherever it stands in a sum; "Express G" comes up twice.
        *practice(4, r"You are given the equation\b(?!.*\bF (?:plus|minus) CL over K\b)"),
    ]
    for _ in range(10):
        rows += another_problem(4, r"You are given the equation\b(?!.*\bF (?:plus|minus) CL over K\b)")
    rows += back_to_practice_menu()
    # Never the article where the letter stands against mathematics ("8 a when"); the fourth problem
    # ends its expression with the letter, and every a of it is heard as the letter.
    rows += practice(33, r"Evaluate\b(?!.*\ba when\b)")
    for _ in range(3):
        rows += another_problem(33, r"Evaluate\b(?!.*\ba when\b)")
    rows += [
        verdict_heard("the verdict is spoken"),
        Seek("Try a Different Problem is reached", "Tab", r"Try a Different\s+Problem"),
        HearAll("type 33: the letter a is heard as the letter every time, the one before \"when\" too", "space",
                r"\A(?!.*\ba when\b)(?!.*\d a\b).*Problem type 33\b.*Evaluate:[^.]*\beh\b[^.]*\beh when eh equals"),
    ]
    return rows


def again_and_after_explanation(type_number, question):
    """After a question: the same problem tried again, and a different one after its explanation,
    each heard as it comes, the problem tried again once."""
    once = rf"\A(?!.*Problem type {type_number}\b.*Problem type {type_number}\b).*Problem type {type_number}\b"
    return [
        verdict_heard("the verdict is spoken"),
        # The dialog opens on its first choice.
        HearAll(f"type {type_number}: the problem tried again is heard as it comes back, once", "space",
                rf"{once}.*{question}"),
        *see_explanation(type_number, r""),
        Hear("Click to Proceed brings back the choices left, a different problem first", "Return",
             r"Please select one of the choices|Try a Different\s+Problem"),
        Hear(f"type {type_number}: a different problem after the explanation is spoken", "space",
             rf"Problem type {type_number}\b.*{question}"),
    ]


def to_display_records(how):
    """From the main menu: the Records menu by its letter, its next item by Down while it stays open,
    and Manage Student Records by Return, to its Display Records for All Students."""
    return [
        Hear(f"Alt+R opens the Records menu {how}", "alt+r", r"Manage Student Names"),
        # Opened by Alt and a letter, the menu stays open for the keys that follow.
        Hear("Down reads the next item of the open menu", "Down", r"Manage Student Records"),
        Hear("Return on the item opens Manage Student Records", "Return", r"Managing Student Records"),
        Seek("Display Records for All Students is reached", "Tab", r"Display Records for All Students", most=6),
    ]


def records_menu_and_display():
    """From the main menu: the Records menu by its letter, read item by item while it stays open; the
    records display through it, each group of options read with its caption once; back by Escape."""
    return [
        *to_display_records("on its first item"),
        Hear("with no records kept yet, the display says so", "space", r"No records found"),
        # Tab in a message box of one button stays on it: the button is said, not silence.
        Hear("Tab in the one-button message says its button", "Tab", r"\bOK\b"),
        Hear("the records display opens", "Return", r"STUDENT RECORDS"),
        HearAll("Tab reaches the sort options, their caption said once and no panel",
                "Tab", r"\A(?!.*Sort By.*Sort By)(?!.*\bpanel\b).*Sort By\b.*\bName\b"),
        HearAll("Tab reaches the sort direction, its caption said once and no panel",
                "Tab", r"\A(?!.*Sort Direction.*Sort Direction)(?!.*\bpanel\b).*Sort Direction\b.*\bIncreasing\b"),
        Hear("Escape is Done", "Escape", r"Managing Student Records"),
        Hear("Escape returns to the main menu", "Escape", r"Practice Mode"),
        Hear("Alt+R opens the Records menu again", "alt+r", r"Manage Student Names"),
        Hear("Escape closes it, leaving the menu's name on the bar", "Escape", r"\ARecords\b"),
        Hear("Escape leaves the menu bar", "Escape", r"Practice Mode"),
    ]


def sort_options_by_arrows():
    """From the main menu, once practice has kept records: the records display's sort options by the
    arrows, Up and Down moving as Left and Right do, each option heard once, a group's caption only as
    the focus enters the group, on its chosen option; back by Escape."""
    return [
        *to_display_records("again"),
        Hear("the records display opens on the records kept", "space", r"STUDENT RECORDS"),
        HearAll("Tab reaches the sort options, their caption said once", "Tab",
                r"\A(?!.*Sort By.*Sort By).*Sort By\b.*\bName\b.*\bselected radio button"),
        HearAll("Down moves to the next sort option, heard once, the caption not again", "Down",
                r"\A(?!.*Sort By)(?!.*Percent.*Percent)(?!.*selected.*selected).*\bPercent\b.*\bselected radio button"),
        HearAll("Right moves on as Down does, heard once", "Right",
                r"\A(?!.*Sort By)(?!.*Date.*Date)(?!.*selected.*selected).*\bDate\b.*\bselected radio button"),
        HearAll("Up moves back as Left does, heard once, the caption not again", "Up",
                r"\A(?!.*Sort By)(?!.*Percent.*Percent)(?!.*selected.*selected).*\bPercent\b.*\bselected radio button"),
        HearAll("Up again reaches the first option, heard once", "Up",
                r"\A(?!.*Sort By)(?!.*\bName\b.*\bName\b).*\bName\b.*\bselected radio button"),
        HearAll("Tab reaches the sort direction, its caption said once", "Tab",
                r"\A(?!.*Sort Direction.*Sort Direction).*Sort Direction\b.*\bIncreasing\b"),
        HearAll("Down moves to Decreasing, heard once, the caption not again", "Down",
                r"\A(?!.*Sort Direction)(?!.*Decreasing.*Decreasing).*\bDecreasing\b.*\bselected radio button"),
        HearAll("Shift+Tab goes back into the sort options on the chosen one, heard selected", "shift+Tab",
                r"\A(?!.*\bnot selected\b)(?!.*\b(?:Percent|Date|Lesson)\b).*Sort By\b.*\bName\b.*\bselected radio button"),
        Hear("Escape is Done", "Escape", r"Managing Student Records"),
        Hear("Escape returns to the main menu", "Escape", r"Practice Mode"),
    ]


# The score of a test of three problems, in the words its summary shows.
SCORE = r"Test Summary\W+Number of problems\W+3\W+Number correct\W+[0-3]\W+Percent correct\W+\d+"

# One row, one assertion: what it checks, the keys, what Orca must say. Questions are matched on
# plain words, not on how their mathematics is worded.
SCRIPT = [
    Hear("the main menu comes up", "", r"Practice Mode"),
    *records_menu_and_display(),
    Hear("the practice menu opens", "space", r"Do Problem"),
    *practice_types_as_one_group(),
    # Type 8 is chosen and has the focus: Up to type 1, and on to its problem.
    *practice(1, r"square is circumscribed about a triangle", on_types=True),
    Hear("Tab reaches box A", "Tab", r"\bA: "),
    Hear("Tab reaches box B", "Tab", r"\bB: "),
    Hear("Tab reaches box C", "Tab", r"\bC: "),
    Hear("Tab reaches box D", "Tab", r"\bD: "),
    Hear("Tab reaches box E", "Tab", r"\bE: None of the above"),
    Hear("Shift+Tab goes back to the question", "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab",
         r"Problem type 1\b.*square"),
    # One key a row: Orca says nothing for a focus that comes back before it has read where it went.
    Hear("Tab leaves the question for box A", "Tab", r"\bA: "),
    HearAll("the question is read with no role word after it", "shift+Tab",
            r"\A(?!.*\blabel\b).*Problem type 1\b.*square"),
    # Nor a word of its own, as a description would be said after it ("Problem.").
    Hear("Tab leaves the question for box A once more", "Tab", r"\bA: "),
    HearAll("the question is read with no word of its own after it", "shift+Tab",
            r"(?m)\A(?!.*^Problem\.?$).*Problem type 1\b.*square"),
    *back_to_practice_menu(),
    *practice(3, r"jar contains red balls"),
    *back_to_practice_menu(),
    *practice(25, r"Which of the choices below is the same as"),
    *back_to_practice_menu(),
    *practice(26, r"table displays the profits"),
    *back_to_practice_menu(),
    *practice(34, r"Which expression is equivalent to"),
    *back_to_practice_menu(),
    *practice(7, r"inscribed in a circle"),
    *see_explanation(7, r"The information below may help you see how to solve the previous problem\b.*Suppose angle BAC"),
    # The page is taller than its view and was read whole as it opened: Page Down, which Orca gets as
    # it gets any key, brings into view only lines heard, and reads none of them again; Page Up brings
    # the top of the page back, and reads it again.
    HearAll("Page Down reaches Orca and reads no line heard already", "Next",
            nothing_heard_again(r"arc BAC", r"Suppose angle"), pressed=True),
    Hear("Page Up reaches Orca and reads the lines that come back into view", "Prior",
         only_news(r"Suppose angle BAC"), pressed=True),
    # The keys scroll the page from Click to Proceed too, and what comes back is read there.
    Seek("Click to Proceed is reached", "Tab", r"Click to Proceed", most=4),
    HearAll("Page Down from Click to Proceed reaches Orca and reads no line heard already", "Next",
            nothing_heard_again(r"arc BAC", r"Suppose angle", r"The information below"), pressed=True),
    Hear("Page Up from Click to Proceed reads there the lines that come back into view", "Prior",
         only_news(r"Suppose angle BAC"), pressed=True),
    # Only the verdict dialog, back after the explanation, says these: the page's words do not count.
    Hear("Click to Proceed moves on", "Return",
         r"Please select one of the choices|Your answer is|See Explanation of Problem"),
    *to_practice_menu(),
    # A stored picture, read as the words it shows, and its lines further down after Page Down.
    *practice(9, r"The domain of a function is"),
    *see_explanation(9, r"The information below may help you see how to solve the previous problem\b.*"
                        r"To solve the previous problem, find the function"),
    HearAll("Page Down on the stored page reaches Orca and reads no line heard already", "Next",
            nothing_heard_again(r"Suppose the domain", r"Example #", r"Consider the function"), pressed=True),
    Hear("Click to Proceed moves on", "Return", r"Please select one of the choices"),
    *to_practice_menu(),
    # An explanation in parts: Click to Proceed, where the page keeps the focus, speaks what is added.
    *practice(14, r"Where is the dog now"),
    *see_explanation(14, r"1\) He moves \d+ feet"),
    Hear("Click to Proceed speaks the next part of the page", "Return",
         only_news(r"2\) He moves \d+ feet\b.*Second movement")),
    Seek("Click to Proceed goes through the rest", "Return", r"Please select one of the choices", most=10,
         last=False),
    *to_practice_menu(),
    *figures_and_grouping(),
    Seek("Return to Main Menu is reached", "Tab", r"Return to Main Menu"),
    Hear("back on the main menu", "space", r"Practice Mode|Test\s+Mode"),
    *sort_options_by_arrows(),
    *test_problems(TEST),
    # The test results by keys, each row read with its column heads; then the analysis, line by line.
    # Each row carries its column heads: the heads are not read as a run of words as the window opens.
    # The score is what a student most wants to hear: said as the results open, in the words shown.
    HearAll("the test results open on the score, their heads not read as a run", "a",
            r"\A(?!.*Problem Type #)(?!.*Problem Type Description).*" + SCORE),
    # Nothing is selected yet, and the list says so as it takes the focus (a row read then would seem
    # chosen); the first Down selects the first row and reads it with its column heads, once, alone.
    Seek("the results list is reached, with nothing selected", "Tab", r"nothing selected", most=4),
    *first_down(r"problem 1, type \d+, .+, your answer \w+, correct answer \w+, (right|wrong)", r"Test results"),
    Hear("Down reads the next row", "Down", r"problem 2, type \d+, .+, your answer \w+, correct answer \w+"),
    Seek("Tab reaches the score again", "Tab", SCORE, most=3),
    Seek("Proceed is reached", "Tab", r"Proceed"),
    Hear("the analysis opens on its first line", "space", r"Arithmetic expressions: \d+ problems?\b"),
    # Six lines: one of them is a skill the test asked, with its counts.
    Seek("Down reads the analysis line by line", "Down", r"(?:Arithmetic expressions|Fractions and decimals|Lines and Graphs|Basic Algebra|Basic Geometry|Word Problems, functions, logic): \d+ problems?, \d+ right, \d+ percent", most=5),
    # Back to practice, where the draws of the rows above are left as they are.
    Seek("Return to Main Menu is reached", "Tab", r"Return to Main Menu", most=6),
    Hear("back on the main menu", "space", r"Practice Mode|Test\s+Mode"),
    Seek("Practice Mode is reached", "Tab", r"Practice Mode", most=8),
    Hear("the practice menu opens", "space", r"Do Problem"),
    *prose_and_letters(),
    *again_and_after_explanation(33, r"Evaluate"),
    # Each number of a list heard as a number, the items apart: type 5's five listed under its
    # question, type 11's terms, and the lists of its explanation, whose powers follow their bases.
    *back_to_practice_menu(),
    *practice(5, r"greater\s+than\b[^?]*\?\s*(?:(?:point(?: \d)+|\d+(?:\.\d+)?),\s*){4}"
                 r"(?:point(?: \d)+|\d+(?:\.\d+)?)(?![\d,])"),
    *back_to_practice_menu(),
    *practice(11, r"sequence of\s+numbers:\s*1: (?:negative )?\d+,\s*2: (?:negative )?\d+,"),
    *see_explanation(11, r"Sequences generally\b(?!.*\bad\b)(?!.*\b2 3 eh\b).*\beh, eh d, eh d squared, eh d cubed, "
                         r"etc\.\s*3, negative 6, 12, negative 24, 48, etc\..*\b3, 12, 30, 66, 138, etc\."),
    Hear("Click to Proceed moves on", "Return", r"Please select one of the choices"),
    *to_practice_menu(),
    # A test length refused stays in its box, and is heard whole as the box takes the focus again.
    Seek("Return to Main Menu is reached", "Tab", r"Return to Main Menu"),
    Hear("back on the main menu", "space", r"Practice Mode|Test\s+Mode"),
    Seek("Test Mode is reached", "Tab", r"Test\s+Mode"),
    Hear("the test-length box opens on the number box", "space", r"Number of problems in test\b.*\btext\b"),
    Hear("a length of 40 is refused", "4 0 Return", r"must be between 1 and \d+"),
    HearAll("the box the message goes back to is read with the whole length", "Return",
            r"(?m)\A(?!.*^4\.?$).*Number of problems in test\W+text\W+40\b"),
    Hear("Escape goes back to the main menu", "Escape", r"Practice Mode|Test\s+Mode"),
]


# The password prompt of the network edition, heard with Orca's key echo on, as a student has it: no
# typed character is said, the box is named by its prompt, and Return acts as OK.
PASSWORD_SCRIPT = [
    # The splash before it: its button is heard by its name, never as a nameless "push button".
    Hear("the splash opens on its named button", "", r"\A(?!(?:.*\n)?push button)(?:.*\n)?.*Click to Continue"),
    Hear("the password prompt opens on its box, named by its prompt, as a password field", "space",
         r"Enter Password For: Ann Lee\b.*\bpassword"),
    Hear("no typed character is said, and Return acts as OK", "a b 1 3 Return",
         r"\A(?:(?!\b[ab13]\b).)*Password is incorrect"),
    Hear("the message's OK goes back to the empty box", "Return", r"Enter Password For: Ann Lee|password"),
    Hear("typed characters are heard as stars", "a b c", r"\*"),
    # The box changes by the one star: neither the stars it held nor those left are said again.
    HearAll("BackSpace says the one star it takes, nothing more", "BackSpace", r"\A\*\Z"),
    Hear("a wrong password is refused", "Return", r"Password is incorrect"),
    HearAll("the allowed characters are heard as ranges, the letter A by its name", "Return",
            r"\A(?!.*A - Z).*Allowable password characters: eh to Z and 0 to 9"),
    Hear("the right password, typed unheard, lets the student in", "a b 1 2 Return",
         r"\A(?:(?!\b[ab12]\b).)*Practice Mode"),
]

# Each run: the test program's entry, its rows, and how Orca is started. Without key echo, what a
# key brings is all Orca says after it; the password prompt is heard with it on.
RUNS = [
    ("orca-password", PASSWORD_SCRIPT, [], "orca-debug-password.log"),
    ("orca-student", SCRIPT, ["--disable=key-echo"], "orca-debug.log"),
]


class Transcript:
    """Orca's debug log, read as it grows: what it said, one utterance at a time, and beside it the
    steps that tell what the speech answers: each key Orca got, each object that the program said took
    the focus, each place Orca moved its own focus to, and whether Orca has dealt with every event it
    got from the program."""

    # The voice after the text is a dictionary, or a list of them for text Orca put together.
    SPOKEN = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'\s*(\{.*\}|\[\{.*\}\])?\s*$")
    RECEIVED = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - EVENT MANAGER: [\w-]+:[\w:-]* for \[")
    GAINED = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - EVENT MANAGER: object:state-changed:focused for (\[.*?\]) in "
                        r"\[application \| [^]]*\] \(1, ", re.S)
    MOVED = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ORCA: Changing locusOfFocus from .* to (\[.*?\]|None)\. Notify", re.S)

    class Key:
        """Where the log stood when Orca got a key: utterances, focus gains and moves until then."""

        def __init__(self, said, gains, moves):
            self.said, self.gains, self.moves = said, gains, moves

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.said = []
        self.keys = []
        # Keys let go: the program hands Orca a key let go once it has dealt with the press, so every
        # event it sent while dealing with it has reached Orca before.
        self.released = 0
        self.gains = []  # the objects the program said took the focus, in the order Orca got them
        self.moves = []  # (utterances said before, place) for each move of Orca's own focus
        # Orca's event queue: an event it got is decided on (queued or ignored), queued events are
        # dealt with (processed or pruned).
        self.deciding = False
        self.received = self.queued = self.processed = 0
        self.key_type = None

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                chunk = f.read()
                self.offset = f.tell()
        except FileNotFoundError:
            return
        text = self.partial + chunk
        lines = text.split("\n")
        self.partial = lines.pop()
        # An entry of several lines goes on in lines indented by the log's time stamp width (the lines
        # of a key event, indented by one less, stand alone); the last entry may still grow, and waits.
        entry = []
        for line in lines:
            if entry and line.startswith(" " * 18):
                entry.append(line)
                continue
            if entry:
                self.take("\n".join([entry[0]] + [e[18:] for e in entry[1:]]))
            entry = [line]
        self.partial = "\n".join(entry + [self.partial])

    def take(self, entry):
        m = self.SPOKEN.match(entry.replace("\n", " "))
        if m:
            self.said.append(m.group(1).strip())
        elif self.RECEIVED.match(entry):
            self.deciding = True
            self.received += 1
            gained = self.GAINED.match(entry)
            if gained:
                self.gains.append(gained.group(1).split("\n")[0])
        elif " - EVENT MANAGER: Queueing " in entry:
            self.deciding = False
            self.queued += 1
        elif (" - EVENT MANAGER: Ignoring" in entry or " - ERROR: Event " in entry or
              " - ERROR: Exception evaluating event" in entry):
            self.deciding = False
        elif " - EVENT MANAGER: Pruning " in entry and "Pruning event queue" not in entry:
            self.processed += 1
        elif entry.startswith("^^^^^ PROCESS OBJECT EVENT "):
            self.processed += 1
        elif entry.startswith("KEYBOARD_EVENT:"):
            self.key_type = ("pressed" if "ATSPI_KEY_PRESSED_EVENT" in entry else
                             "released" if "ATSPI_KEY_RELEASED_EVENT" in entry else None)
        elif self.key_type and entry.strip().startswith("keyType="):
            if entry.strip() != "keyType=modifier":
                if self.key_type == "pressed":
                    self.keys.append(self.Key(len(self.said), len(self.gains), len(self.moves)))
                else:
                    self.released += 1
            self.key_type = None
        else:
            moved = self.MOVED.match(entry)
            if moved:
                self.moves.append((len(self.said), moved.group(1).split("\n")[0]))

    def mark(self):
        self.read()
        return len(self.said)

    def unread(self):
        """The kinds of lines the waits rest on that none of Orca's log was read as, after a run that
        pressed keys and moved the focus: a line Orca words anew would else leave a wait never ending
        (slow) or always done (green)."""
        self.read()
        kinds = [("keys Orca got", len(self.keys)), ("keys let go", self.released),
                 ("events Orca got from the program", self.received),
                 ("the program's focus gained", len(self.gains)), ("Orca's focus moved", len(self.moves)),
                 ("events Orca queued", self.queued), ("events Orca dealt with", self.processed)]
        return [kind for kind, count in kinds if not count]

    def idle(self):
        """Whether Orca has dealt with every event it got: decided on each, processed or pruned each
        one it queued (with what it said for it)."""
        self.read()
        return not self.deciding and self.processed >= self.queued

    def until(self, holds, seconds):
        """Whether holds() comes true within the time, reading the log as it grows."""
        deadline = time.monotonic() + seconds
        while True:
            self.read()
            if holds():
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.02)

    def answer(self, keys_before, pressed, moving):
        """Waits until Orca has had the pressed keys and has said what they brought: it has got them all;
        then, for keys that move the focus (moving of them), the program has said as many times that
        something took it (each focus the keys pass through, the last one where they land), or for
        other keys Orca said something or moved since them; then Orca has dealt with everything it got.
        Each wait within a bound. Returns the first of the keys, or None when Orca never got them."""
        if not self.until(lambda: len(self.keys) >= keys_before + pressed, STEP_WAIT_S):
            return None
        first = self.keys[keys_before]
        if moving:
            landed = lambda: len(self.gains) - first.gains >= moving or (
                moving == 1 and len(self.moves) > first.moves)
        else:
            landed = lambda: (len(self.gains) > first.gains or len(self.moves) > first.moves or
                              len(self.said) > self.keys[-1].said)
        self.until(landed, LANDING_WAIT_S)
        self.until(self.idle, STEP_WAIT_S)
        return first

    def where(self, first):
        """What Orca said where its focus went after a key: from its last move since then on, or None
        when it has not moved since."""
        self.read()
        moves = self.moves[first.moves:]
        return "\n".join(self.said[moves[-1][0]:]) if moves else None

    def since(self, mark):
        self.read()
        return "\n".join(self.said[mark:])

    def wait_for(self, pattern, mark, seconds, quiet=None):
        """Whether Orca says what matches pattern within the time; with quiet, gives up sooner
        once it has said something and then nothing for that long."""
        deadline = time.monotonic() + seconds
        rx = re.compile(pattern, re.I | re.S)
        count, since = self.mark(), time.monotonic()
        while True:
            heard = self.since(mark)
            if rx.search(re.sub(r"[ \t]+", " ", heard)):
                return True
            now = time.monotonic()
            if now > deadline:
                return False
            n = len(self.said)
            if n != count:
                count, since = n, now
            elif quiet is not None and n > mark and now - since >= quiet:
                return False
            time.sleep(0.05)

    def settle(self, quiet=0.4, seconds=5):
        """Waits until Orca has said nothing new for a moment."""
        deadline = time.monotonic() + seconds
        n, since = self.mark(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            m = self.mark()
            if m != n:
                n, since = m, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return


# Keys that move the focus from one control (or line) to the next: each press is answered by a focus
# the program says was taken.
FOCUS_KEYS = {"Tab", "shift+Tab", "ISO_Left_Tab", "Up", "Down", "Left", "Right"}


# The program takes a key pressed within the desktop's double-click time (Qt's 400 ms on the check's
# desktop) of one that moved it on as part of that press, and does nothing with it: no key comes
# sooner than this after the one before.
KEY_GAP_S = 0.5


class Keys:
    """Presses keys on the focused window (xdotool key names, blank-separated), never sooner than
    KEY_GAP_S after the last press."""

    def __init__(self, env):
        self.env, self.last = env, None

    def press(self, keys):
        if not keys:
            return
        if self.last is not None:
            time.sleep(max(0.0, self.last + KEY_GAP_S - time.monotonic()))
        subprocess.run(["xdotool", "key", "--delay", "30", *keys.split()], env=self.env, check=True)
        self.last = time.monotonic()


def run_script(script, transcript, env, out):
    failures = 0
    keyboard = Keys(env)
    for row in script:
        tries = row.most if isinstance(row, Seek) else 1
        found = False
        if row.keys:
            # Whatever the row before brought has been dealt with: what follows answers this row's keys.
            transcript.until(transcript.idle, STEP_WAIT_S)
        for pressed in range(1, tries + 1):
            # A row without keys hears what came up on its own, since Orca started.
            mark = transcript.mark() if row.keys else 0
            keys_before, released_before = len(transcript.keys), transcript.released
            gains_before = len(transcript.gains)
            keyboard.press(row.keys)
            if tries > 1:
                # Under load Orca's speech lags the keys: the next press waits until Orca has had this
                # one and said where it lands, so the keys never run ahead of what is heard.
                first = transcript.answer(keys_before, len(row.keys.split()), sum(
                    k in FOCUS_KEYS for k in row.keys.split()))
                if first is None:
                    out.write(f"== {row.what} [{row.keys}]\nOrca never got the keys\n")
                    break
                landing = transcript.where(first)
                if row.last:
                    heard = landing if landing is not None else (
                        transcript.said[-1] if len(transcript.said) > mark else "")
                else:
                    heard = transcript.since(mark)
                found = re.search(row.pattern, re.sub(r"[ \t]+", " ", heard), re.I | re.S) is not None
                to_go = row.ahead(transcript.since(mark)) if row.ahead else 0
                if not found and to_go > 1 and pressed < tries:
                    # Far from what it seeks: all but the last press go at once, each answered by a
                    # focus taken (Orca may say only some of the places they pass); the next turn
                    # presses the last and hears where it lands.
                    keys_before = len(transcript.keys)
                    keyboard.press(" ".join([row.keys] * (to_go - 1)))
                    transcript.answer(keys_before, to_go - 1, to_go - 1)
            else:
                got = True
                if row.keys:
                    # All its keys reach Orca, and what the last brought, before the row is judged: the
                    # speech of a key still on its way would else be heard as the next row's.
                    keys = row.keys.split()
                    got = transcript.answer(keys_before, len(keys), sum(k in FOCUS_KEYS for k in keys)) is not None
                if row.pressed and not got:
                    out.write(f"== {row.what} [{row.keys}]\nOrca never got the keys pressed\n")
                    found = False
                    break
                found = transcript.wait_for(row.pattern, mark, STEP_WAIT_S)
                if found and isinstance(row, HearAll):
                    # Judged again once Orca has dealt with every event the keys brought: Orca has got
                    # each key let go, after every event the program sent while dealing with its press,
                    # and has dealt with every event it got. What it says for them, after however long
                    # a lull, is heard; no quiet of a fixed length closes the row. A press that opens
                    # another window may leave its key let go with no window to take it (the one that
                    # had the focus is gone, the next not yet focused): where it never comes, the focus
                    # the program gave since the press, as the single rows have it, stands for it.
                    let_go = released_before + len(row.keys.split())
                    dealt = (transcript.until(lambda: transcript.released >= let_go, STEP_WAIT_S) or
                             len(transcript.gains) > gains_before) and transcript.until(transcript.idle, STEP_WAIT_S)
                    if not dealt:
                        out.write(f"== {row.what} [{row.keys}]\nOrca had not got every key let go and dealt "
                                  f"with its events after {STEP_WAIT_S} s\n")
                        found = False
                    else:
                        found = re.search(row.pattern, re.sub(r"[ \t]+", " ", transcript.since(mark)),
                                          re.I | re.S) is not None
            out.write(f"== {row.what} [{row.keys}]\n{transcript.since(mark)}\n")
            if found:
                break
        out.write(f"-- {'heard' if found else 'NOT HEARD'}: {row.pattern}\n\n")
        out.flush()
        print(f"{'ok    ' if found else 'FAILED'} {row.what}", flush=True)
        if not found:
            failures += 1
            print(f"       expected /{row.pattern}/, Orca said:\n       " +
                  transcript.since(mark).replace("\n", "\n       "), flush=True)
            break
    return failures


def inner(program, root, artefacts):
    """In the private session bus: each run's Orca, the program, the script."""
    env = dict(os.environ)
    with open(os.path.join(artefacts, "orca-transcript.txt"), "w") as out:
        for entry, script, orca_args, log_name in RUNS:
            code = run_once(program, root, artefacts, env, entry, script, orca_args, log_name, out)
            if code:
                return code
    return 0


def run_once(program, root, artefacts, env, entry, script, orca_args, log_name, out):
    log = os.path.join(root, log_name)
    transcript = Transcript(log)
    program_env = dict(env, KW_CHILD_ENTRY=entry, KW_SEED=str(SEED), KW_TEST_TYPES=",".join(str(t) for t, _ in TEST),
                       QT_QPA_PLATFORM="xcb",
                       QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    prog = orca = None
    failures = 1
    try:
        orca = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "orca"), *orca_args, "--debug-file", log],
                                env=env, stdout=open(os.path.join(root, "orca-out.txt"), "w"),
                                stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while orca.poll() is None and time.monotonic() < deadline:
            if transcript.wait_for(r"Screen reader on", 0, 1):
                break
        if not transcript.wait_for(r"Screen reader on", 0, 1):
            with open(os.path.join(root, "orca-out.txt")) as f:
                print("FAILED Orca did not come up: " + f.read(), flush=True)
            problem = desktop_problem(env, 0)
            print(f"  DISPLAY={env.get('DISPLAY')}; GTK on it: {problem or 'opens'}", flush=True)
            return 77 if problem else 1
        prog = subprocess.Popen([program], env=program_env)
        out.write(f"== Orca starts ({entry})\n" + transcript.since(0) + "\n\n")
        failures = run_script(script, transcript, env, out)
        unread = transcript.unread() if not failures else []
        if unread:
            print(f"FAILED none of Orca's log was read as {', '.join(unread)}: its wording changed "
                  f"(tests/orca/transcript_test.py holds the lines the check reads)", flush=True)
            failures += 1
    finally:
        for p in (prog, orca):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        transcript.read()
        shutil.copyfile(log, os.path.join(artefacts, log_name)) if os.path.exists(log) else None
    return 1 if failures else 0


def command_of(pid):
    """A process's command line, or "" when it cannot be read. A process that is ending (or has ended and
    is not yet reaped) reads as an empty command line while it may still hold its locks: its name then,
    in brackets as ps shows it."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            command = " ".join(f.read().replace(b"\0", b" ").decode(errors="replace").split())
        if command:
            return command
        with open(f"/proc/{pid}/comm") as f:
            name = f.read().strip()
        return f"[{name}]" if name else ""
    except OSError:
        return ""


def lock_holder(fd):
    """The process that holds the lock, as (pid, "pid N: its command"), or (None, "") when it cannot be
    known: the kernel's table of locks names it; failing that, the pid a holder writes into the file."""
    st = os.fstat(fd)
    device = f"{os.major(st.st_dev):02x}:{os.minor(st.st_dev):02x}:{st.st_ino}"
    pid = None
    try:
        with open("/proc/locks") as f:
            for line in f:
                fields = line.split()
                if "FLOCK" in fields and device in fields:
                    pid = fields[fields.index(device) - 1]
                    break
    except OSError:
        pass
    if pid is None or not pid.isdigit() or pid == "0":
        os.lseek(fd, 0, os.SEEK_SET)
        pid = os.read(fd, 32).decode(errors="replace").strip()
    if not pid.isdigit():
        return None, ""
    command = command_of(pid)
    return int(pid), f"pid {pid}: {command[:200]}" if command else f"pid {pid}"


def take_lock():
    """One copy of the check at a time on this machine; any other Orca is no concern of it. A copy
    that finds the lock taken says at once, in one line, which copy it waits for, and a line more only
    for another copy that takes the lock after it; if they keep it past LOCK_WAIT_S, it says why in one
    line and gives up (None)."""
    fd = os.open(LOCK, os.O_CREAT | os.O_RDWR, 0o666)
    deadline = time.monotonic() + LOCK_WAIT_S
    # Each holder as first described: one that is ending, or whose lock outlives it in a child, reads
    # differently (no command, no pid at all) while it still holds the lock, and is the same copy.
    named, last = {}, None
    while True:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            # Whoever waits next can name this copy even where the kernel's table does not.
            os.ftruncate(fd, 0)
            os.pwrite(fd, f"{os.getpid()}\n".encode(), 0)
            return fd
        except BlockingIOError:
            pid, holder = lock_holder(fd)
            if pid is None and named:
                pid = last  # not known this time: the holder it was
            new = pid not in named
            if new:
                named[pid] = holder or "its pid unknown"
            holder, last = named[pid], pid
            if time.monotonic() > deadline:
                print(f"FAILED not run: another copy of this check ({holder}) kept {LOCK} for the "
                      f"{LOCK_WAIT_S} s this one waits; run it again once that copy is done", flush=True)
                os.close(fd)
                return None
            if new:
                print(f"waiting for another copy of this check to end ({holder}): one copy runs at a time, "
                      f"this one waits at most {LOCK_WAIT_S} s", flush=True)
            time.sleep(0.5)


def private_home(root):
    """A home of its own: speech to a null sound device, Orca's debug file written a line at a time."""
    home = os.path.join(root, "home")
    for d in ["home/.config/speech-dispatcher", "run", "data", "cache", "tmp"]:
        os.makedirs(os.path.join(root, d), exist_ok=True)
    os.chmod(os.path.join(root, "run"), 0o700)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    with open(os.path.join(home, ".config/speech-dispatcher/speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nTimeout 5\n')
    with open("/usr/bin/orca") as f:
        launcher = f.read()
    launcher = launcher.replace("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)")
    # Speech and what leads to it, not every event.
    launcher = launcher.replace("debug.LEVEL_ALL", "debug.LEVEL_INFO")
    # Beside a user's own Orca: this one neither refuses to start because of it (its launcher looks
    # for any Orca of the user by process name), nor is found by it (nor ended by its --replace).
    launcher = launcher.replace("setProcessName('orca')", "setProcessName('kwmath-orca')")
    launcher = launcher.replace("    if otherOrcas():\n        print(messages.CLI_OTHER_ORCAS_ERROR)",
                                "    if False:\n        print(messages.CLI_OTHER_ORCAS_ERROR)")
    for old in ["setProcessName('orca')", "if otherOrcas():\n"]:
        if old in launcher:
            raise RuntimeError(f"Orca's launcher changed: {old!r} is still in it")
    with open(os.path.join(root, "orca"), "w") as f:
        f.write(launcher)
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(root, "data"),
               XDG_CACHE_HOME=os.path.join(root, "cache"), XDG_RUNTIME_DIR=os.path.join(root, "run"),
               TMPDIR=os.path.join(root, "tmp"))
    # Nothing of the caller's session or Python may steer Orca's own start.
    for v in ["DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER", "PYTHONPATH",
              "PYTHONHOME", "PYTHONSTARTUP", "PYTHONUSERBASE", "GTK_MODULES", "GTK_PATH"]:
        env.pop(v, None)
    env["GDK_BACKEND"] = "x11"
    return env


def start_desktop(env, root):
    """Xvfb on a display of its own that GTK (Orca's toolkit) opens: (process, display), or (None, why)."""
    why = ""
    for _ in range(3):
        r, w = os.pipe()
        log = os.path.join(root, "xvfb.log")
        x = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                             pass_fds=[w], env=env, stderr=open(log, "w"))
        os.close(w)
        # Xvfb writes the number and then its newline: read up to the newline, or Xvfb's second
        # write meets a closed pipe and it ends.
        display = b""
        while not display.endswith(b"\n"):
            chunk = os.read(r, 64)
            if not chunk:
                break
            display += chunk
        os.close(r)
        display = display.decode().strip()
        problem = desktop_problem(dict(env, DISPLAY=":" + display), 10) if display else "Xvfb gave no display"
        if not problem:
            return x, display
        state = "running" if x.poll() is None else f"ended with status {x.returncode}"
        with open(log, errors="replace") as f:
            why = f"display :{display}, Xvfb {state}: {problem}\nXvfb said:\n{f.read()[-1500:]}"
        stop(x)
    return None, why


GDK_PROBE = ("import gi; gi.require_version('Gdk', '3.0'); from gi.repository import Gdk; "
             "import sys; sys.exit(0 if Gdk.Display.get_default() else 'GDK could not open the display')")


def desktop_problem(env, seconds):
    """None once GTK can open the display, as Orca asks of it before it starts; else what went wrong."""
    deadline = time.monotonic() + seconds
    while True:
        r = subprocess.run(["/usr/bin/python3", "-c", GDK_PROBE], env=env, capture_output=True, text=True)
        if r.returncode == 0:
            return None
        if time.monotonic() > deadline:
            return (r.stderr or r.stdout).strip() or f"exit status {r.returncode}"
        time.sleep(0.5)


def stop(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def run_on_desktop(artefacts, command, transcript, keep=False, beside=None, window_manager=("openbox",)):
    """Runs command(root), a check's inner part, in a private session bus on Orca's own desktop (a
    home of its own in root, Xvfb, the window manager's command), one copy at a time on the machine:
    its exit status; 77 when Orca or what it needs is missing, 1 when the lock was not had. beside,
    called once the lock is had, starts processes that run beside the check and are ended after it.
    Ends all it started, speech-dispatcher too, and removes root unless keep."""
    missing = [n for n in NEEDED if not os.path.exists(n)]
    if missing:
        print("not run: needs " + ", ".join(missing) + ", which scripts/install-deps.sh installs")
        return 77
    os.makedirs(artefacts, exist_ok=True)
    lock = take_lock()
    if lock is None:
        return 1
    root = tempfile.mkdtemp(prefix="kwmath-orca-")
    started, besides = [], []
    try:
        besides = beside() if beside else []
        env = private_home(root)
        x, display = start_desktop(env, root)
        if x is None:
            # A machine whose X server GTK cannot use cannot run Orca at all: said, not failed.
            print("NOT RUN: no desktop Orca can use here: " + display, flush=True)
            return 77
        started.append(x)
        env["DISPLAY"] = ":" + display
        started.append(subprocess.Popen(list(window_manager), env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        t0 = time.monotonic()
        code = subprocess.run(["dbus-run-session", "--", *command(root)], env=env,
                              stderr=subprocess.DEVNULL).returncode
        print(f"Orca's transcript: {os.path.join(artefacts, transcript)} ({time.monotonic() - t0:.0f} s)", flush=True)
        return code
    finally:
        for p in besides:
            p.kill()
            p.wait()
        # speech-dispatcher went off on its own: end it by the id it left.
        pidfile = os.path.join(root, "run", "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pidfile) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        for p in reversed(started):
            stop(p)
        if not keep:
            shutil.rmtree(root, ignore_errors=True)
        os.close(lock)


def main(argv):
    if len(argv) >= 2 and argv[1] == "--inner":
        return inner(*argv[2:5])
    keep = "--keep" in argv
    args = [a for a in argv[1:] if a != "--keep"]
    if len(args) != 2:
        print(__doc__)
        return 2
    program, artefacts = os.path.abspath(args[0]), os.path.abspath(args[1])
    return run_on_desktop(artefacts, lambda root: ["/usr/bin/python3", os.path.abspath(__file__), "--inner", program,
                                                   root, artefacts], "orca-transcript.txt", keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
