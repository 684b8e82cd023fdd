#pragma once
// What the problem-module tests share: a loaded problem form with the contract reset and the
// draws scripted, draws that steer the frames' pickers, text helpers for transcripts, quick
// answerers for invariant sweeps, and whole runs through the real windows.
#include "TestSupport.h"

#include "platform/Random.h"
#include "problems/ModuleSupport.h"

#include "ScriptedRandom.h"
#include "ScriptedStudent.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
class Surface;
}

namespace kwtest {

class ScriptedStudent;

// The codes module texts carry, the same constants the modules write them with.
using problems::kDot;
using problems::kHardBlank;

// The problem form as a driver leaves it before a module call, in practice; the draws come from
// random until a test installs another source.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Seams seams;
  kwtest::ScriptedRandom random;
};

// Runs the module of a type through the dispatch table, handed its type, as the drivers do.
void RunModuleOfType(int type);
// The same run, for the runners below that take a module to run.
std::function<void()> ModuleOfType(int type);

// A module test of one problem type: the module fixture, and the module of its type at hand. A
// test of a module's second type sets moduleType.
template <int Type>
class TypeTest : public ModuleTest {
 protected:
  int moduleType = Type;
  void Run() const { RunModuleOfType(moduleType); }
  std::function<void()> Module() const { return ModuleOfType(moduleType); }
};

void UseRealDrivers(const QTemporaryDir& dir);
void LeaveRealDrivers();

// In a copy of the test program: starts the program at its main menu (no screen check, no sign-in)
// and lets the student take its steps, the last of which ends the program; the end says lastWords
// and exits with 0 when no check failed. Returns 1 when the end never came.
int RunProgramToItsEnd(ScriptedStudent& student, const int& failures, const char* lastWords);

// A module fixture run through the real practice and test drivers: a temporary data folder, the
// catalogue loaded, the problem form left for the driver to load, the real dispatch table.
template <class Fixture>
class WithRealDrivers : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    UseRealDrivers(dir);
  }
  void TearDown() override {
    LeaveRealDrivers();
    Fixture::TearDown();
  }
  QTemporaryDir dir;
};
// ---- Draws --------------------------------------------------------------------------------

// The draws after which the pool algorithm (DrawPermutation, the generation-B
// DrawDistinctNumbers) picks order from 1..n; only order.size() draws.
std::vector<float> ArrangementDraws(const std::vector<int>& order, int n);
// The draws that make a test's drawing of its types (RandRoutine over every type) give these types,
// in this order.
std::vector<float> TestTypeDraws(const std::vector<int>& types);
// The draws that make a pool permutation of 1..n begin with first (the rest follow in order).
std::vector<float> PermutationDraws(const std::vector<int>& first, int n);
// The draws that make the generation-B DrawNumbers with |hi| = h draw these five values (before
// its fix-ups) and these three coins.
std::vector<float> NumbersDraws(const std::vector<int>& drawn, int h, const std::array<int, 3>& coins = {1, 1, 1});
std::vector<float> Join(std::initializer_list<std::vector<float>> parts);
// The draws that make the generation-A DrawDistinctNumbers(n, hi) give these values of 1..hi,
// none drawn again (so they must be distinct).
std::vector<float> ValueDraws(const std::vector<int>& values, int hi);
// The draws of a generation-A box order o1..o3 (o4 is the one left).
std::vector<float> LetterOrderDraws(const std::array<int, 3>& order);

// ---- Transcripts --------------------------------------------------------------------------

// A transcript's lines, and its text with line breaks read as blanks (so that sentences can be
// found whatever the wrapping).
std::vector<std::string> Lines(const std::string& transcript);
std::string Joined(const std::string& transcript);
// A surface's transcript as lines, top to bottom.
std::vector<std::string> TranscriptLines(const platform::Surface& s);
// The lines of a lesson transcript below its heading line.
std::vector<std::string> QuestionLines(const std::string& lesson);
std::string TrimBlanks(const std::string& s);
// The lines of a transcript that hold more than blanks, trimmed.
std::vector<std::string> NonBlankLines(const std::string& transcript);
// "A".."E" for box 1..5.
std::string BoxLetter(int box);

// ---- The problem form ---------------------------------------------------------------------

