// The practice and test drivers: the practice menu's radio group, the test-length dialog, the
// draw of test types, the result record and where it is kept.
#include "support/ModuleTestSupport.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RecordFile.h"
#include "problems/Dispatch.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsFile.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace drivers_test {

using namespace shell;

namespace {

using kwtest::WaitFor;

// The test runner on screen (a finished one may linger hidden).
FrmTestMenu* Runner() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmTestMenu" && w->isVisible()) return static_cast<FrmTestMenu*>(w);
  return nullptr;
}

// The whole-run fixture in the standard edition, nobody signed in, with a module stand-in.
class Drivers : public kwtest::AppRunTest {
 protected:
  // Edition 1 with an empty class and student is the unsigned-in standard run that most cases
  // start from; later cases change the edition and sign-in themselves.
  void SetUp() override {
    kwtest::AppRunTest::SetUp();
    gEdition = 1;
    SignIn("", "", 0, 0);
    // A module stand-in: answers `attempted` problems, `correct` of them right, in `seconds`.
    SetDispatcher([this](int type) {
      dispatched.push_back(type);
      if (during) during();
      gProbsAttempted = attempted;
      gProbsCorrect = correct;
      clock = end;
      // The clock reading is taken modulo one day, so an end past 86400 seconds reads as a time
      // after midnight. For example, 86440 becomes 40, which exercises the midnight case in the
      // minute count.
      if (clock >= 86400) clock -= 86400;
    });
  }
  void SignIn(const std::string& className, const std::string& student, int classNumber, int studentNumber) {
    records::gClassName = className;
    records::gStudentName = student;
    records::gClassNumber = classNumber;
    records::gStudentNumber = studentNumber;
  }
  // All record-file expectations in this fixture read this file in the temporary folder.
  QString RecordsPath() const { return dir.path() + "/records.dat"; }
  void WriteRecordsFile(const QByteArray& bytes) const { WriteRecordsFile(RecordsPath(), bytes); }
  static void WriteRecordsFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT inside a void helper only returns from the helper, so a failed write shows up as a
    // failure here and the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // "Do Problem" on box type through the real practice menu.
  void Practise(int type) {
    FrmPracticeMenu& menu = frmPracticeMenu();
    menu.show();
    // A click on an already checked box leaves it checked (the radio-group test clicks twice to
    // show this), so the guard only saves a redundant click. The box is still set through its own
    // click handler, as a student would set it.
    if (!menu.chkProblem[static_cast<size_t>(type)]->isChecked()) menu.chkProblem[static_cast<size_t>(type)]->click();
    menu.cmdDoProblem->click();
  }

  double end = 36000;
  int attempted = 0;
  int correct = 0;
  std::function<void()> during;
  std::vector<int> dispatched;
};

// ---- Practice menu ------------------------------------------------------------------------------

TEST_F(Drivers, TheProblemBoxesActAsOneRadioGroup) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  EXPECT_EQ(menu.chkProblem[1]->text().toStdString(), "(1) Area between two figures");
  EXPECT_EQ(menu.chkProblem[13]->text().toStdString(), "(13) D = R x T");
  EXPECT_EQ(menu.chkProblem[35]->text().toStdString(), "(35) Word problems: Absolute value");
  auto checked = [&menu] {
    std::vector<int> on;
    for (int k = 1; k <= records::kProblemTypeCount; ++k)
      if (menu.chkProblem[static_cast<size_t>(k)]->isChecked()) on.push_back(k);
    return on;
  };
  EXPECT_EQ(checked(), std::vector<int>{});
  const struct {
    int click;
    int selected;
  } steps[] = {{5, 5}, {12, 12}, {12, 12}, {35, 35}, {1, 1}, {1, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.click);
    QTest::mouseClick(menu.chkProblem[static_cast<size_t>(s.click)], Qt::LeftButton);
    EXPECT_EQ(checked(), std::vector<int>{s.selected});
    // SelectedProblemType must follow the visible check each time, because Do Problem dispatches
    // that value.
    EXPECT_EQ(menu.SelectedProblemType, s.selected);
  }
}

