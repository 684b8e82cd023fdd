#pragma once
// One practice problem of an index-answer or letter-answer module, run through the real problem
// form with the scripted student: the student answers, asks for the explanation, proceeds
// through it and leaves for the practice menu. What the student saw is returned.
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class ScriptedRandom;
}

namespace kwtest {

struct ExplanationSeen;

struct WorkedRun {
  std::string lesson;                // the question as the answer was given
  std::array<std::string, 6> boxes;  // entry 0 unused
  std::string verdict;
  // The explanation page's transcript at each "Click to Proceed", in order.
  std::vector<std::string> pages;
  // And the page itself at each of them.
  std::vector<QImage> pageImages;
  bool finished = false;
};

// Answers box, then the explanation with proceeds waits for "Click to Proceed"; screenshots of
// the question and of the last explanation page are saved as shot + "-question.png" and
// shot + "-explanation.png".
WorkedRun RunWorked(void (*entry)(), int box, const std::string& shot, int proceeds = 1);

// A worked problem answered right: runs it as RunWorked does, then checks that every scripted
// draw was used, the question lines below the heading, the boxes, the verdict "Correct", and
// that the last explanation page shows explanation's lines in order (trimmed, others between).
WorkedRun ExpectWorked(const platform::ScriptedRandom& random, void (*entry)(), int keyBox, const std::string& shot,
                       const std::vector<std::string>& question, const std::array<std::string, 6>& boxes,
                       const std::vector<std::string>& explanation, int proceeds = 1);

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
TestProblemSeen AnswerTestProblem(void (*entry)(), int box, int number = 1);

// Practice of type through the real practice driver, the draws of two problems queued: the
// right box, the same problem again answered with a wrong box, its explanation, a different
// problem answered wrongly with next, and back to the practice menu. Checks the dialogs, that
// the retry showed the first problem again, the explanation heading and the session record;
// returns the explanation seen at its last "Click to Proceed" (of proceeds).
ExplanationSeen ExpectPracticeTour(platform::ScriptedRandom& random, int type, int right, int wrong, int next,
                                   const std::array<std::string, 6>& first, const std::array<std::string, 6>& second,
                                   int proceeds = 1);

// A one-problem test of type through the real test driver, the problem's draws queued after
// the draw of the type: the student clicks box; checks what is recorded and the results row.
void ExpectOneProblemTest(platform::ScriptedRandom& random, int type, int box, int keyBox);

}  // namespace kwtest
