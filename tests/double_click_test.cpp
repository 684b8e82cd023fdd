// A double click on what moves the problem cycle on acts once: the second press lands on what came
// up under the pointer (a new problem's answer box, "Click to Proceed" again) and must not answer
// a problem the student never saw, nor turn a page the student never saw. The verdict dialog's
// "Try a Different   Problem", "Click to Proceed", "Start Test", "Do Problem" and, in a test, an
// answer box.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace double_click_test {

using namespace shell;

namespace {

int Interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }
QPoint Middle(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
// Press and release at a point of the screen, made at time t.
void Click(QPoint at, int t) {
  kwtest::WindowSystemMouse(QEvent::MouseButtonPress, at, t);
  kwtest::WindowSystemMouse(QEvent::MouseButtonRelease, at, t + 40);
}

class DoubleClick : public kwtest::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // Problems as the program draws them, from the generator's fixed start.
    platform::SetRandomSource(nullptr);
  }
};

// True when an answer box of the problem form lies at that point of the screen.
bool BoxUnder(QPoint at) {
  display::FrmVNK& f = display::frmVNK();
  QWidget* under = f.childAt(f.mapFromGlobal(at));
  return std::find(f.picAnswer.begin() + 1, f.picAnswer.end(), under) != f.picAnswer.end();
}

bool DialogOpen() { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); }
bool ProceedShown() { return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden(); }

// Goes on as a student who wants out: through the rest of the explanation, then back to the
// practice menu. A run that went wrong still ends this way instead of waiting for ever.
void LeaveWhenDone(kwtest::ScriptedStudent& student) {
  student.When([] { return ProceedShown() || DialogOpen(); },
               [&student] {
                 if (DialogOpen()) {
                   kwtest::ClickAt(FrmCorrect::Current()->cmdOption[3]);
                   return;
                 }
                 kwtest::ClickAt(display::frmVNK().cmdProceed);
                 LeaveWhenDone(student);
               });
}

// A type, and a seed of the generator (0: its fixed start) whose second problem puts an answer box
// where "Try a Different   Problem" was.
struct TypeAndSeed {
  int type;
  int seed;
};

void PrintTo(const TypeAndSeed& p, std::ostream* os) { *os << "type " << p.type << ", seed " << p.seed; }

class DoubleClickOnTryADifferentProblem : public DoubleClick, public ::testing::WithParamInterface<TypeAndSeed> {};

TEST_P(DoubleClickOnTryADifferentProblem, TakesNoAnswerForTheProblemThatCameUp) {
  const int type = GetParam().type;
  if (GetParam().seed != 0) platform::Randomize(static_cast<std::uint64_t>(GetParam().seed));
  display::FrmVNK& f = display::frmVNK();
  QPoint at;
  int t0 = 0;
  bool boxUnderPointer = false, answerTaken = true, verdictAfterSecondPress = true;
  int attemptedAfterFirst = -1, attemptedAfterSecondPress = -1, attemptedAfterLaterClick = -1;
  std::string lessonBefore, lessonAfter;
  kwtest::ScriptedStudent student;
  student.AnswerBox(1)
      .When(DialogOpen,
            [&] {
              attemptedAfterFirst = gProbsAttempted;
              lessonBefore = f.pnlLesson->Transcript().Text();
              at = Middle(FrmCorrect::Current()->cmdOption[1]);
              t0 = kwtest::FreshMouseTime();
              Click(at, t0);
            })
      .When(kwtest::AnswerAwaited,
            [&] {
              boxUnderPointer = BoxUnder(at);
              lessonAfter = f.pnlLesson->Transcript().Text();
              // The second half of the double click, at the same point.
              Click(at, t0 + Interval() / 3);
              answerTaken = gResponse != "0" || gAnswerClickMode == 0;
              verdictAfterSecondPress = DialogOpen();
              attemptedAfterSecondPress = gProbsAttempted;
            })
      .When([] { return kwtest::AnswerAwaited() || DialogOpen(); },
            [&] {
              // Had the second press answered, its verdict is up now.
              if (DialogOpen()) return;
              // A deliberate click on the same spot, later, answers.
              if (boxUnderPointer)
                Click(at, t0 + Interval() / 3 + 2 * Interval());
              else
                kwtest::ClickAt(f.picAnswer[1]);
            })
      .When(DialogOpen, [&] { attemptedAfterLaterClick = gProbsAttempted; });
  LeaveWhenDone(student);
  problems::DispatchProblemType(type);
  EXPECT_TRUE(student.Finished());
  EXPECT_NE(lessonAfter, lessonBefore) << "a new problem came up";
  EXPECT_TRUE(boxUnderPointer) << "an answer box lies under the pointer";
  EXPECT_FALSE(answerTaken);
  EXPECT_FALSE(verdictAfterSecondPress);
  EXPECT_EQ(attemptedAfterFirst, 1);
  EXPECT_EQ(attemptedAfterSecondPress, 1);
  EXPECT_EQ(attemptedAfterLaterClick, 2);
}