TEST_F(Drivers, EveryTypesBoxStandsInsideTheMenusFrame) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  // The frame is given in container units, so each edge is divided by the units per pixel and
  // rounded to compare it with the box geometry in pixels.
  const double twips = platform::ContainerUnitsPerPixel(menu.chkProblem[1]);
  const QRect frame(qRound(kPracticeBoxFrame.left / twips), qRound(kPracticeBoxFrame.top / twips),
                    qRound(kPracticeBoxFrame.width / twips), qRound(kPracticeBoxFrame.height / twips));
  for (int k = 1; k <= records::kProblemTypeCount; ++k) {
    SCOPED_TRACE(k);
    QCheckBox* box = menu.chkProblem[static_cast<size_t>(k)];
    EXPECT_TRUE(frame.contains(box->geometry())) << box->geometry().y();
    // Nothing covers it: a click on it lands on it.
    EXPECT_EQ(QApplication::widgetAt(box->mapToGlobal(box->rect().center())), box);
  }
  // A grown table, in the menu's own layout and, as far as its rows close up, in its layout for small
  // screens: the boxes still stand inside the frame, none on another.
  EXPECT_TRUE(PracticeBoxesHold(records::kProblemTypeCount, kSmallScreenPracticeBoxes));
  // The regular layout must fit every count tried, up to 64 types. The small-screen layout may run
  // out of room, but only for counts above 44; those counts skip the overlap check.
  for (const PracticeBoxes* in : {&kPracticeBoxes, &kSmallScreenPracticeBoxes})
    for (int count : {records::kProblemTypeCount, 36, 37, 44, 50, 64}) {
      SCOPED_TRACE(count);
      if (in == &kPracticeBoxes) {
        EXPECT_TRUE(PracticeBoxesHold(count, *in));
      } else if (!PracticeBoxesHold(count, *in)) {
        EXPECT_GT(count, 44);
        continue;
      }
      std::vector<QRectF> placed;
      for (int k = 1; k <= count; ++k) {
        // Each box bound is computed from its index, the total count and the layout. Every
        // rectangle is checked against the frame and against all boxes placed before it, so no two
        // boxes overlap.
        const platform::Bounds b = PracticeBoxBounds(k, count, *in);
        const QRectF r(b.left, b.top, b.width, b.height);
        EXPECT_TRUE(QRectF(in->frame.left, in->frame.top, in->frame.width, in->frame.height).contains(r)) << k;
        for (const QRectF& other : placed) EXPECT_FALSE(r.intersects(other)) << k;
        placed.push_back(r);
      }
    }
}

TEST_F(Drivers, DoProblemWithNothingCheckedStartsNothing) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  menu.cmdDoProblem->click();
  // seams collects message boxes instead of showing them, so the text, the empty title and the
  // OK-only style can be checked directly.
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "You must select a problem");
  EXPECT_EQ(seams.messages[0].title, "");
  EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(menu.isVisible());
  // A refused start must not load the problem form or add a session record.
  EXPECT_FALSE(display::FrmVNKLoaded());
  EXPECT_EQ(gSessionRecordCount, 0);
}

// Notes the windows coming and going, in order.
class WindowLog : public QObject {
 public:
  WindowLog() { qApp->installEventFilter(this); }
  ~WindowLog() override { qApp->removeEventFilter(this); }
  std::vector<std::string> seen;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Only non-spontaneous show and hide events on windows are logged, that is, the program's own
    // show and hide calls and not ones from the window system.
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType() &&
        static_cast<QWidget*>(o)->isWindow() && !e->spontaneous())
      seen.push_back((e->type() == QEvent::Show ? "show " : "hide ") + o->objectName().toStdString());
    // Returning false lets every event go on to its target, so the log observes without changing
    // behaviour.
    return false;
  }
};

TEST_F(Drivers, APracticeRunShowsTheProblemFormInPlaceOfTheMenuAndComesBack) {
  attempted = 1;
  bool formUp = false, menuHidden = false;
  // This hook runs inside the dispatch, so it samples the windows while the module is running
  // rather than after the run.
  during = [&] {
    formUp = display::FrmVNKLoaded() && display::frmVNK().isVisible();
    menuHidden = !frmPracticeMenu().isVisible();
  };
  frmPracticeMenu().show();
  // The log is created after the menu is already shown, so it records only the switches made by
  // the practice run.
  WindowLog log;
  Practise(12);
  EXPECT_EQ(dispatched, std::vector<int>{12});
  EXPECT_TRUE(formUp);
  EXPECT_TRUE(menuHidden);
  // The problem form is up before the menu goes, and the menu is back before the form goes, so
  // the program always has a window in front.
  EXPECT_EQ(log.seen,
            (std::vector<std::string>{"show frmVNK", "hide frmPracticeMenu", "show frmPracticeMenu", "hide frmVNK"}));
  EXPECT_TRUE(frmPracticeMenu().isVisible());
  EXPECT_FALSE(display::FrmVNKLoaded());
  EXPECT_FALSE(TestRunning());
  // The module's "Return to MAIN MENU" leads on to the main menu once the run is recorded.
  during = [] { gReturnToMainMenu = 1; };
  Practise(12);
  // Two records: one from the first run and one from this run.
  EXPECT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gReturnToMainMenu, 0);
  EXPECT_FALSE(frmPracticeMenu().isVisible());
  EXPECT_TRUE(MainMenuLoaded() && frmMainMenu().isVisible());
  // The practice selection survives the trip to the main menu.
  EXPECT_EQ(frmPracticeMenu().SelectedProblemType, 12);
}

