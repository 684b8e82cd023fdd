/*
 * Shared machinery for module and whole-program tests. Fixtures load the problem form and route
 * random draws through a scripted source. Builders turn wanted outcomes into the float draws a
 * module consumes, and readers report what the form shows. Timer-driven answerers click boxes and
 * verdict dialogs while a module spins its own event loop. Sweep ties these together: it runs many
 * problems under a seeded source and checks each shown problem against a caller's judge. Most
 * helpers read and set shell and records globals, so they depend on the fixtures' SetUp and
 * TearDown around each test.
 */
#include "ModuleTestSupport.h"

#include "ScriptedStudent.h"
#include "WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"
#include "shell/Frames.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

namespace kwtest {

// Loads and shows the problem form before routing draws to the fixture's scripted random, so a
// module the test enters finds its form already up.
void ModuleTest::SetUp() {
  using namespace shell;
  LoadProblemForm();
  display::frmVNK().show();
  platform::SetRandomSource(&random);
}

// Unloads the form only when it is still loaded, since a run may already have unloaded it.
void ModuleTest::TearDown() {
  if (display::FrmVNKLoaded()) shell::UnloadProblemForm();
  FreshRun();
}

// Points the record files into dir, sets edition 1 and a single empty session record, unloads any
// form and sends problem types to the real dispatcher. LeaveRealDrivers undoes only the
// dispatcher.
void UseRealDrivers(const QTemporaryDir& dir) {
  using namespace shell;
  records::gDataPath = dir.path().toStdString() + "/";
  gEdition = 1;
  gSessionRecords.assign(1, records::ResultRecord{});
  gSessionRecordCount = 0;
  UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
}

void RunModuleOfType(int type) { problems::DispatchProblemType(type); }

std::function<void()> ModuleOfType(int type) {
  return [type] { RunModuleOfType(type); };
}

void LeaveRealDrivers() { shell::SetDispatcher(nullptr); }

// Each draw names the wanted value's index among the values still left in the pool 1..n. For order
// {3,1} with n=3, 3 is index 2 of {1,2,3}, then 1 is index 0 of {1,2}. Every wanted value must
// therefore lie in 1..n and appear once.
std::vector<float> ArrangementDraws(const std::vector<int>& order, int n) {
  std::vector<int> pool;
  for (int i = 1; i <= n; ++i) pool.push_back(i);
  std::vector<float> draws;
  for (int want : order) {
    const auto at = std::find(pool.begin(), pool.end(), want);
    draws.push_back(kwtest::DrawFor(static_cast<int>(at - pool.begin()), static_cast<int>(pool.size())));
    pool.erase(at);
  }
  return draws;
}

// Runs the whole program with sign-in skipped. The end handler prints lastWords and exits at once,
// with 0 only when failures, read through the reference at that moment, is zero. Returning from
// here means the program never ended itself.
int RunProgramToItsEnd(ScriptedStudent& student, const int& failures, const char* lastWords) {
  shell::gMainMenuActivated = 1;
  shell::SetSignInOverride([](int) {});
  platform::SetEndProgramHandler([&failures, lastWords](bool) {
    std::printf("%s\n", lastWords);
    std::fflush(stdout);
    std::_Exit(failures == 0 ? 0 : 1);
  });
  shell::StartProgram();
  const bool finished = WaitFor([&student] { return student.Finished(); }, 110000);
  // The last step ends the process through the handler above while this waits.
  if (finished) WaitFor([] { return false; }, 10000);
  // Reached when the student stalled or the program outlived its last step by ten seconds.
  std::printf("FAILED: %zu steps not taken, or the last did not end the program\n", student.Pending());
  return 1;
}

std::vector<float> TestTypeDraws(const std::vector<int>& types) {
  return ArrangementDraws(types, records::kProblemTypeCount);
}

// For first={2} and n=3, the draws are index 1 of {1,2,3}, then DrawFor(0,2) and DrawFor(0,1),
// giving the order 2, 1, 3.
std::vector<float> PermutationDraws(const std::vector<int>& first, int n) {
  std::vector<float> out = ArrangementDraws(first, n);
  // The rest of the pool is taken in order: always its first entry.
  for (int left = n - static_cast<int>(first.size()); left > 0; --left) out.push_back(kwtest::DrawFor(0, left));
  return out;
}

// Each drawn value is given as one of h choices, then each of the three coins as one of two.
std::vector<float> NumbersDraws(const std::vector<int>& drawn, int h, const std::array<int, 3>& coins) {
  std::vector<float> out;
  for (int v : drawn) out.push_back(kwtest::DrawFor(v, h));
  for (int c : coins) out.push_back(kwtest::DrawFor(c, 2));
  return out;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Values are 1-based: v out of hi becomes choice index v-1, so ValueDraws({1,4},4) names the first
// and the last choice.
std::vector<float> ValueDraws(const std::vector<int>& values, int hi) {
  std::vector<float> out;
  for (int v : values) out.push_back(kwtest::DrawFor(v - 1, hi));
  return out;
}

std::vector<float> LetterOrderDraws(const std::array<int, 3>& order) {
  return ValueDraws({order[0], order[1], order[2]}, 4);
}

std::vector<std::string> Lines(const std::string& transcript) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string Joined(const std::string& transcript) {
  std::string s = transcript;
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

std::vector<std::string> TranscriptLines(const platform::Surface& s) { return Lines(s.Transcript().Text()); }

// Drops only the first line, leaving the question text.
std::vector<std::string> QuestionLines(const std::string& lesson) {
  std::vector<std::string> lines = Lines(lesson);
  if (!lines.empty()) lines.erase(lines.begin());  // the heading
  return lines;
}

// Trims only spaces, not tabs; empty or all-space text gives "".
std::string TrimBlanks(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> NonBlankLines(const std::string& transcript) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(transcript))
    if (!TrimBlanks(line).empty()) out.push_back(TrimBlanks(line));
  return out;
}

// True when any pixel of the 3x3 square around (x,y) is black, allowing one pixel of rounding in
// where text lands.
bool InkNear(const QImage& image, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (ColorAt(image, x + dx, y + dy) == platform::kBlack) return true;
  return false;
}

// Maps the box's own coordinates through its scaling and rounds each to the nearest pixel.
QPoint PixelOf(const platform::Surface& box, double x, double y) {
  return QPoint(static_cast<int>(std::lround(box.Scaling().ToPxX(x))),
                static_cast<int>(std::lround(box.Scaling().ToPxY(y))));
}

// Works one problem in test mode, answering box. It returns an empty AnswerSeen when no answer was
// taken, else the box, the box texts and the lesson.
ScriptedStudent::AnswerSeen AnswerTestProblem(kwtest::ScriptedRandom& random, const std::vector<float>& draws, int box,
                                              const std::function<void()>& entry) {
  const WorkedRun run = WorkProblem(random, {.entry = entry, .draws = draws, .box = box, .inTest = true});
  EXPECT_TRUE(run.finished);
  return run.answers == 0 ? ScriptedStudent::AnswerSeen{} : ScriptedStudent::AnswerSeen{box, run.boxes, run.lesson};
}

// Box 1 gives "A", box 3 gives "C".
std::string BoxLetter(int box) { return std::string(1, static_cast<char>('A' + box - 1)); }

// The same conditions the answerers check before clicking: the form is up, the click mode is on,
// no modal covers it, box 1 shows and the response is still "0".
bool AnswerAwaited() {
  return display::FrmVNKLoaded() && shell::gAnswerClickMode != 0 && QApplication::activeModalWidget() == nullptr &&
         display::frmVNK().picAnswer[1]->Shown() && shell::gResponse == "0";
}

// Index 0 stays empty so out[k] is box k, for k from 1 to 5.
std::array<std::string, 6> AnswerBoxTexts() {
  std::array<std::string, 6> out;
  for (size_t k = 1; k <= 5; ++k) out[k] = display::frmVNK().picAnswer[k]->Transcript().Text();
  return out;
}

// Returns -1000 when the box has printed nothing.
int FirstTextY(int box) {
  const auto& t = display::frmVNK().picAnswer[static_cast<size_t>(box)]->Transcript().Printed();
  return t.empty() ? -1000 : t.front().y;
}

void SaveScreenshot(const std::string& name) {
  display::frmVNK().grab().save(QString::fromStdString(ArtefactPath(name)));
}

// Stored pictures are converted to RGB32 before being compared with what the heading and scrolling
// panels hold.
bool ExplanationShowsPictures(int hdg, int exp) {
  const display::FrmVNK& f = display::frmVNK();
  return f.picExpWindowHeading->Picture() ==
             display::StoredPicture(display::PictureStoreId::Hdg, hdg).convertToFormat(QImage::Format_RGB32) &&
         f.picExpWindowScrolling->Picture() ==
             display::StoredPicture(display::PictureStoreId::Exp, exp).convertToFormat(QImage::Format_RGB32);
}

// A zero-interval timer runs Tick on every event-loop pass, including loops a module spins while
// waiting, so answers come without the test yielding.
QuickAnswerer::QuickAnswerer(std::function<int()> box, std::function<int(const std::string&)> option)
    : box_(std::move(box)), option_(std::move(option)) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(0);
}

QuickAnswerer::~QuickAnswerer() { timer_.stop(); }

// On a visible verdict dialog, option_ turns the shown verdict into a 1-based option; the verdict
// is empty when its label is hidden. Otherwise, once an answer is awaited, Tick clicks the box
// that box_ returns.
void QuickAnswerer::Tick() {
  shell::FrmCorrect* d = shell::FrmCorrect::Current();
  if (d != nullptr && d->isVisible()) {
    // Without option_ the dialog is left for something else to answer.
    if (!option_) return;
    const std::string verdict = d->lblInfo2->isHidden() ? std::string() : d->lblInfo2->text().toStdString();
    d->cmdOption[static_cast<size_t>(option_(verdict) - 1)]->click();
    return;
  }
  if (!display::FrmVNKLoaded() || shell::gAnswerClickMode == 0 || QApplication::activeModalWidget() != nullptr) return;
  display::FrmVNK& f = display::frmVNK();
  if (!f.picAnswer[1]->Shown()) return;
  QTest::mouseClick(f.picAnswer[static_cast<size_t>(box_())], Qt::LeftButton);
}

// Answers alternate by the parity of the problems left: with 3 problems the answers are right
// (3%2=1), wrong, right. A wrong answer is the next box round, so right box 4 of 4 gives box 1.
// Each verdict must match. Option 2 is chosen until the last verdict, then option 4.
void ExpectPracticeVerdictsAgree(int problems, const std::function<int()>& right, const std::function<void()>& generate,
                                 int boxes) {
  int problemsLeft = problems, expectRight = 0, verdicts = 0;
  QuickAnswerer answerer(
      [&] {
        const int box = right();
        expectRight = problemsLeft % 2;
        return expectRight ? box : box % boxes + 1;
      },
      [&](const std::string& verdict) {
        ++verdicts;
        EXPECT_EQ(verdict, expectRight ? "Correct" : "Incorrect");
        return --problemsLeft > 0 ? 2 : 4;
      });
  generate();
  // Every problem must have reached a verdict dialog.
  EXPECT_EQ(verdicts, problems);
}

QuickStudent::QuickStudent(std::function<int()> pick) : pick_(std::move(pick)) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(0);
}

