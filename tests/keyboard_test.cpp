// Every step by keyboard: keys on the problem form, Enter on the focused button, the focus mark
// that only the keyboard brings up, and the guard against a held or hurried key.
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "platform/Desktop.h"
#include "records/ProblemTypes.h"
#include "records/SignIn.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"
#include "support/DataFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace display;

namespace {

// The rows of a grab whose whole inner span (margin px in from both sides) is the focus mark's colour.
int MarkRows(const QImage& img, int margin) {
  int rows = 0;
  for (int y = 0; y < img.height(); ++y)
    if (kwtest::AllPixels(img, margin, y, img.width() - 1 - margin, y, platform::kFocusMark)) ++rows;
  return rows;
}

QImage Grab(QWidget* w) { return w->grab().toImage(); }

// ---- The answer boxes ---------------------------------------------------------------------------

class AnswerBoxKeys : public kwtest::ProblemFormTest {
 protected:
  // Boxes 1..shown up, as a problem shows them, the form in front; chosen notes what a key chose.
  void ShowBoxes(int shown) {
    gChoiceCount = shown;
    picAnswerSetParameters(2, 14.5, 1, 21, 0, 19, 80, 8);
    ShowAnswerBoxes();
    for (int i = shown + 1; i <= 5; ++i) form().picAnswer[static_cast<size_t>(i)]->setVisible(false);
    form().onAnswerClick = [this](int i) { chosen.push_back(i); };
    form().show();
    form().activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([this] { return QApplication::activeWindow() == &form(); }));
  }
  platform::Surface& box(int i) { return *form().picAnswer[static_cast<size_t>(i)]; }
  std::vector<int> chosen;
};

TEST_F(AnswerBoxKeys, LettersAndNumbersChooseTheirShownBoxOnly) {
  ShowBoxes(4);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, {1}},
      {Qt::Key_C, Qt::ShiftModifier, {3}},
      {Qt::Key_4, Qt::NoModifier, {4}},
      {Qt::Key_2, Qt::KeypadModifier, {2}},
      // Box E is not shown: a key for it does what a click there would, nothing.
      {Qt::Key_E, Qt::NoModifier, {}},
      {Qt::Key_5, Qt::NoModifier, {}},
      {Qt::Key_F, Qt::NoModifier, {}},
      {Qt::Key_B, Qt::ControlModifier, {}},
      {Qt::Key_B, Qt::AltModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
    chosen.clear();
    kwtest::PressKey(c.key, c.mods);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(AnswerBoxKeys, TabAndArrowsMoveAMarkThatEnterAndSpaceChoose) {
  ShowBoxes(5);
  // The window may come up with a box focused unseen: Enter chooses nothing, and the first Tab
  // starts at the first box.
  box(4).setFocus(Qt::ActiveWindowFocusReason);
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_TRUE(chosen.empty());
  kwtest::PressKey(Qt::Key_Tab);
  EXPECT_EQ(form().FocusedAnswerBox(), 1);
  kwtest::PressKey(Qt::Key_Right);
  kwtest::PressKey(Qt::Key_Down);
  EXPECT_EQ(form().FocusedAnswerBox(), 3);
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{3});
  kwtest::PressKey(Qt::Key_Tab);
  kwtest::PressKey(Qt::Key_Space);
  EXPECT_EQ(chosen, (std::vector<int>{3, 4}));
  // The arrows go round the shown boxes only.
  box(5).setVisible(false);
  kwtest::PressKey(Qt::Key_Right);
  EXPECT_EQ(form().FocusedAnswerBox(), 1);
  kwtest::PressKey(Qt::Key_Left);
  EXPECT_EQ(form().FocusedAnswerBox(), 4);
  kwtest::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form().FocusedAnswerBox(), 3);
  // Unseen again (the window came up anew): the first Left starts at the last shown box.
  form().setAttribute(Qt::WA_KeyboardFocusChange, false);
  box(2).setFocus(Qt::ActiveWindowFocusReason);
  kwtest::PressKey(Qt::Key_Left);
  EXPECT_EQ(form().FocusedAnswerBox(), 4);
  EXPECT_TRUE(platform::ShowsKeyboardFocus(box(4)));
}