// True while the boxes are filled and an answer is awaited.
bool AnswerAwaited();
// What answer boxes 1..5 show (entry 0 unused).
std::array<std::string, 6> AnswerBoxTexts();
// The pixel row of the first text printed in answer box 1..5 (-1000 when it is empty).
int FirstTextY(int box);
// For a person to look at: the problem form as the student sees it, among the test artefacts.
void SaveScreenshot(const std::string& name);

// Whether the explanation window shows stored heading picture hdg above stored body picture exp.
bool ExplanationShowsPictures(int hdg, int exp);

// Practises one type: box 1 is clicked on each problem, the explanation is asked for and every
// one of its pages looked at, then the next problem, until `problems` have been explained.
// `question`, when set, looks at each problem before its box is clicked.
class ExplanationTour : public QObject {
 public:
  ExplanationTour(int problems, std::function<void()> look, std::function<void()> question = {});
  int pagesSeen = 0;

 private:
  enum class At { Nothing, Verdict, Proceed, Question };
  static At Where();
  void Act(At at);
  void Tick();
  int left_;
  std::function<void()> look_;
  std::function<void()> question_;
  Turns turns_;
  QTimer timer_;
};

// Answers many problems quickly: a zero-interval timer that, as soon as an answer is awaited,
// asks which box to click and clicks it, and when the verdict dialog is open, asks which option
// to pick given the verdict ("" when hidden). No tick delay, so thousands of problems run in
// seconds.
class QuickAnswerer : public QObject {
 public:
  explicit QuickAnswerer(std::function<int()> box, std::function<int(const std::string& verdict)> option = {});
  ~QuickAnswerer() override;

 private:
  void Tick();
  std::function<int()> box_;
  std::function<int(const std::string&)> option_;
  QTimer timer_;
};

// Practises `problems` problems, answering alternately right (the box right() names) and wrong
// (the box after it, of `boxes`), then leaves; every verdict must agree with the answer.
void ExpectPracticeVerdictsAgree(int problems, const std::function<int()>& right, const std::function<void()>& generate,
                                 int boxes = 5);

// Answers every problem as soon as its boxes are shown by clicking the box pick() names,
// noting what the form showed. For tests only: it clicks without waiting between problems.
class QuickStudent : public QObject {
 public:
  explicit QuickStudent(std::function<int()> pick);
  struct Seen {
    std::array<std::string, 6> boxes;  // entry 0 unused
    std::string lesson;
    int clicked;
  };
  std::vector<Seen> seen;

 private:
  void Tick();
  std::function<int()> pick_;
  Turns turns_;
  QTimer timer_;
};

// ---- The sweep ----------------------------------------------------------------------------
//
// Every module has one sweep: thousands of problems from the real generator, each checked
// against an answer the test works out on its own. A module test writes only the checker:
//
//   TEST_F(Vnk30, EveryDrawnProblemKeysThePriceTheLessonGives) {
//     const kwtest::SweepCounts right = kwtest::Sweep({
//         .entry = Module(), .seed = 20261213,
//         .right = [](const kwtest::Shown& shown) { return BoxOfPrice(PriceAsked(shown.lesson), shown); }});
//     EXPECT_GT(right[5], 300);  // "None of the above" about one time in five
//   }
//
// The checker reads what the student sees (the lesson's transcript, the five box texts), works
// the answer out without the module's code, checks what else it likes with EXPECT_*, and
// returns the right box 1..5 (0: no box or two boxes right, a failure). Sweep seeds the real
// generator with seed, sets nothing else, and runs `problems` one-problem tests, the student clicking boxes 1..5 in turn
// (1..4 for a type of four boxes, whose box 5 must stay hidden): each must show different box
// texts (unless distinctBoxes is false) and record the checker's box as key (a letter or a
// number, as the type answers), the clicked box as answer, and typeText as type when given. Then
// `practice` problems in practice, checked the same way and answered right and wrong in turn:
// every verdict must agree. It stops at the first failure and leaves the random source as it
// found it.
struct Shown {
  std::array<std::string, 6> boxes;  // entry 0 unused
  std::string lesson;
};
struct SweepSpec {
  std::function<void()> entry;
  std::uint64_t seed = 0;
  std::function<int(const Shown&)> right;
  int problems = 2000;
  int practice = 300;
  std::string typeText;
  bool distinctBoxes = true;
  int boxes = 5;
};
// How often each box was the right one in the tests (entry 0: problems whose checker found none).
using SweepCounts = std::array<int, 6>;
SweepCounts Sweep(const SweepSpec& spec);
// For checkers of types whose box 5 is "None of the above": the only box of 1..4 whose text
// isRight accepts, 5 when none does, 0 when two do.
int OnlyRightBoxOrNone(const Shown& shown, const std::function<bool(const std::string& box)>& isRight);
// The same for a box that shows a number: the only box of 1..4 whose number lies within tolerance
// of value; every box text must read as the whole of form (a regular expression).
int BoxShowingNumber(const Shown& shown, double value, double tolerance, const std::string& form);
// Each box of 1..last was the right one at least once in the sweep.
void ExpectEveryBoxRight(const SweepCounts& counts, int last = 5);