// Acts only while turns_ is free and an answer is awaited, and Take gets that same check. The
// boxes and lesson are recorded before the click changes them.
void QuickStudent::Tick() {
  if (!turns_.Free() || !AnswerAwaited()) return;
  turns_.Take(AnswerAwaited, [this] {
    Seen s{AnswerBoxTexts(), display::frmVNK().pnlLesson->Transcript().Text(), pick_()};
    seen.push_back(s);
    QTest::mouseClick(display::frmVNK().picAnswer[static_cast<size_t>(s.clicked)], Qt::LeftButton);
  });
}

// Swaps in a seeded DefaultRandom and restores the caller's source at the end. Problem n is
// answered with box n%boxes+1, so each run of boxes problems clicks every box once. judge finds
// the right box on screen, and the recorded key, answer and type are checked against it. counts[k]
// tallies problems with key k, and counts[0] those judged with no single right box. The loop stops
// at the first failure.
SweepCounts Sweep(const SweepSpec& spec) {
  platform::RandomSource& before = platform::CurrentRandomSource();
  platform::DefaultRandom rng(spec.seed);
  platform::SetRandomSource(&rng);
  SweepCounts counts{};
  const auto boxes = static_cast<size_t>(spec.boxes);
  // What every problem must show, then the checker's box.
  auto judge = [&](const std::string& problem) {
    const Shown shown{AnswerBoxTexts(), display::frmVNK().pnlLesson->Transcript().Text()};
    SCOPED_TRACE(problem + ":\n" + shown.lesson + "\nboxes: " + shown.boxes[1] + " | " + shown.boxes[2] + " | " +
                 shown.boxes[3] + " | " + shown.boxes[4] + " | " + shown.boxes[5]);
    if (spec.distinctBoxes) {
      // With distinctBoxes set, the texts of boxes 1 to spec.boxes must all differ.
      EXPECT_EQ(std::set<std::string>(shown.boxes.begin() + 1, shown.boxes.begin() + 1 + spec.boxes).size(), boxes);
    }
    if (spec.boxes < 5) {
      EXPECT_FALSE(display::frmVNK().picAnswer[5]->Shown());
    }
    const int right = spec.right(shown);
    EXPECT_TRUE(right >= 1 && right <= spec.boxes) << "no box or two boxes right";
    return right;
  };
  // Length 1 and problem number 1 make each entry a one-problem test recorded in slot 1.
  shell::gTestLength = 1;
  shell::gTestProblemNumber = 1;
  for (int n = 0; n < spec.problems && !::testing::Test::HasFailure(); ++n) {
    // Reset for each problem, so exactly one result must appear per entry.
    shell::gTestResultCount = 0;
    const int clicked = n % spec.boxes + 1;
    int right = 0, mode = 0;
    // The click mode is read while the problem is shown, because it decides how the answers are
    // recorded.
    QuickAnswerer answerer([&] {
      mode = shell::gAnswerClickMode;
      right = judge("problem " + std::to_string(n));
      return clicked;
    });
    spec.entry();
    ++counts[static_cast<size_t>(right >= 1 && right <= spec.boxes ? right : 0)];
    // Mode 1 records box 2 as "B"; other modes record it as "2".
    auto asRecorded = [mode](int box) { return mode == 1 ? BoxLetter(box) : std::to_string(box); };
    EXPECT_EQ(shell::gTestResultCount, 1) << "problem " << n;
    EXPECT_EQ(shell::gTestCorrectAnswers[1], asRecorded(right)) << "problem " << n;
    EXPECT_EQ(shell::gTestAnswers[1], asRecorded(clicked)) << "problem " << n;
    if (!spec.typeText.empty()) {
      EXPECT_EQ(std::to_string(shell::gTestProblemTypes[1]), spec.typeText) << "problem " << n;
    }
  }
  // Test length back to 0 so the practice entries below run outside a test.
  shell::gTestLength = 0;
  if (spec.practice > 0 && !::testing::Test::HasFailure()) {
    int n = 0;
    ExpectPracticeVerdictsAgree(
        spec.practice,
        [&] {
          const int right = judge("practice problem " + std::to_string(n++));
          // A problem with no single right box still gets box 1, so the run can go on; judge has
          // already failed the test.
          return right >= 1 && right <= spec.boxes ? right : 1;
        },
        spec.entry, spec.boxes);
  }
  platform::SetRandomSource(&before);
  return counts;
}