// ---- Test-length dialog --------------------------------------------------------------------------

TEST_F(Drivers, TestLengthsOutsideOneToTheTypeCountAreRefusedAndTheDialogStays) {
  const std::string count = std::to_string(records::kProblemTypeCount);
  const std::string overCount = std::to_string(records::kProblemTypeCount + 1);
  // Refused cases: one above the type count, zero, negative, huge, empty, non-numeric, and -0.6.
  // The last one rounds to a value below 1.
  for (const std::string& typed : {overCount, std::string("0"), std::string("-1"), std::string("100000"), std::string(),
                                   std::string("abc"), std::string("-0.6")}) {
    SCOPED_TRACE(typed);
    seams.messages.clear();
    FrmTestMnu2 dlg;
    dlg.show();
    dlg.txtNumProbs[1]->setText(QString::fromStdString(typed));
    dlg.cmdStart->click();
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text, "The number of problems in the test must be between 1 and " + count);
    EXPECT_EQ(seams.messages[0].title, "Kestrel/Wendle Math Test");
    EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    // The typed text is left as it was so the student can correct it, and no length is stored.
    EXPECT_EQ(dlg.txtNumProbs[1]->text().toStdString(), typed);
    EXPECT_EQ(gRequestedTestLength, 0);
  }
}