INSTANTIATE_TEST_SUITE_P(Types, DoubleClickOnTryADifferentProblem,
                         ::testing::Values(TypeAndSeed{2, 0}, TypeAndSeed{14, 0}, TypeAndSeed{31, 1},
                                           TypeAndSeed{34, 0}),
                         [](const auto& test) { return "Type" + std::to_string(test.param.type); });

// Type 14's explanation has a page per move: a double click on "Click to Proceed" turns one, and
// a later click the next, so every page is seen.
TEST_F(DoubleClick, OnClickToProceedTurnsOnePage) {
  display::FrmVNK& f = display::frmVNK();
  QPoint at;
  int t0 = 0;
  std::vector<std::string> pagesSeen;
  bool proceededBySecondPress = true;
  auto page = [&f] { return f.picExpWindowScrolling->Transcript().Text(); };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(3);
  student.AtExplanation([&] {
    pagesSeen.push_back(page());
    at = Middle(f.cmdProceed);
    t0 = kwtest::FreshMouseTime();
    Click(at, t0);
  });
  student.AtExplanation([&] {
    pagesSeen.push_back(page());
    Click(at, t0 + Interval() / 3);
    proceededBySecondPress = gResponse != "0";
  });
  student.AtExplanation([&] {
    pagesSeen.push_back(page());
    // A deliberate click, later, turns the page.
    Click(at, t0 + Interval() / 3 + 2 * Interval());
  });
  student.AtExplanation([&] { pagesSeen.push_back(page()); });
  LeaveWhenDone(student);
  problems::DispatchProblemType(14);
  EXPECT_TRUE(student.Finished());
  EXPECT_FALSE(proceededBySecondPress);
  ASSERT_EQ(pagesSeen.size(), 4u);
  EXPECT_NE(pagesSeen[1], pagesSeen[0]);
  EXPECT_EQ(pagesSeen[2], pagesSeen[1]) << "the page the double click came to stays";
  EXPECT_NE(pagesSeen[3], pagesSeen[2]) << "the later click turns it";
}

// ---- Through the drivers: the buttons that pose a problem, and answers in a test ---------------

// Counts the presses, double clicks and releases that reach a window or any control of it.
class ButtonEventsReaching : public QObject {
 public:
  explicit ButtonEventsReaching(QWidget* window) {
    window->installEventFilter(this);
    for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::MouseButtonRelease) ++n;
    return false;
  }
};

// "Start Test" and "Do Problem" put the first problem where the button was: the second press of
// a double click on them reaches nothing of the problem form, and the problem waits for a click.
class DoubleClickThroughTheDrivers : public kwtest::AppRunTest {
 protected:
  void SetUp() override {
    AppRunTest::SetUp();
    platform::SetRandomSource(&rng);
  }
  // Double-clicks the button once ready() holds; then answers box 1 with a later click.
  void DoubleClickThenAnswer(kwtest::ScriptedStudent& student, std::function<bool()> ready,
                             std::function<QPushButton*()> button) {
    student
        .When(std::move(ready),
              [this, button] {
                at = Middle(button());
                t0 = kwtest::FreshMouseTime();
                Click(at, t0);
              })
        .When(kwtest::AnswerAwaited,
              [this] {
                ButtonEventsReaching form(&display::frmVNK());
                Click(at, t0 + Interval() / 3);
                reached = form.n;
                answerTaken = gResponse != "0" || gAnswerClickMode == 0;
              })
        .AnswerBox(1);
  }
  platform::DefaultRandom rng{2024};
  QPoint at;
  int t0 = 0;
  int reached = -1;
  bool answerTaken = true;
};

TEST_F(DoubleClickThroughTheDrivers, OnStartTest) {
  auto* runner = new shell::FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  kwtest::ScriptedStudent student;
  auto dialog = [] { return static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget()); };
  student.When([] { return ModalIs("frmTestMnu2"); }, [&] { dialog()->txtNumProbs[1]->setText("1"); });
  DoubleClickThenAnswer(
      student, [] { return ModalIs("frmTestMnu2"); }, [&] { return dialog()->cmdStart; });
  kwtest::LeaveTestResults(student);
  RunUntilDone(student);
  EXPECT_EQ(reached, 0);
  EXPECT_FALSE(answerTaken);
  EXPECT_EQ(gTestResultCount, 1) << "the later click answered the one problem";
}