// Box 5 must read "None of the above" and is the key when none of boxes 1 to 4 is right. One right
// box gives its number, and two give 0. For example, only box 2 right gives 2.
int OnlyRightBoxOrNone(const Shown& shown, const std::function<bool(const std::string& box)>& isRight) {
  EXPECT_EQ(shown.boxes[5], "None of the above");
  int right = 5;
  for (int k = 1; k <= 4; ++k) {
    if (!isRight(shown.boxes[static_cast<size_t>(k)])) continue;
    if (right != 5) return 0;
    right = k;
  }
  return right;
}

// Runs a one-problem test through the shell: first the draw choosing type, then the problem's
// draws. It checks that every draw was used, no dialog appeared, and the recorded answer, key and
// type are right. The seed is checked only for types answered by letter.
void ExpectOneProblemTest(kwtest::ScriptedRandom& random, int type, const std::vector<float>& draws, int box,
                          const std::string& key, double seedAfter) {
  random.Push(TestTypeDraws({type}));
  random.Push(draws);
  ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(box);
  LeaveTestResults(student, &rows);
  shell::RunTest(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(student.dialogs.empty());
  const bool byLetter = records::TypeRow(type).answerBy == records::AnswerBy::Letter;
  const std::string answer = byLetter ? BoxLetter(box) : std::to_string(box);
  EXPECT_EQ(shell::gTestAnswers[1], answer);
  EXPECT_EQ(shell::gTestCorrectAnswers[1], key);
  EXPECT_EQ(shell::gTestProblemTypes[1], type);
  ASSERT_EQ(rows.size(), 1u);
  // The row's last three characters hold the verdict, " no" padded to the width of "yes".
  EXPECT_EQ(rows[0].substr(rows[0].size() - 3), answer == key ? "yes" : " no");
  if (byLetter) {
    EXPECT_EQ(shell::gProblemSeed, seedAfter);
  }
}

// Every key from 1 to last must have come up at least once in the sweep.
void ExpectEveryBoxRight(const SweepCounts& counts, int last) {
  for (int box = 1; box <= last; ++box) EXPECT_GT(counts[static_cast<size_t>(box)], 0) << "key " << box;
}

// Every box must match form in full. A box is right when its value is within tolerance of value:
// for 2.5 and 0.01, "2.50" is right and "2.6" is not.
int BoxShowingNumber(const Shown& shown, double value, double tolerance, const std::string& form) {
  const std::regex pattern(form);
  return OnlyRightBoxOrNone(shown, [&](const std::string& box) {
    EXPECT_TRUE(std::regex_match(box, pattern)) << box;
    return std::fabs(platform::Val(box) - value) < tolerance;
  });
}

// Fixes the class, student, numbers, edition 2, the date and the caller's clock, so every field a
// run records is predictable.
void UseSingleUserRun(const QTemporaryDir& dir, std::function<double()> clock) {
  records::gDataPath = dir.path().toStdString() + "/";
  records::gClassName = "Non-Network";
  records::gStudentName = "Ann Lee              ";
  records::gClassNumber = 99;
  records::gStudentNumber = 5;
  shell::gEdition = 2;
  platform::SetDateOverride([] { return std::string("030311"); });
  platform::SetClockOverride(std::move(clock));
  shell::SetDispatcher(problems::DispatchProblemType);
}

void AppRunTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // The clock override reads the fixture's clock member on each call, so a test moves time by
  // assigning it.
  UseSingleUserRun(dir, [this] { return clock; });
  platform::SetRandomSource(&random);
}