TEST_F(Drivers, TestLengthsAreReadAsNumbersRoundedHalfToEven) {
  const struct {
    const char* typed;
    int length;
  } cases[] = {{"35", 35}, {"1", 1}, {" 7 ", 7}, {"1 5", 15}, {"2.5", 2}, {"3.5", 4}, {"&HA", 10}, {"12abc", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    seams.messages.clear();
    FrmTestMnu2 dlg;
    dlg.show();
    dlg.txtNumProbs[1]->setText(c.typed);
    dlg.cmdStart->click();
    EXPECT_TRUE(seams.messages.empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gRequestedTestLength, c.length);
    EXPECT_EQ(gReturnToMainMenu, 0);
  }
}

// The window manager's close leaves no choice behind; Esc is "Return to Main Menu".
TEST_F(Drivers, TheWindowManagersCloseLeavesNoChoiceAndEscapeReturnsToTheMainMenu) {
  FrmTestMnu2 dlg;
  dlg.show();
  dlg.txtNumProbs[1]->setText("5");
  // A close request from outside is refused: the dialog stays up and neither choice flag is set.
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(gRequestedTestLength, 0);
  EXPECT_EQ(gReturnToMainMenu, 0);
  // Esc on the text box leaves through Return to Main Menu, which sets gReturnToMainMenu and
  // leaves the length unset.
  QTest::keyClick(dlg.txtNumProbs[1], Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(gReturnToMainMenu, 1);
  EXPECT_EQ(gRequestedTestLength, 0);
}

TEST_F(Drivers, LeavingTheTestLengthDialogReturnsToTheMainMenuWithoutARecord) {
  frmMainMenu().show();
  frmMainMenu().cmdTest->click();
  // A QPointer so that later checks can see when the runner is destroyed; the wait below ends only
  // once it is gone.
  QPointer<FrmTestMenu> runner = Runner();
  ASSERT_TRUE(runner);
  EXPECT_FALSE(frmMainMenu().isVisible());
  bool runnerStayed = false;
  kwtest::ScriptedStudent student;
  student
      .When([] { return dynamic_cast<FrmTestMnu2*>(QApplication::activeModalWidget()) != nullptr; },
            [&] {
              // This step runs while the length dialog is modal on top of the runner, so it first
              // tests an outside close of the runner and then enters a refused length.
              auto* d = static_cast<FrmTestMnu2*>(QApplication::activeModalWidget());
              // The runner has no close box; a close from outside must not pull it away.
              runner->close();
              // The runner must still be visible after the close request.
              runnerStayed = runner->isVisible();
              d->txtNumProbs[1]->setText("0");
              d->cmdStart->click();
            })
      .When([this] { return seams.messages.size() == 1 && QApplication::activeModalWidget() != nullptr; },
            [] { static_cast<FrmTestMnu2*>(QApplication::activeModalWidget())->cmdMenu->click(); });
  // The test passes only when the student's steps are all done and the runner has been destroyed.
  ASSERT_TRUE(WaitFor([&] { return student.Finished() && !runner; }));
  EXPECT_TRUE(runnerStayed);
  EXPECT_TRUE(frmMainMenu().isVisible());
  // Leaving clears the return flag again, and no type is dispatched and no record is made.
  EXPECT_EQ(gReturnToMainMenu, 0);
  EXPECT_EQ(gSessionRecordCount, 0);
  EXPECT_TRUE(dispatched.empty());
}

// ---- The draw of test types ---------------------------------------------------------------------

TEST_F(Drivers, RandRoutineDrawsFromAShrinkingPoolInDrawOrder) {
  const struct {
    int range;
    // Each position is an index into what is left of the pool of 1..range, in draw order. For
    // example, positions 4, 0, 32 on 35 pick 5, then 1 from the remaining 34, then 35 from the
    // remaining 33.
    std::vector<int> positions;  // 0-based positions in what is left of the pool
    std::vector<int> picks;
  } cases[] = {// 35: any range will do; the drivers' is the number of types.
               {35, {0, 0, 0}, {1, 2, 3}},
               {35, {34, 33, 32}, {35, 34, 33}},
               {35, {4, 0, 32}, {5, 1, 35}},
               {35, {6, 6, 6, 6}, {7, 8, 9, 10}},
               {3, {1, 1, 0}, {2, 3, 1}},
               {35, std::vector<int>(35, 0), [] {
                  std::vector<int> v(35);
                  std::iota(v.begin(), v.end(), 1);
                  return v;
                }()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picks.size());
    gRandPicks.fill(99);
    int size = c.range;
    // The pool size drops by one after each draw, so each scripted draw is made for the pool as it
    // will stand at that draw.
    for (int p : c.positions) random.Push(kwtest::DrawFor(p, size--));
    RandRoutine(static_cast<int>(c.positions.size()), c.range);
    // Every scripted draw must be used, and no more.
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(std::vector<int>(gRandPicks.begin() + 1, gRandPicks.begin() + 1 + static_cast<long>(c.picks.size())),
              c.picks);
    // gRandPicks is read from index 1; slot 0 and every slot past the count must be left at zero,
    // although the array was filled with 99 first.
    EXPECT_EQ(gRandPicks[0], 0);
    for (size_t i = c.picks.size() + 1; i < gRandPicks.size(); ++i) EXPECT_EQ(gRandPicks[i], 0) << i;
  }
}

TEST_F(Drivers, RandRoutineGivesDistinctTypesFromTheRealGenerator) {
  // A null source removes the scripted draws, so RandRoutine draws from the platform generator,
  // seeded for each case by Randomize.
  platform::SetRandomSource(nullptr);
  for (std::uint64_t seed : {1u, 2u, 77u, 1234u}) {
    for (int count : {1, 10, records::kProblemTypeCount}) {
      platform::Randomize(seed);
      RandRoutine(count, records::kProblemTypeCount);
      std::vector<int> picks(gRandPicks.begin() + 1, gRandPicks.begin() + 1 + count);
      std::sort(picks.begin(), picks.end());
      // After sorting, no two neighbours may be equal, so the count picks are distinct, and each
      // lies within 1..type count.
      EXPECT_TRUE(std::adjacent_find(picks.begin(), picks.end()) == picks.end()) << seed << " " << count;
      EXPECT_GE(picks.front(), 1);
      EXPECT_LE(picks.back(), records::kProblemTypeCount);
    }
  }
}

TEST_F(Drivers, RandRoutineWithMoreThanTheRangeSaysSoAndEnds) {
  // 36 picks cannot be distinct within 1..35, so the routine reports the bad call and ends the
  // program by throwing ProgramEnded.
  EXPECT_THROW(RandRoutine(36, 35), platform::ProgramEnded);  // one more than any range holds
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "A call to SUB RandRoutine has invalid parameters");
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  // The parameter check comes before any draw.
  EXPECT_EQ(random.Drawn(), 0u);
}

// ---- The result record ---------------------------------------------------------------------------

TEST_F(Drivers, MinutesCountStartedMinutesAndAddADayOverMidnight) {
  const struct {
    double start, now;
    int minutes;
  } cases[] = {{36000, 36045, 1},   {36000, 36060, 2},   {36000, 36119, 2},   {36000, 36120, 3}, {36000, 36000, 1},
               {36000, 36059.4, 1}, {36000, 36059.5, 2}, {36000, 36058.5, 1}, {86370, 40, 3},    {86399, 0, 2},
               {0, 59940, 1000},    {36000, 35990, 1},   {36000, 35900, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.now));
    EXPECT_EQ(ElapsedMinutes(c.start, c.now), c.minutes);
  }
}