TEST_F(DoubleClickThroughTheDrivers, OnDoProblem) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  kwtest::ScriptedStudent student;
  student.When([] { return true; }, [&menu] { kwtest::ClickAt(menu.chkProblem[2]); });
  DoubleClickThenAnswer(
      student, [&menu] { return menu.SelectedProblemType == 2; }, [&menu] { return menu.cmdDoProblem; });
  student.Choose(4);
  RunUntilDone(student);
  EXPECT_EQ(reached, 0);
  EXPECT_FALSE(answerTaken);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 7), "9902001") << "one problem attempted";
}

// A test of two problems, types 14 and 34, whose second problem's boxes come up where the
// first's were: the runner and the test-length dialog, which starts it.
class InATest : public DoubleClickThroughTheDrivers {
 protected:
  void SetUp() override {
    DoubleClickThroughTheDrivers::SetUp();
    draws.first = &types;
    draws.rest = &rng;
    platform::SetRandomSource(&draws);
    auto* runner = new shell::FrmTestMenu();
    runner->show();
    runner->Timer1->start();
    student.When([] { return ModalIs("frmTestMnu2"); },
                 [] {
                   auto* d = static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget());
                   d->txtNumProbs[1]->setText("2");
                   kwtest::ClickAt(d->cmdStart);
                 });
  }
  static std::function<bool()> Awaiting(int number) {
    return [number] { return kwtest::AnswerAwaited() && gTestProblemNumber == number; };
  }
  void ExpectTypes14Then34() {
    EXPECT_EQ(gTestProblemTypes[1], 14);
    EXPECT_EQ(gTestProblemTypes[2], 34);
  }

  // Types 14 and 34, drawn in that order; then the problems' own draws.
  kwtest::ScriptedRandom types{kwtest::TestTypeDraws({14, 34})};
  struct TypesThenProblems : platform::RandomSource {
    kwtest::ScriptedRandom* first = nullptr;
    platform::RandomSource* rest = nullptr;
    float Next() override { return first->Remaining() > 0 ? first->Next() : rest->Next(); }
    void Restart(double seed) override { rest->Restart(seed); }
    void Seed(std::uint64_t seed) override { rest->Seed(seed); }
  } draws;
  kwtest::ScriptedStudent student;
};

// In a test the next problem's boxes come up where the answered one's were. A burst of presses
// on an answer box, each within the double-click time of the one before (at these hundredths of
// the double-click time after the first): a double click, a triple click, a longer burst. Only
// the first press answers; the next problem waits for a click of its own, and a deliberate click
// after the burst answers it.
struct Burst {
  const char* name;
  std::vector<int> at;
};

void PrintTo(const Burst& b, std::ostream* os) { *os << b.name; }

class BurstInATest : public InATest, public ::testing::WithParamInterface<Burst> {};

TEST_P(BurstInATest, AnswersOneProblemAndALaterClickTheNext) {
  const std::vector<int>& offsets = GetParam().at;
  auto when = [this, &offsets](size_t k) { return t0 + offsets[k] * Interval() / 100; };
  int recordedAfterBurst = -1;
  bool boxUnderPointer = false;
  student
      .When(Awaiting(1),
            [&] {
              at = Middle(display::frmVNK().picAnswer[1]);
              t0 = kwtest::FreshMouseTime();
              Click(at, when(0));
            })
      .When(Awaiting(2),
            [&] {
              boxUnderPointer = BoxUnder(at);
              for (size_t k = 1; k < offsets.size(); ++k) Click(at, when(k));
              answerTaken = gResponse != "0" || gAnswerClickMode == 0;
              recordedAfterBurst = gTestResultCount;
            })
      .When([] { return Awaiting(2)() || ModalIs("frmTestResults"); },
            [&] {
              if (Awaiting(2)()) Click(at, when(offsets.size() - 1) + 2 * Interval());
            });
  kwtest::LeaveTestResults(student);
  RunUntilDone(student);
  EXPECT_TRUE(boxUnderPointer) << "an answer box of the second problem lies under the pointer";
  EXPECT_FALSE(answerTaken);
  EXPECT_EQ(recordedAfterBurst, 1);
  EXPECT_EQ(gTestResultCount, 2) << "the later click answered the second problem";
  ExpectTypes14Then34();
}

INSTANTIATE_TEST_SUITE_P(Presses, BurstInATest,
                         ::testing::Values(Burst{"Double", {0, 33}}, Burst{"Triple", {0, 30, 60}},
                                           Burst{"TripleQuick", {0, 10, 20}},
                                           // The last two presses come after the first's double-click time.
                                           Burst{"FourSpreadOut", {0, 60, 120, 180}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

}  // namespace double_click_test