void AppRunTest::TearDown() { FreshRun(); }

QByteArray AppRunTest::RecordsFile() const {
  QFile f(dir.path() + "/records.dat");
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<none>");
  return f.readAll();
}

// Processes events in slices of up to 50 ms until the student finishes or ms passes, then fails
// with the count of steps left.
void AppRunTest::RunUntilDone(ScriptedStudent& s, int ms) {
  QElapsedTimer t;
  t.start();
  while (!s.Finished() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(s.Finished()) << s.Pending() << " steps left";
}

// Opens the test menu and starts its timer. The student then fills in the problem count in the
// second menu dialog and presses Start.
void AppRunTest::StartTest(ScriptedStudent& s, int length) {
  auto* runner = new shell::FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  s.When([] { return ModalIs("frmTestMnu2"); },
         [length] {
           auto* d = static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget());
           d->txtNumProbs[1]->setText(QString::number(length));
           d->cmdStart->click();
         });
}

void AppRunTest::LeaveTestResults(ScriptedStudent& s) { kwtest::LeaveTestResults(s); }

// seen is captured by reference, so it must outlive the student's run. The heading and page are
// read after proceeds-1 clicks through the explanation, before the final Proceed.
void QueueExplainedTour(ScriptedStudent& s, int first, int retry, int next, ExplanationSeen& seen,
                        std::function<void()> look, int proceeds) {
  s.AnswerBox(first)
      .Choose(1)
      .AnswerBox(retry)
      .Choose(3)
      .Proceed(proceeds - 1)
      .AtExplanation([&seen, look = std::move(look)] {
        seen.heading = display::frmVNK().pnlLesson->Transcript().Text();
        seen.page = display::frmVNK().picExpWindowScrolling->Transcript().Text();
        if (look) look();
      })
      .Proceed()
      .Choose(2)
      .AnswerBox(next)
      .Choose(4);
}