TEST_F(Drivers, APracticeRunRecordsItsTypeCountsDateAndMinutes) {
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  const struct {
    double start, end;
    int attempted, correct;
    const char* record;
  } cases[] = {{36000, 36120 - 0.6, 4, 3, "O499050303119907004003002"},
               {36000, 36045, 1, 0, "O499050303119907001000001"},
               {36000, 36060, 2, 2, "O499050303119907002002002"},
               {86370, 86400 + 40, 5, 1, "O499050303119907005001003"},
               // An overlong run keeps its record, capped, and loses nothing before it.
               {0, 59940, 1500, 1200, "O499050303119907999999999"}};
  std::string file;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    clock = c.start;
    end = c.end;
    attempted = c.attempted;
    correct = c.correct;
    // Each run appends to both the session list and the records file, so the expected file grows
    // by one 25-byte record per case.
    Practise(7);
    ++n;
    file += c.record;
    ASSERT_EQ(gSessionRecordCount, n);
    // The session list is 1-based: the nth run is at index n.
    EXPECT_EQ(gSessionRecords[static_cast<size_t>(n)].Format(), c.record);
    EXPECT_EQ(RecordsFile(), QByteArray::fromStdString(file));
  }
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(Drivers, ARecordThatStillComesOutTooLongEndsTheProgramAndStoresNothing) {
  gEdition = 2;
  // A class number of 100 makes the formatted record longer than the fixed record length.
  SignIn("Non-Network", "Ann Lee", 100, 5);  // no room for a three-digit class
  // Slot 0 is an empty placeholder and slot 1 an earlier record; the count must stay at 1 after
  // the refused store.
  gSessionRecords = {records::ResultRecord{}, kwtest::ParseResultRecord("O400000303119905001001001")};
  gSessionRecordCount = 1;
  int beeps = 0;
  platform::SetBeepHandler([&beeps] { ++beeps; });
  attempted = 1;
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.chkProblem[7]->click();
  // Straight to the handler: the end is thrown, and must not cross the toolkit's own frames.
  EXPECT_THROW(menu.cmdDoProblem_Click(), platform::ProgramEnded);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Incorrect Record Length.");
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  EXPECT_EQ(gSessionRecordCount, 1);
  // The records file was never created, so nothing was written before the length check ended the
  // program.
  EXPECT_EQ(RecordsFile(), QByteArray("<none>"));
}

