// A practice session of every type and a whole test of every type, from the main menu to the
// results, made once with clicks and once with keys alone: both write the same records.
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "problems/Dispatch.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <vector>

namespace keyboard_flow_test {

namespace {

enum class Input { Clicks, Keys };

// What a run leaves behind and what it met on the way.
struct Outcome {
  QByteArray recordsFile;
  std::vector<std::string> sessionRecords;
  std::vector<std::string> verdicts;  // each verdict dialog's verdict, "" when hidden
  std::vector<std::string> testAnswers;
  std::vector<std::string> testKeys;
  int answers = 0;
  int pages = 0;
  bool operator==(const Outcome&) const = default;
};

// A student who goes through the practice menu type by type (per type: boxes in turn, each tried
// again, until one answer was right and one wrong, then the explanation to its end and back to
// the menu), then takes a test of every type and leaves the results; with clicks at window
// points, or with keys alone to the focused window, using every way the keyboard offers.
class TourStudent : public QObject {
 public:
  TourStudent(Input input, std::vector<int> types, int testLength)
      : input_(input), types_(std::move(types)), testLength_(testLength) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(2);
  }
  bool Done() const { return done_; }
  Outcome seen;

 private:
  // Where the run stands, as the screens show it: what the student acts on next.
  enum class At { Nothing, Verdict, TestLength, Results, Answer, Proceed, PracticeMenu, MainMenu };

  static At Where() {
    if (shell::FrmCorrect* d = shell::FrmCorrect::Current(); d && d->isVisible()) return At::Verdict;
    if (kwtest::ModalIs("frmTestMnu2")) return At::TestLength;
    if (kwtest::ModalIs("frmTestResults")) return At::Results;
    if (QApplication::activeModalWidget()) return At::Nothing;
    if (kwtest::AnswerAwaited()) return At::Answer;
    if (display::FrmVNKLoaded()) {
      // "Click to Proceed" awaits its press (gone once pressed, though still shown until the page turns).
      return display::frmVNK().cmdProceed->isVisible() && shell::gResponse == "0" ? At::Proceed : At::Nothing;
    }
    if (shell::frmPracticeMenu().isVisible()) return At::PracticeMenu;
    if (shell::MainMenuLoaded() && shell::frmMainMenu().isVisible() && !TestRunnerUp()) return At::MainMenu;
    return At::Nothing;
  }

  // One action at a time, taken in its turn and only if the screen still asks for it then: an action
  // that passes through the event loop between its keys never lets another start on what it left
  // half done.
  void Tick() {
    if (done_ || kwtest::Settling() || !turns_.Free()) return;
    const At at = Where();
    if (at == At::Nothing) return;
    turns_.Take([this, at] { return !done_ && !kwtest::Settling() && Where() == at; }, [this, at] { Act(at); });
  }

  static bool TestRunnerUp() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmTestMenu" && w->isVisible()) return true;
    return false;
  }

  void Act(At at) {
    switch (at) {
      case At::Verdict: return OnVerdict(shell::FrmCorrect::Current());
      case At::TestLength: return EnterTestLength();
      case At::Results: return LeaveResults();
      case At::Answer: return Answer();
      case At::Proceed: return Proceed();
      case At::PracticeMenu: return AtPracticeMenu();
      case At::MainMenu: return AtMainMenu();
      case At::Nothing: return;
    }
  }

  void Press(QPushButton* b) {
    if (input_ == Input::Clicks) {
      kwtest::ClickAt(b);
      return;
    }
    ASSERT_TRUE(kwtest::TabTo(b)) << b->objectName().toStdString();
    kwtest::PressKey(++presses_ % 2 ? Qt::Key_Return : Qt::Key_Space);
  }

  void AtMainMenu() {
    shell::FrmMainMenu& m = shell::frmMainMenu();
    if (next_ < types_.size()) return Press(m.cmdPractice);
    if (!tested_) return Press(m.cmdTest);
    done_ = true;
  }