TEST_F(AnswerBoxKeys, OnlyTheKeyboardBringsUpTheFocusMark) {
  ShowBoxes(5);
  std::array<QImage, 6> before;
  for (int i = 1; i <= 5; ++i) before[static_cast<size_t>(i)] = Grab(&box(i));
  const int inner = platform::Surface::kBorderPx;
  EXPECT_EQ(MarkRows(before[2], inner + 2), 0);
  // A click chooses the box and leaves it as it was drawn.
  kwtest::ClickAt(&box(2));
  EXPECT_EQ(chosen, std::vector<int>{2});
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Grab(&box(i)), before[static_cast<size_t>(i)]) << "box " << i;

  kwtest::PressKey(Qt::Key_Tab);
  ASSERT_EQ(form().FocusedAnswerBox(), 1);
  const QImage marked = Grab(&box(1));
  marked.save(QString::fromStdString(kwtest::ArtefactPath("answer-box-focus-mark.png")));
  // A bold frame just inside the border: its top and bottom rows run the whole width.
  EXPECT_EQ(MarkRows(marked, inner), 2 * platform::kFocusMarkPx);
  for (int x : {inner, marked.width() - 1 - inner})
    EXPECT_TRUE(kwtest::AllPixels(marked, x, inner, x, marked.height() - 1 - inner, platform::kFocusMark));
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(Grab(&box(i)), before[static_cast<size_t>(i)]) << "box " << i;
  // The mark goes with the focus.
  kwtest::PressKey(Qt::Key_Right);
  EXPECT_EQ(Grab(&box(1)), before[1]);
  EXPECT_EQ(MarkRows(Grab(&box(2)), inner), 2 * platform::kFocusMarkPx);
}

// ---- Enter and the mark on buttons ---------------------------------------------------------------

class ButtonKeys : public ::testing::Test {
 protected:
  void TearDown() override { kwtest::FreshRun(); }
  kwtest::Seams seams;
  // Keys come one after another here, faster than a student's; only the guard's own test waits.
  kwtest::KeyboardInputInterval interval{0};
};

TEST_F(ButtonKeys, EnterPressesTheFocusedButtonOfTheTestLengthDialog) {
  struct Case {
    const char* name;
    QPushButton* shell::FrmTestMnu2::*button;
    int length;
    int toMenu;
  };
  const Case cases[] = {{"Start Test", &shell::FrmTestMnu2::cmdStart, 7, 0},
                        {"Return to Main Menu", &shell::FrmTestMnu2::cmdMenu, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::FrmTestMnu2 dlg;
    dlg.show();
    ASSERT_TRUE(kwtest::WaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));
    ASSERT_TRUE(kwtest::TabTo(dlg.txtNumProbs[1]));
    kwtest::TypeKeys("7");
    // Enter in the box presses nothing: the dialog has no default button.
    kwtest::PressKey(Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(kwtest::TabTo(dlg.*c.button));
    kwtest::PressKey(Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(shell::gRequestedTestLength, c.length);
    EXPECT_EQ(shell::gReturnToMainMenu, c.toMenu);
  }
}

TEST_F(ButtonKeys, EnterPressesTheFocusedButtonOfAWindowAndAHeldEnterPressesOnce) {
  shell::FrmMainMenu& menu = shell::frmMainMenu();
  menu.show();
  ASSERT_TRUE(kwtest::WaitFor([&menu] { return QApplication::activeWindow() == &menu; }));
  ASSERT_TRUE(kwtest::TabTo(menu.cmdPractice));
  int pressed = 0;
  QObject::connect(menu.cmdPractice, &QPushButton::pressed, [&pressed] { ++pressed; });
  // The repeats reach the practice menu, whose focused "Do Problem" they must not press either.
  kwtest::HoldKey(Qt::Key_Return, 3);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(seams.messages.empty());
  EXPECT_TRUE(shell::frmPracticeMenu().isVisible());
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(ButtonKeys, TheFocusedButtonShowsABoldMarkOnlyOnceTheKeyboardMovedTheFocus) {
  shell::FrmTestMnu2 dlg;
  dlg.show();
  ASSERT_TRUE(kwtest::WaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));
  const QImage plain = Grab(dlg.cmdMenu);
  // Focused by a click: no mark.
  dlg.cmdMenu->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(Grab(dlg.cmdMenu), plain);
  kwtest::PressKey(Qt::Key_Tab);
  ASSERT_TRUE(kwtest::TabTo(dlg.cmdMenu));
  const QImage marked = Grab(dlg.cmdMenu);
  marked.save(QString::fromStdString(kwtest::ArtefactPath("button-focus-mark.png")));
  EXPECT_GE(MarkRows(marked, 8), 2 * platform::kFocusMarkPx);
  EXPECT_EQ(MarkRows(plain, 8), 0);
  EXPECT_TRUE(platform::ShowsKeyboardFocus(*dlg.cmdMenu));

  // The verdict's options carry their captions on a label of their own: the mark shows round it.
  shell::FrmCorrect verdict;
  verdict.show();
  ASSERT_TRUE(kwtest::WaitFor([&verdict] { return QApplication::activeWindow() == &verdict; }));
  ASSERT_TRUE(kwtest::TabTo(verdict.cmdOption[3]));
  verdict.grab().save(QString::fromStdString(kwtest::ArtefactPath("verdict-focus-mark.png")));
  EXPECT_GE(MarkRows(Grab(verdict.cmdOption[3]), 8), 2 * platform::kFocusMarkPx);
  EXPECT_EQ(MarkRows(Grab(verdict.cmdOption[2]), 8), 0);
}

TEST_F(ButtonKeys, ACheckBoxFocusedByTheKeyboardShowsTheBoldMark) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  ASSERT_TRUE(kwtest::WaitFor([&menu] { return QApplication::activeWindow() == &menu; }));
  QCheckBox* box = menu.chkProblem[7];
  const QImage plain = Grab(box);
  ASSERT_TRUE(kwtest::TabTo(box));
  const QImage marked = Grab(box);
  marked.save(QString::fromStdString(kwtest::ArtefactPath("check-box-focus-mark.png")));
  // A frame of the mark's colour, bold, where there was none.
  int added = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x)
      added += kwtest::ColorAt(marked, x, y) == platform::kFocusMark &&
               kwtest::ColorAt(plain, x, y) != platform::kFocusMark;
  EXPECT_GT(added, 2 * platform::kFocusMarkPx * 60);
  // Space checks it, as a click does.
  kwtest::PressKey(Qt::Key_Space);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(menu.SelectedProblemType, 7);
}