TEST_F(Drivers, TheSessionListKeepsGrowingPast100) {
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  auto practice = [](int type, int count) {
    // Each record differs only in type and attempted count, so the position of any record in the
    // list can be checked exactly.
    return records::ResultRecord{
        .classNumber = 99, .studentNumber = 5, .date = "030311", .problemType = type, .attempted = count, .minutes = 1};
  };
  std::string file;
  // The type is 1 + i mod 30, so record 1 is type 2, record 100 is type 11 and record 101 is type
  // 12. The checks at 1, 100 and 101 show that nothing is dropped past the hundredth record.
  for (int i = 1; i <= 101; ++i) {
    StoreRecord(practice(1 + i % 30, i));
    file += practice(1 + i % 30, i).Format();
  }
  ASSERT_EQ(gSessionRecordCount, 101);
  EXPECT_EQ(gSessionRecords[1], practice(2, 1));
  EXPECT_EQ(gSessionRecords[100], practice(11, 100));
  EXPECT_EQ(gSessionRecords[101], practice(12, 101));
  EXPECT_EQ(RecordsFile(), QByteArray::fromStdString(file));
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(Drivers, ANewRecordGoesAfterTheLastWholeRecordOverAStrayTail) {
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  // Two whole 25-byte records followed by a two-byte tail that is not a record.
  const QByteArray before = "O411110101019901001001001O422220202029802002002002xy";
  ASSERT_EQ(before.size(), 52);
  WriteRecordsFile(before);
  attempted = 4;
  correct = 3;
  end = 36100;
  Practise(7);
  const QByteArray after = RecordsFile();
  // 75 bytes means the new record starts at byte 50 and replaces the tail; it is not placed after
  // the tail at byte 52.
  ASSERT_EQ(after.size(), 75);
  EXPECT_EQ(after.left(50), before.left(50));
  EXPECT_EQ(after.mid(50, 25), QByteArray("O499050303119907004003002"));  // bytes 51..75
}

TEST_F(Drivers, OnlyASignedInRunOfARecordKeepingEditionReachesTheFile) {
  const struct {
    int edition;
    const char* className;
    const char* student;
    bool appended;
  } cases[] = {
      {1, "", "", false},       {1, "Algebra 1", "Bo Ray", false},   {2, "", "", false}, {2, "Non-Network", "", false},
      {2, "", "Ann Lee", true}, {2, "Non-Network", "Ann Lee", true}, {3, "", "", false}, {3, "Algebra 1", "", false},
      {3, "", "Bo Ray", false}, {3, "Algebra 1", "Bo Ray", true}};
  for (const auto& c : cases) {
    for (bool fileExists : {false, true}) {
      SCOPED_TRACE(std::to_string(c.edition) + " '" + c.className + "' '" + c.student + "' " +
                   (fileExists ? "file" : "no file"));
      QFile::remove(RecordsPath());
      const QByteArray before = "O411110101019901001001001";
      if (fileExists) WriteRecordsFile(before);
      gEdition = c.edition;
      SignIn(c.className, c.student, 12, 7);
      // The session list goes back to just its placeholder slot for each case, so the new record
      // is always at index 1.
      gSessionRecords.assign(1, records::ResultRecord{});
      gSessionRecordCount = 0;
      attempted = 2;
      correct = 1;
      end = 36030;
      Practise(5);
      ASSERT_EQ(gSessionRecordCount, 1);
      const QByteArray record = "O412070303119905002001001";
      EXPECT_EQ(QByteArray::fromStdString(gSessionRecords[1].Format()), record);
      // A run that is not stored leaves an existing file unchanged, and a missing file still
      // missing.
      const QByteArray expected = c.appended ? (fileExists ? before : QByteArray()) + record
                                             : (fileExists ? before : QByteArray("<none>"));
      EXPECT_EQ(RecordsFile(), expected);
    }
  }
}

// A run left before one counted answer (here a type whose module is not there yet) is no
// result: neither the session list nor the records file gets one, in any edition.
TEST_F(Drivers, ARunWithNothingAttemptedLeavesNoRecord) {
  // Every type as one without its module: the run attempts nothing.
  SetDispatcher(kwtest::NoModule);
  const struct {
    int edition;
    const char* className;
    const char* student;
  } cases[] = {{1, "", ""}, {2, "Non-Network", "Ann Lee"}, {3, "Algebra 1", "Bo Ray"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    gEdition = c.edition;
    SignIn(c.className, c.student, 12, 7);
    seams.messages.clear();
    FrmPracticeMenu& menu = frmPracticeMenu();
    menu.show();
    // ClickAt clicks at the widget's place on screen, so this goes through the same event path as
    // a student's click.
    kwtest::ClickAt(menu.chkProblem[1]);
    ASSERT_TRUE(menu.chkProblem[1]->isChecked());
    kwtest::ClickAt(menu.cmdDoProblem);
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text, "Problem type 1 has no module here.");
    // Nothing attempted means no session record in every edition, and the menu stays up.
    EXPECT_EQ(gSessionRecordCount, 0);
    EXPECT_EQ(RecordsFile(), QByteArray("<none>"));
    EXPECT_TRUE(menu.isVisible());
  }
}

TEST_F(Drivers, AnAppendThatFailsTellsTheStudentAndKeepsTheRecord) {
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  // A data folder that does not exist makes the append fail.
  records::gDataPath = dir.path().toStdString() + "/no such folder/";
  attempted = 1;
  correct = 1;
  Practise(7);
  // The record is still added to the session list even though the file write failed.
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119907001001001");
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("could not be saved"), std::string::npos) << seams.messages[0].text;
  EXPECT_NE(seams.messages[0].text.find("tries again to save it"), std::string::npos);
  EXPECT_TRUE(frmPracticeMenu().isVisible());
}