  void AtPracticeMenu() {
    shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
    if (next_ >= types_.size()) return Press(p.cmdMainMenu);
    QCheckBox* box = p.chkProblem[static_cast<size_t>(types_[next_++])];
    if (input_ == Input::Clicks) {
      kwtest::ClickAt(box);
    } else {
      ASSERT_TRUE(kwtest::ArrowTo(box));
      kwtest::PressKey(Qt::Key_Space);
    }
    box_ = 0;
    right_ = wrong_ = false;
    Press(p.cmdDoProblem);
  }

  static int NextShownBox(int after) {
    for (int i = after % 5 + 1;; i = i % 5 + 1)
      if (display::frmVNK().picAnswer[static_cast<size_t>(i)]->Shown()) return i;
  }

  void Answer() {
    display::FrmVNK& f = display::frmVNK();
    int box = 0;
    if (shell::TestRunning()) {
      box = seen.answers % 4 + 1;
    } else {
      box = box_ = NextShownBox(box_);
    }
    ++seen.answers;
    if (input_ == Input::Clicks) {
      kwtest::ClickAt(f.picAnswer[static_cast<size_t>(box)]);
      return;
    }
    switch (seen.answers % 4) {
      case 0: kwtest::PressKey(static_cast<Qt::Key>(Qt::Key_A + box - 1)); break;
      case 1: kwtest::PressKey(static_cast<Qt::Key>(Qt::Key_1 + box - 1)); break;
      case 2:
        // The arrow toward the box from the marked one, as the boxes stand (Down to start).
        for (int n = 0; n < 10 && !(f.FocusedAnswerBox() == box &&
                                    platform::ShowsKeyboardFocus(*f.picAnswer[static_cast<size_t>(box)]));
             ++n) {
          const int at = f.FocusedAnswerBox();
          Qt::Key key = Qt::Key_Down;
          if (at >= 1 && platform::ShowsKeyboardFocus(*f.picAnswer[static_cast<size_t>(at)])) {
            const QPoint d = f.picAnswer[static_cast<size_t>(box)]->geometry().center() -
                             f.picAnswer[static_cast<size_t>(at)]->geometry().center();
            key = std::abs(d.y()) >= std::abs(d.x()) ? (d.y() > 0 ? Qt::Key_Down : Qt::Key_Up)
                                                     : (d.x() > 0 ? Qt::Key_Right : Qt::Key_Left);
          }
          kwtest::PressKey(key);
        }
        kwtest::PressKey(Qt::Key_Return);
        break;
      default: ASSERT_TRUE(kwtest::TabTo(f.picAnswer[static_cast<size_t>(box)])); kwtest::PressKey(Qt::Key_Space);
    }
  }

  void OnVerdict(shell::FrmCorrect* d) {
    const bool shown = !d->lblInfo2->isHidden();
    const std::string verdict = shown ? d->lblInfo2->text().toStdString() : std::string();
    seen.verdicts.push_back(verdict);
    int option = 4;  // back to the practice menu, after the explanation
    if (shown) {
      (verdict == "Correct" ? right_ : wrong_) = true;
      option = right_ && wrong_ ? 3 : 1;  // the explanation, or the same problem again
    }
    Press(d->cmdOption[static_cast<size_t>(option - 1)]);
  }

  void Proceed() {
    ++seen.pages;
    QPushButton* b = display::frmVNK().cmdProceed;
    // With keys: Enter anywhere on the form, or the button itself.
    if (input_ == Input::Clicks) {
      kwtest::ClickAt(b);
    } else if (seen.pages % 2) {
      kwtest::PressKey(Qt::Key_Return);
    } else {
      ASSERT_TRUE(kwtest::TabTo(b));
      kwtest::PressKey(Qt::Key_Space);
    }
  }