// ---- Tab order ----------------------------------------------------------------------------------

class TabOrder : public ButtonKeys {
 protected:
  // Shows window in front and walks it with Tab from its last control: the names met in turn.
  static std::vector<std::string> TabWalk(QWidget& window, const std::vector<QWidget*>& controls) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    controls.back()->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> met;
    for (size_t i = 0; i < controls.size(); ++i) {
      kwtest::PressKey(Qt::Key_Tab);
      QWidget* f = QApplication::focusWidget();
      met.push_back(f ? f->objectName().toStdString() : "-");
    }
    return met;
  }
  static std::vector<std::string> Names(const std::vector<QWidget*>& controls) {
    std::vector<std::string> names;
    for (QWidget* w : controls) names.push_back(w->objectName().toStdString());
    return names;
  }
};

TEST_F(TabOrder, FollowsTheOrderOnTheScreenInEveryWindow) {
  kwtest::DataFolder folder;
  folder.Write("students.dat", "Ann Lee              5 99");
  struct Case {
    const char* window;
    std::function<std::unique_ptr<QWidget>(std::vector<QWidget*>&)> make;
  };
  const Case cases[] = {
      {"main menu",
       [](std::vector<QWidget*>& order) {
         shell::FrmMainMenu& m = shell::frmMainMenu();
         m.cmdPractice->setObjectName("cmdPractice");
         m.cmdTest->setObjectName("cmdTest");
         m.cmdExit->setObjectName("cmdExit");
         order = {m.cmdPractice, m.cmdTest, m.cmdExit};
         return std::unique_ptr<QWidget>();
       }},
      {"test length",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmTestMnu2>();
         d->cmdStart->setObjectName("cmdStart");
         d->cmdMenu->setObjectName("cmdMenu");
         order = {d->txtNumProbs[1], d->cmdStart, d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"verdict",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmCorrect>();
         order.assign(d->cmdOption.begin(), d->cmdOption.end());
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"test results",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmTestResults>();
         order = {d->List1, d->cmdProceed};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"single-user sign-in",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmLogin>(records::SignInHooks{});
         order = {d->lstStudents, d->cmdLogin, d->cmdSkip};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"network sign-in",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmNetworkLogin>(records::SignInHooks{});
         order = {d->lstClasses, d->lstStudents, d->cmdLogin, d->cmdSkip};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"roster editor",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmStudents>();
         d->Form_Load();
         order = {d->lstStudents, d->cmdStudent[1], d->cmdStudent[2], d->cmdStudent[3], d->cmdStudent[4], d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"records management",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmRecords>();
         order = {d->lstStudents,    d->cmdAll[1],      d->cmdAll[2],      d->cmdAll[3],
                  d->cmdSelected[1], d->cmdSelected[2], d->cmdSelected[3], d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::vector<QWidget*> order;
    std::unique_ptr<QWidget> owned = c.make(order);
    QWidget& window = *order.front()->window();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    // A student picked by keys from a list enables the buttons that need one.
    if (auto* list = qobject_cast<QListWidget*>(order.front()); list && list->count() > 0) {
      ASSERT_TRUE(kwtest::TabTo(list));
      kwtest::PressKey(Qt::Key_Down);
      EXPECT_EQ(list->currentRow(), 0);
    }
    EXPECT_EQ(TabWalk(window, order), Names(order));
    window.hide();
  }
}

// ---- The guard against a held or hurried key -------------------------------------------------

class KeyGuard : public kwtest::AppRunTest {};

// What test problem n records for box: its letter, or its number in a type answered by number.
std::string AnswerOfBox(size_t n, int box) {
  const bool byLetter = records::TypeRow(shell::gTestProblemTypes[n]).answerBy == records::AnswerBy::Letter;
  return byLetter ? std::string(1, static_cast<char>('A' + box - 1)) : std::to_string(box);
}

// A key that answers a test problem moves on to the next one: the key's own repeats while it is
// held, and another key pressed at once, must not answer the problem that came up unseen.
TEST_F(KeyGuard, AHeldOrHurriedKeyAnswersOneTestProblemOnly) {
  platform::DefaultRandom rng(2811);
  platform::SetRandomSource(&rng);
  // Long enough for the next problem to come up on a busy machine.
  kwtest::KeyboardInputInterval interval(60000);
  kwtest::ScriptedStudent student(120);
  StartTest(student, 3);
  auto awaiting = [](int number) {
    return [number] {
      return kwtest::AnswerAwaited() && shell::gTestProblemNumber == number && !QApplication::activeModalWidget();
    };
  };
  bool secondStillAwaited = false;
  bool markMoved = false;
  student
      .When(awaiting(1),
            [] {
              // B goes down and stays down.
              if (QWindow* w = kwtest::KeyWindow()) qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_B, {}, "b");
            })
      .When(awaiting(2),
            [&secondStillAwaited, &markMoved] {
              for (int i = 0; i < 3; ++i) {
                QWindow* w = kwtest::KeyWindow();
                qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_B, {}, "b", true);
                qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_B, {}, "b", true);
              }
              qt_handleKeyEvent(kwtest::KeyWindow(), QEvent::KeyRelease, Qt::Key_B, {}, "b");
              // A key that only moves the mark passes; another key at once does not.
              kwtest::PressKey(Qt::Key_Right);
              markMoved = display::frmVNK().FocusedAnswerBox() == 1;
              kwtest::PressKey(Qt::Key_C);
              QApplication::processEvents();
              secondStillAwaited = kwtest::AnswerAwaited() && shell::gTestProblemNumber == 2;
              // Past the interval a key answers as before.
              QGuiApplication::styleHints()->setKeyboardInputInterval(0);
              kwtest::PressKey(Qt::Key_D);
            })
      .When(awaiting(3), [] { kwtest::PressKey(Qt::Key_A); });
  LeaveTestResults(student);
  RunUntilDone(student, 60000);
  EXPECT_TRUE(secondStillAwaited);
  EXPECT_TRUE(markMoved);
  EXPECT_EQ(shell::gTestAnswers[1], AnswerOfBox(1, 2));
  EXPECT_EQ(shell::gTestAnswers[2], AnswerOfBox(2, 4));
  EXPECT_EQ(shell::gTestAnswers[3], AnswerOfBox(3, 1));
}

}  // namespace