TEST_F(Drivers, AResultStoredWhileAnotherCopyHoldsTheFileReachesItOnceTheFileIsFree) {
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  const QByteArray before = "O411110101019901001001001";
  WriteRecordsFile(before);
  // Another copy holds the records file until told to let go.
  int ready[2], release[2];
  // One pipe lets the child report whether it got the lock; the other keeps the child holding the
  // lock until the parent closes its write end.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const std::string path = RecordsPath().toStdString();
  // A separate process is used so the file lock belongs to another process and not to this one.
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(release[1]);
    platform::RecordFile f(records::kRecordLength);
    // Exclusive lock with a 1000 ms wait. The child writes L when it has the lock or F when it
    // does not, so the parent never starts before the file is held.
    const bool locked = f.Open(path) && f.Lock(platform::LockKind::Exclusive, 1000, [] {});
    (void)!::write(ready[1], locked ? "L" : "F", 1);
    char c;
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // F would mean the child never held the file, and the test would prove nothing.
  ASSERT_EQ(c, 'L');
  // A short wait lets the store give up on the held file quickly instead of waiting the default
  // time.
  records::gFileLockWaitMs = 300;
  attempted = 1;
  correct = 1;
  Practise(7);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("in use by another copy"), std::string::npos) << seams.messages[0].text;
  EXPECT_NE(seams.messages[0].text.find("will be saved as soon as the file is free"), std::string::npos);
  // The blocked result is kept pending and is not written, so the file still holds only the
  // earlier record.
  EXPECT_EQ(RecordsFile(), before);

  ::close(release[1]);
  ::waitpid(holder, nullptr, 0);
  // Closing the release pipe lets the child exit and drop its lock. The next store then writes the
  // pending record before its own.
  seams.messages.clear();
  attempted = 2;
  Practise(8);
  // Restores the default wait so later tests are not affected by the short one.
  records::gFileLockWaitMs = records::kFileLockWaitMs;
  ASSERT_EQ(gSessionRecordCount, 2);
  // Both records arrive in run order after the earlier contents, and the pending list is emptied.
  EXPECT_EQ(RecordsFile(),
            before + QByteArray::fromStdString(gSessionRecords[1].Format() + gSessionRecords[2].Format()));
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("now saved"), std::string::npos) << seams.messages[0].text;
  EXPECT_TRUE(records::gPendingRecords.empty());
}

// ---- File > Exit in the middle of a practice run ----------------------------------------------