  void EnterTestLength() {
    auto* d = static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget());
    if (input_ == Input::Clicks) {
      kwtest::ClickAt(d->txtNumProbs[1]);
    } else {
      ASSERT_TRUE(kwtest::TabTo(d->txtNumProbs[1]));
    }
    kwtest::TypeKeys(QString::number(testLength_));
    tested_ = true;
    Press(d->cmdStart);
  }

  void LeaveResults() {
    auto* r = static_cast<shell::FrmTestResults*>(QApplication::activeModalWidget());
    Press(r->cmdProceed->isVisible() ? r->cmdProceed : r->cmdMainMenu);
  }

  Input input_;
  std::vector<int> types_;
  int testLength_;
  size_t next_ = 0;
  bool tested_ = false;
  bool done_ = false;
  int presses_ = 0;
  int box_ = 0;
  bool right_ = false, wrong_ = false;
  kwtest::Turns turns_;
  QTimer timer_;
};

class KeyboardRun : public ::testing::Test {
 protected:
  void TearDown() override { kwtest::FreshRun(); }

  // One whole run in a fresh program state and data folder, the single-user edition with a
  // student signed in, a fixed clock, the generator seeded alike.
  Outcome Run(Input input, const std::vector<int>& types, int testLength) {
    kwtest::FreshRun();
    kwtest::Seams seams;
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    kwtest::UseSingleUserRun(dir, [] { return 36000.0; });
    platform::DefaultRandom rng(2028);
    platform::SetRandomSource(&rng);

    // The main menu as its load places it (its sign-in is not this test's business).
    shell::FrmMainMenu& menu = shell::frmMainMenu();
    menu.SetFormBounds(0, 0, 13005, 10395);
    platform::CenterForm(menu);
    menu.show();
    TourStudent student(input, types, testLength);
    QElapsedTimer t;
    t.start();
    while (!student.Done() && t.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(student.Done()) << (input == Input::Keys ? "keys" : "clicks") << ": the run hung";

    Outcome out = student.seen;
    QFile f(dir.path() + "/records.dat");
    if (f.open(QIODevice::ReadOnly)) out.recordsFile = f.readAll();
    for (int i = 1; i <= shell::gSessionRecordCount; ++i)
      out.sessionRecords.push_back(shell::gSessionRecords[static_cast<size_t>(i)].Format());
    for (size_t i = 1; i <= static_cast<size_t>(testLength); ++i) {
      out.testAnswers.push_back(shell::gTestAnswers[i]);
      out.testKeys.push_back(shell::gTestCorrectAnswers[i]);
    }
    kwtest::FreshRun();
    platform::SetRandomSource(nullptr);
    return out;
  }
};

TEST_F(KeyboardRun, PracticeOfEveryTypeAndAWholeTestWriteTheSameRecordsAsWithClicks) {
  std::vector<int> types;
  for (int t = 1; t <= records::kProblemTypeCount; ++t) types.push_back(t);
  const Outcome clicks = Run(Input::Clicks, types, records::kProblemTypeCount);
  // Keys come faster than a student's here: only a key's own repeats are held back.
  kwtest::DoubleClickInterval interval(0);
  const Outcome keys = Run(Input::Keys, types, records::kProblemTypeCount);

  // The runs did what they were meant to: every type practised and one test record at the end.
  ASSERT_EQ(clicks.sessionRecords.size(), types.size() + 1);
  EXPECT_EQ(clicks.sessionRecords.back().substr(12, 4), "9800");
  EXPECT_EQ(clicks.recordsFile.size(), static_cast<qsizetype>(25 * (types.size() + 1)));
  EXPECT_GE(clicks.verdicts.size(), types.size() * 3);
  EXPECT_GE(clicks.pages, static_cast<int>(types.size()));

  EXPECT_EQ(keys.recordsFile, clicks.recordsFile);
  EXPECT_EQ(keys.sessionRecords, clicks.sessionRecords);
  EXPECT_EQ(keys.verdicts, clicks.verdicts);
  EXPECT_EQ(keys.testAnswers, clicks.testAnswers);
  EXPECT_EQ(keys.testKeys, clicks.testKeys);
  EXPECT_EQ(keys.answers, clicks.answers);
  EXPECT_EQ(keys.pages, clicks.pages);
}

}  // namespace

}  // namespace keyboard_flow_test
