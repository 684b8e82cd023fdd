#pragma once
// One worked problem of a module, run through the real problem form with the scripted student:
// the draws queued, the student's answer, in practice the explanation, and what the student saw.
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kwtest {

class ScriptedRandom;
struct ExplanationSeen;

struct WorkedRun {
  bool finished = false;             // every scripted step was taken
  std::string lesson;                // the question as the first answer was given
  std::array<std::string, 6> boxes;  // entry 0 unused
  size_t answers = 0;                // answer boxes clicked
  std::string verdict;               // of the first verdict dialog
  size_t dialogs = 0;                // verdict dialogs opened
  // The explanation page's transcript at each "Click to Proceed", in order.
  std::vector<std::string> pages;
  // And the page itself at each of them.
  std::vector<QImage> pageImages;
  // And what a screen reader is given of the page, a line for each row.
  std::vector<std::vector<std::string>> pagesHeard;
  // The transcript of the last page ("" when none was shown).
  std::string LastPage() const { return pages.empty() ? std::string() : pages.back(); }
};

// What a worked problem is and how the student goes through it.
struct WorkedProblem {
  std::function<void()> entry;
  std::vector<float> draws;  // queued before the run; every one must be used
  int box = 1;               // the answer box the student clicks
  // Screenshots of the question and of the last explanation page are saved as
  // shot + "-question.png" and shot + "-explanation.png"; none when empty.
  std::string shot;
  // In practice: after the answer the explanation, followed through this many "Click to
  // Proceed"s (0: not asked for), then back to the practice menu.
  int proceeds = 1;
  // The one problem of a one-problem test instead: the answer is recorded, no dialog opens.
  bool inTest = false;
  // Looks at the form while the answer is awaited, before the click.
  std::function<void()> atQuestion;
};

// Runs a worked problem with the seed at 0, so the seeding step draws nothing, and checks that
// every queued draw was used.
WorkedRun WorkProblem(kwtest::ScriptedRandom& random, const WorkedProblem& problem);

// A worked problem answered right, its draws queued by the caller: runs it in practice as
// WorkProblem does, then checks the question lines below the heading, the boxes, the verdict
// "Correct", and that the last explanation page shows explanation's lines in order (trimmed,
// others between).
WorkedRun ExpectWorked(kwtest::ScriptedRandom& random, const std::function<void()>& entry, int keyBox,
                       const std::string& shot, const std::vector<std::string>& question,
                       const std::array<std::string, 6>& boxes, const std::vector<std::string>& explanation,
                       int proceeds = 1);

// A worked problem answered right whose box E is "None of the above": one answer, the question
// lines below the heading, the texts of boxes A..D and the verdict "Correct".
void ExpectRightOfFour(const WorkedRun& run, const std::vector<std::string>& question,
                       const std::array<std::string, 4>& boxes);

// The lines of a transcript, each trimmed of blanks at both ends, empty lines dropped.
std::vector<std::string> TrimmedLines(const std::string& transcript);

// True when want's lines appear among lines in this order (others may come between).
bool LinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want);

// One problem of entry as problem number of a three-problem test, before which no answer was
// recorded: the student clicks box. Checks that no dialog opened and one answer was recorded;
// returns the box texts and the lesson the student saw (entry 0 of boxes unused).
struct TestProblemSeen {
  std::array<std::string, 6> boxes;
  std::string lesson;
};
TestProblemSeen AnswerTestProblem(const std::function<void()>& entry, int box, int number = 1);

// Practice of type through the real practice driver, the draws of two problems queued: the
// right box, the same problem again answered with a wrong box, its explanation, a different
// problem answered wrongly with next, and back to the practice menu. Checks the dialogs, that
// the retry showed the first problem again, the explanation heading and the session record;
// returns the explanation seen at its last "Click to Proceed" (of proceeds).
ExplanationSeen ExpectPracticeTour(kwtest::ScriptedRandom& random, int type, int right, int wrong, int next,
                                   const std::array<std::string, 6>& first, const std::array<std::string, 6>& second,
                                   int proceeds = 1);

}  // namespace kwtest