// Matches a tour whose first answer is right and whose retry and next answer are wrong. The dialog
// after the explanation shows no verdict and enables only options 2, 4 and 5.
void ExpectRightWrongTourDialogs(const ScriptedStudent& s) {
  ASSERT_EQ(s.dialogs.size(), 4u);
  EXPECT_EQ(s.dialogs[0].verdict, "Correct");
  EXPECT_EQ(s.dialogs[1].verdict, "Incorrect");
  EXPECT_FALSE(s.dialogs[2].verdictShown);
  EXPECT_EQ(s.dialogs[2].enabled, (std::array<bool, 5>{false, true, false, true, true}));
  EXPECT_EQ(s.dialogs[3].verdict, "Incorrect");
}

// The retry must show the first problem's boxes and lesson again, and the third answer the next
// problem's boxes.
void ExpectRetriedThenNewAnswers(const ScriptedStudent& s, const std::array<std::string, 6>& first,
                                 const std::array<std::string, 6>& next) {
  ASSERT_EQ(s.answers.size(), 3u);
  EXPECT_EQ(s.answers[0].boxes, first);
  EXPECT_EQ(s.answers[1].boxes, first);
  EXPECT_EQ(s.answers[1].lesson, s.answers[0].lesson);
  EXPECT_EQ(s.answers[2].boxes, next);
}