// True when a pixel within one of (x, y) is black: a drawn line of width 1 whatever the rounding.
bool InkNear(const QImage& image, int x, int y);
// A figure box's pixel for a point of its scale.
QPoint PixelOf(const platform::Surface& box, double x, double y);

// One problem of the module as the one problem of a test (the seed 0, so it draws
// nothing), with these draws, answered by clicking box; what the form showed. All draws must be
// used.
ScriptedStudent::AnswerSeen AnswerTestProblem(kwtest::ScriptedRandom& random, const std::vector<float>& draws, int box,
                                              const std::function<void()>& entry);

// ---- Runs through the real windows --------------------------------------------------------

// What the explanation showed: the lesson panel (its heading) and the scrolling page.
struct ExplanationSeen {
  std::string heading;
  std::string page;
};
// Queues a practice tour: box first, "try again" and box retry, the explanation (its last page
// of proceeds noted in seen, then looked at by look when given), "Click to Proceed", a different
// problem answered with box next, and leave for the menu.
void QueueExplainedTour(ScriptedStudent& s, int first, int retry, int next, ExplanationSeen& seen,
                        std::function<void()> look = {}, int proceeds = 1);
// That tour's four dialogs when the first answer is right and the other two wrong.
void ExpectRightWrongTourDialogs(const ScriptedStudent& s);
// The answers of that tour: the retry saw the first problem again, then the next one.
void ExpectRetriedThenNewAnswers(const ScriptedStudent& s, const std::array<std::string, 6>& first,
                                 const std::array<std::string, 6>& next);
// Four dialogs: wrong, right on the retry, right, and one with the verdict hidden.
void ExpectWrongRightRightHiddenDialogs(const ScriptedStudent& s);
// Leaves the test results form for the main menu, noting its rows when rows is given.
void LeaveTestResults(ScriptedStudent& s, std::vector<std::string>* rows = nullptr);
// A one-problem test of type through the test driver and the dispatch table: the type is drawn,
// then the problem's draws; the student clicks box. Checks that every draw was used, that no
// verdict dialog opened, the recorded answer (the box's letter or number, as the type answers),
// the recorded key and type text, and the result row's verdict; and for a letter-answer type the
// seed code the last test answer leaves (-1, or its generation's own).
void ExpectOneProblemTest(kwtest::ScriptedRandom& random, int type, const std::vector<float>& draws, int box,
                          const std::string& key, double seedAfter = -1);

// The single-user edition with a student signed in (class 99, student 5), records in dir, the
// date fixed at 3 March 2011, the clock from clock, the real problem modules.
void UseSingleUserRun(const QTemporaryDir& dir, std::function<double()> clock);

// Whole runs through the real menus, problem form and dialogs, with the real problem modules:
// the single-user edition with a student signed in, a temporary data folder, a fixed date and
// clock, and scripted draws.
class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QByteArray RecordsFile() const;
  // Runs the event loop until the student is done or the deadline passes.
  void RunUntilDone(ScriptedStudent& s, int ms = 20000);
  static bool ModalIs(const char* name) { return kwtest::ModalIs(name); }
  // Starts a test of the given length from the test runner and goes through the results form
  // back to the main menu; answers are scripted between.
  void StartTest(ScriptedStudent& s, int length);
  void LeaveTestResults(ScriptedStudent& s);

  QTemporaryDir dir;
  Seams seams;
  kwtest::ScriptedRandom random;
  double clock = 36000;
};

}  // namespace kwtest