TEST_F(Drivers, FileExitDuringPracticeEndsTheProcessAndStoresNoRecord) {
  // The run happens in a fresh copy of this test program, which shares this data folder.
  const char* shared = std::getenv("KW_SHARED_DATA_PATH");
  // The threadsafe death-test style runs this test again in a new process. The variable passes the
  // parent's data folder to that process, so both read and write the same records file.
  if (shared) records::gDataPath = shared;
  ::setenv("KW_SHARED_DATA_PATH", records::gDataPath.c_str(), 1);
  gEdition = 2;
  SignIn("Non-Network", "Ann Lee", 99, 5);
  const QByteArray before = "O411110101019901001001001";
  WriteRecordsFile(QString::fromStdString(records::gDataPath) + "records.dat", before);
  // Threadsafe style starts a new process for the death test instead of forking one that already
  // has threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The real end of the program, and a real module waiting for an answer.
        platform::SetEndProgramHandler(nullptr);
        SetDispatcher([](int) {
          // A real module, so the run really waits for an answer, which is when File > Exit is
          // chosen.
          kwtest::IndexTestModule m;
          m.Run();
        });
        random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
        kwtest::ScriptedStudent student(20);
        student.When([] { return display::FrmVNKLoaded() && gAnswerClickMode != 0; },
                     [] { display::frmVNK().mnuFileExit->trigger(); });
        Practise(2);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("KW_SHARED_DATA_PATH");
  // The child exited with status 0, and the file must still hold only the record written before
  // the run.
  QFile f(QString::fromStdString(records::gDataPath) + "records.dat");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// ---- The problem form's close box in the middle of a run ----------------------------------------

// A practice run or a one-problem test of a real module, through the real windows, signed in so
// that its record reaches the records file; the student clicks the problem form's close box while
// the module waits for an answer, and answers the question put then.
class CloseBox : public Drivers, public ::testing::WithParamInterface<bool /* in a test */> {
 protected:
  // Signed in to edition 2, so a completed run's record reaches the records file and the test can
  // see whether one was stored.
  void SetUp() override {
    Drivers::SetUp();
    gEdition = 2;
    SignIn("Non-Network", "Ann Lee", 99, 5);
    // In a test, type 2 drawn; then the module's draws for one problem.
    if (GetParam()) random.Push(kwtest::TestTypeDraws({2}));
    random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
    SetDispatcher([](int) {
      kwtest::IndexTestModule m;
      m.Run();
    });
  }
  // The student's first steps: in a test, one problem; then the close box while the module waits.
  static void UpToTheCloseBox(kwtest::ScriptedStudent& student) {
    // GetParam is static in the parameter interface, which lets this static helper branch on the
    // run kind.
    if (GetParam())
      student.When([] { return kwtest::ModalIs("frmTestMnu2"); },
                   [] {
                     auto* d = static_cast<FrmTestMnu2*>(QApplication::activeModalWidget());
                     d->txtNumProbs[1]->setText("1");
                     kwtest::ClickAt(d->cmdStart);
                   });
    // Closing through the window handle sends a close request from the window system, unlike a
    // direct QWidget::close.
    student.When(kwtest::AnswerAwaited, [] { display::frmVNK().windowHandle()->close(); });
  }
  // Starts the run: practice returns when it is over, a test runs from the runner's timer.
  void StartRun() {
    if (!GetParam()) {
      Practise(2);
      return;
    }
    // Made with new: the runner is destroyed once its run is over, as the QPointer wait in the
    // length-dialog test shows.
    auto* runner = new FrmTestMenu();
    runner->show();
    // The runner's timer starts the test, so this returns at once and the run goes on inside the
    // event loop that WaitFor turns.
    runner->Timer1->start();
  }
};

TEST_P(CloseBox, AsksFirstAndOnNoTheRunGoesOnToItsRecord) {
  // The scripted reply to the end-program question is No, so the run goes on.
  seams.answer = platform::vbNo;
  kwtest::ScriptedStudent student;
  UpToTheCloseBox(student);
  bool formStayed = false;
  // Fires when the question appears and notes whether the problem form is still showing at that
  // moment.
  student.When([this] { return !seams.messages.empty(); },
               [&] { formStayed = display::FrmVNKLoaded() && display::frmVNK().isVisible(); });
  student.AnswerBox(1);
  // After the answer, a test run leaves through the results screen and a practice run through
  // choice 4, so the run ends normally and its record is made.
  if (GetParam())
    kwtest::LeaveTestResults(student);
  else
    student.Choose(4);
  StartRun();
  ASSERT_TRUE(WaitFor([&] { return student.Finished(); }, 20000));
  ASSERT_GE(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "End the program? This run's result will not be stored.");
  // The question's second button, No, is the default.
  EXPECT_EQ(seams.messages[0].style, platform::vbYesNo | platform::vbDefaultButton2);
  EXPECT_TRUE(formStayed);
  ASSERT_EQ(gSessionRecordCount, 1);
  const std::string record = gSessionRecords[1].Format();
  // The four characters from offset 12 differ between a type-2 practice run and a test, so this
  // tells which kind of run was recorded.
  EXPECT_EQ(record.substr(12, 4), GetParam() ? "9800" : "9902");
  EXPECT_EQ(record.substr(16, 3), "001") << "one problem attempted";
  // The records file started empty here, so it must hold exactly this record.
  EXPECT_EQ(RecordsFile(), QByteArray::fromStdString(record));
}

// On yes the program ends at once, as File > Exit ends it, and the run stores nothing.
TEST_P(CloseBox, OnYesEndsTheProgramAndStoresNoRecord) {
  // The run happens in a fresh copy of this test program, which shares this data folder.
  const char* shared = std::getenv("KW_SHARED_DATA_PATH");
  // As in the File > Exit test, the new process takes the parent's data folder from the
  // environment.
  if (shared) records::gDataPath = shared;
  ::setenv("KW_SHARED_DATA_PATH", records::gDataPath.c_str(), 1);
  const QByteArray before = "O411110101019901001001001";
  WriteRecordsFile(QString::fromStdString(records::gDataPath) + "records.dat", before);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::SetEndProgramHandler(nullptr);
        platform::SetMsgBoxHandler([](const platform::MessageBoxRequest& r) {
          std::fprintf(stderr, "asked: %s\n", r.text.c_str());
          return static_cast<int>(platform::vbYes);
        });
        kwtest::ScriptedStudent student(20);
        UpToTheCloseBox(student);
        StartRun();
        (void)WaitFor([] { return false; }, 20000);
      },
      ::testing::ExitedWithCode(0), "asked: End the program\\? This run's result will not be stored.");
  ::unsetenv("KW_SHARED_DATA_PATH");
  // Status 0 alone does not prove nothing was stored, so the file is checked for only its earlier
  // record.
  QFile f(QString::fromStdString(records::gDataPath) + "records.dat");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// Each CloseBox test runs once as a practice run and once as a test, named Practice and Test.
INSTANTIATE_TEST_SUITE_P(Runs, CloseBox, ::testing::Values(false, true),
                         [](const auto& run) { return run.param ? "Test" : "Practice"; });

}  // namespace

}  // namespace drivers_test