void ExpectWrongRightRightHiddenDialogs(const ScriptedStudent& s) {
  ASSERT_EQ(s.dialogs.size(), 4u);
  EXPECT_EQ(s.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(s.dialogs[1].verdict, "Correct");
  EXPECT_EQ(s.dialogs[2].verdict, "Correct");
  EXPECT_FALSE(s.dialogs[3].verdictShown);
}

// Handles two results dialogs in turn: the first copies its rows when rows is given and presses
// Proceed, then the next one present presses Main Menu.
void LeaveTestResults(ScriptedStudent& s, std::vector<std::string>* rows) {
  s.When([] { return ModalIs("frmTestResults"); },
         [rows] {
           auto* r = static_cast<shell::FrmTestResults*>(QApplication::activeModalWidget());
           if (rows != nullptr)
             for (int i = 0; i < r->List1->count(); ++i) rows->push_back(r->List1->item(i)->text().toStdString());
           r->cmdProceed->click();
         })
      .When([] { return ModalIs("frmTestResults"); },
            [] { static_cast<shell::FrmTestResults*>(QApplication::activeModalWidget())->cmdMainMenu->click(); });
}

ExplanationTour::ExplanationTour(int problems, std::function<void()> look, std::function<void()> question)
    : left_(problems), look_(std::move(look)), question_(std::move(question)) {
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(0);
}

// Checks in order: a visible verdict dialog, then a shown Proceed awaiting its click, then an
// awaited answer; anything else is Nothing.
ExplanationTour::At ExplanationTour::Where() {
  if (shell::FrmCorrect* d = shell::FrmCorrect::Current(); d != nullptr && d->isVisible()) return At::Verdict;
  if (!display::FrmVNKLoaded()) return At::Nothing;
  // Each wait for "Click to Proceed" starts with no response: one look per page.
  if (!display::frmVNK().cmdProceed->isHidden() && shell::gResponse == "0") return At::Proceed;
  return AnswerAwaited() ? At::Question : At::Nothing;
}

void ExplanationTour::Act(At at) {
  switch (at) {
    case At::Verdict: {
      // After a verdict: the explanation; after the explanation: the next problem, or leave.
      shell::FrmCorrect* d = shell::FrmCorrect::Current();
      // With problems 2, the first dialog whose second line is hidden drops left_ to 1 and chooses
      // option 2, and the second drops it to 0 and chooses option 4.
      const int option = !d->lblInfo2->isHidden() ? 3 : --left_ > 0 ? 2 : 4;
      ClickAt(d->cmdOption[static_cast<size_t>(option - 1)]);
      return;
    }
    case At::Proceed:
      // Counts the page and lets look_ read it before the click moves on.
      ++pagesSeen;
      look_();
      ClickAt(display::frmVNK().cmdProceed);
      return;
    case At::Question:
      if (question_) question_();
      // Always answers box 1; the verdict dialog that follows drives the rest.
      ClickAt(display::frmVNK().picAnswer[1]);
      return;
    case At::Nothing: return;
  }
}

void ExplanationTour::Tick() {
  const At at = Where();
  if (at == At::Nothing || !turns_.Free()) return;
  // Take gets a check that the form is still at the point Where first saw, so a stale action is
  // not applied to a later state.
  turns_.Take([at] { return Where() == at; }, [this, at] { Act(at); });
}

}  // namespace kwtest
