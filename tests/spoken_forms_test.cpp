// What a screen reader meets on the forms around the problems: each list named by what it holds,
// its marked row spoken when the keyboard enters it (a list of one row too), the test results read
// with their column heads, the analysis read line by line from its first line, the practice menu
// read as a dialog with its heading and instruction, buttons by their captions without padding, the
// test-length box by its label. Read through the accessibility interface after real key presses.
#include "platform/AccessibleNews.h"
#include "platform/FormKit.h"
#include "records/SessionResults.h"
#include "records/SignIn.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"
#include "support/DataFolder.h"
#include "support/Keys.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spoken_forms_test {

namespace {

// The row a screen reader finds focused in a list, as it reads the list: by its name; "" if none.
std::string FocusedRow(QListView* list) {
  QAccessibleInterface* l = QAccessible::queryAccessibleInterface(list);
  for (int i = 0; i < l->childCount(); ++i)
    if (QAccessibleInterface* row = l->child(i); row && row->state().focused)
      return row->text(QAccessible::Name).toStdString();
  return "";
}

std::string NameOf(QObject* o) {
  return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name).toStdString();
}

std::string RowName(QListView* list, int row) {
  return QAccessible::queryAccessibleInterface(list)->child(row)->text(QAccessible::Name).toStdString();
}

// Shows a form as the program shows it and makes it the window that takes the keys.
bool Activated(QWidget& form) {
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  return QTest::qWaitForWindowActive(&form, 5000);
}

class SpokenForms : public ::testing::Test {
 protected:
  kwtest::Seams seams;
  kwtest::DataFolder data;
};

// ---- Lists --------------------------------------------------------------------------------------

struct ListCase {
  const char* form;
  std::function<std::unique_ptr<QWidget>()> make;
  std::function<QListView*(QWidget&)> list;
  const char* name;
};

std::vector<ListCase> EveryList() {
  static const records::ProblemTypeNames names{};
  static const std::vector<records::ResultRecord> noRecords(1);
  return {
      {"sign-in", [] { return std::make_unique<records::FrmLogin>(records::SignInHooks{}); },
       [](QWidget& w) { return dynamic_cast<records::FrmLogin&>(w).lstStudents; }, "Students"},
      {"class sign-in, classes", [] { return std::make_unique<records::FrmNetworkLogin>(records::SignInHooks{}); },
       [](QWidget& w) { return dynamic_cast<records::FrmNetworkLogin&>(w).lstClasses; }, "Classes"},
      {"class sign-in, students", [] { return std::make_unique<records::FrmNetworkLogin>(records::SignInHooks{}); },
       [](QWidget& w) { return dynamic_cast<records::FrmNetworkLogin&>(w).lstStudents; }, "Students"},
      {"roster", [] { return std::make_unique<records::FrmStudents>(); },
       [](QWidget& w) { return dynamic_cast<records::FrmStudents&>(w).lstStudents; }, "Student list"},
      {"records manager", [] { return std::make_unique<records::FrmRecords>(); },
       [](QWidget& w) { return dynamic_cast<records::FrmRecords&>(w).lstStudents; }, "Student list"},
      {"records", [] { return std::make_unique<records::FrmDisplay>(); },
       [](QWidget& w) { return dynamic_cast<records::FrmDisplay&>(w).lstRecords; }, "Records"},
      {"session results", [] { return std::make_unique<records::FrmSessionResults>(noRecords, 0, names); },
       [](QWidget& w) { return dynamic_cast<records::FrmSessionResults&>(w).lstSessionResults; }, "Session results"},
      {"test results", [] { return std::make_unique<shell::FrmTestResults>(); },
       [](QWidget& w) { return dynamic_cast<shell::FrmTestResults&>(w).List1; }, "Test results"},
  };
}

// Tab into each list: the list is named by what it holds, and its marked row is the selected one, or
// the first when none is (also in a list of one row); a screen reader is then told "nothing
// selected" (the AT-SPI and Orca checks hear it), and the first arrow selects the marked row.
TEST_F(SpokenForms, TheKeyboardEntersEveryListAndHearsItsRow) {
  struct Rows {
    std::vector<const char*> rows;
    int selected;  // -1: none
    const char* heard;
  };
  const Rows fillings[] = {
      {{"Only row"}, -1, "Only row"}, {{"Ann", "Bob", "Cal"}, -1, "Ann"}, {{"Ann", "Bob", "Cal"}, 1, "Bob"}};
  for (const ListCase& c : EveryList()) {
    for (const Rows& f : fillings) {
      SCOPED_TRACE(std::string(c.form) + ", heard " + f.heard);
      std::unique_ptr<QWidget> form = c.make();
      QListView* list = c.list(*form);
      ASSERT_TRUE(Activated(*form));
      QStringList rows;
      for (const char* row : f.rows) rows.push_back(row);
      kwtest::FillRows(*list, rows);
      if (f.selected >= 0) list->setCurrentIndex(list->model()->index(f.selected, 0));
      if (QApplication::focusWidget() == list) kwtest::PressKey(Qt::Key_Tab);
      ASSERT_TRUE(kwtest::TabTo(list));
      EXPECT_EQ(NameOf(list), c.name);
      EXPECT_EQ(FocusedRow(list), f.heard);
      // The first arrow selects the marked row rather than passing it.
      if (f.selected < 0) {
        kwtest::PressKey(Qt::Key_Down);
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(0, 0)));
      }
    }
  }
}

// ---- Test results and the analysis --------------------------------------------------------------

class SpokenResults : public SpokenForms {
 protected:
  void SetUp() override {
    // Problem 1 of type 5 right, 2 of type 2 wrong, 3 of type 7 wrong.
    const int types[] = {5, 2, 7};
    const char* student[] = {"B", "1", "D"};
    const char* correct[] = {"B", "3", "C"};
    shell::gTestAnswers = {};
    shell::gTestCorrectAnswers = {};
    shell::gTestProblemTypes = {};
    for (size_t k = 1; k <= 3; ++k) {
      shell::gTestProblemTypes[k] = types[k - 1];
      shell::gTestAnswers[k] = student[k - 1];
      shell::gTestCorrectAnswers[k] = correct[k - 1];
    }
    shell::gTestLength = 3;
    shell::gTestResultCount = 3;
  }
};

TEST_F(SpokenResults, EachRowIsReadWithItsColumnHeads) {
  shell::FrmTestResults f;
  ASSERT_TRUE(Activated(f));
  ASSERT_EQ(f.List1->count(), 3);
  EXPECT_EQ(RowName(f.List1, 0), "problem 1, type 5, Arithmetic comparisons, your answer B, correct answer B, right");
  // A box number is read as the letter shown.
  EXPECT_EQ(RowName(f.List1, 1),
            "problem 2, type 2, Decimals, fractions, percent, your answer A, correct answer C, wrong");
  EXPECT_EQ(RowName(f.List1, 2), "problem 3, type 7, Arcs and angles, your answer D, correct answer C, wrong");
  // What the rows show stays as it was.
  EXPECT_EQ(f.List1->item(0)->text().toStdString(),
            "   1     5    Arithmetic comparisons                   B      B     yes");
}

// The score is what a student most wants to hear: it has the focus as the results open, read in the
// words the summary shows; Tab goes round the list and Proceed and back to it; Enter on it proceeds.
// A mouse user sees the form as before.
TEST_F(SpokenResults, TheScoreIsSaidAsTheResultsOpenAndTabReachesItAgain) {
  shell::FrmTestResults f;
  ASSERT_TRUE(Activated(f));
  EXPECT_EQ(QApplication::focusWidget(), f.SummaryLine);
  EXPECT_EQ(NameOf(f.SummaryLine), "Test Summary. Number of problems: 3. Number correct: 1. Percent correct: 33.");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(f.SummaryLine)->role(), platform::kReadText);
  // Round by Tab: the list, the score, Proceed, and the score again.
  std::vector<QWidget*> stops;
  for (int n = 0; n < 4; ++n) {
    kwtest::PressKey(Qt::Key_Tab);
    stops.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(stops, (std::vector<QWidget*>{f.cmdProceed, f.List1, f.SummaryLine, f.cmdProceed}));
  ASSERT_TRUE(kwtest::TabTo(f.SummaryLine));
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_TRUE(f.picSkillResults->isVisible());
  EXPECT_FALSE(f.SummaryLine->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f.SkillLines[1]);
  // As a mouse user sees the results open: the line draws nothing, and a click reaches the box.
  shell::FrmTestResults g;
  ASSERT_TRUE(Activated(g));
  ASSERT_EQ(QApplication::focusWidget(), g.SummaryLine);
  EXPECT_EQ(kwtest::WidgetAt(g.picSummary), g.picSummary);
  const QImage shown = g.grab().toImage();
  g.SummaryLine->hide();
  EXPECT_EQ(shown, g.grab().toImage());
}

// Proceed by keys: the analysis opens on its first line, Down reads the next, Enter returns.
TEST_F(SpokenResults, TheAnalysisOpensOnItsFirstLineAndIsReadLineByLine) {
  shell::FrmTestResults f;
  ASSERT_TRUE(Activated(f));
  ASSERT_TRUE(kwtest::TabTo(f.cmdProceed));
  kwtest::PressKey(Qt::Key_Space);
  ASSERT_TRUE(f.picSkillResults->isVisible());
  std::vector<std::string> lines;
  for (size_t i = 1; i <= records::kSkillCount; ++i) lines.push_back(NameOf(f.SkillLines[i]));
  // Types 5 (right) and 2 (wrong) are of fractions and decimals; no type of lines and graphs.
  EXPECT_EQ(lines[1], "Fractions and decimals: 2 problems, 1 right, 50 percent");
  EXPECT_EQ(lines[2], "Lines and Graphs: 0 problems");
  auto focusedLine = [&f] {
    for (size_t i = 1; i <= records::kSkillCount; ++i)
      if (QApplication::focusWidget() == f.SkillLines[i]) return static_cast<int>(i);
    return 0;
  };
  EXPECT_EQ(focusedLine(), 1) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                              : "none");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(f.SkillLines[1])->role(), platform::kReadText);
  kwtest::PressKey(Qt::Key_Down);
  EXPECT_EQ(focusedLine(), 2);
  kwtest::PressKey(Qt::Key_Up);
  EXPECT_EQ(focusedLine(), 1);
  kwtest::PressKey(Qt::Key_Up);
  EXPECT_EQ(focusedLine(), 1) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                              : "none");
  // The surface itself says the same words, not a run of numbers.
  EXPECT_EQ(f.picSkillResults->Transcript().SpokenLines().front(), lines[0]);
  shell::gShowResultsAgain = -1;
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_TRUE(kwtest::WaitFor([&] { return !f.isVisible(); }));
  EXPECT_EQ(shell::gShowResultsAgain, 0);
}

// The lines a screen reader reads lie over the drawn table and draw nothing there: a mouse user sees
// the page as it was, and a click reaches what it reached.
TEST_F(SpokenResults, TheReadingLinesDrawNothingUnderTheMouse) {
  shell::FrmTestResults f;
  ASSERT_TRUE(Activated(f));
  kwtest::ClickAt(f.cmdProceed);
  ASSERT_TRUE(f.picSkillResults->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f.SkillLines[1]);
  const QImage shown = f.grab().toImage();
  for (size_t i = 1; i <= records::kSkillCount; ++i) f.SkillLines[i]->hide();
  EXPECT_EQ(shown, f.grab().toImage());
  for (size_t i = 1; i <= records::kSkillCount; ++i) f.SkillLines[i]->show();
  EXPECT_EQ(kwtest::WidgetAt(f.picSkillResults), f.picSkillResults);
}

// ---- Menus and dialogs ------------------------------------------------------------------------------

// The practice menu opens as a dialog, so a screen reader reads its heading and instruction.
TEST_F(SpokenForms, ThePracticeMenuIsReadAsADialogWithItsHeadingAndInstruction) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&menu);
  EXPECT_EQ(window->role(), QAccessible::Dialog);
  EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Kestrel/Wendle Math");
  EXPECT_EQ(NameOf(menu.lblHeading), "Practice Mode Menu");
  EXPECT_EQ(NameOf(menu.lblInstructions).rfind("To do practice problems, click the check box", 0), 0u);
  shell::UnloadAllForms();
}

// Each menu of a menu bar is a menu named by its title, so a screen reader announces it as a menu.
TEST_F(SpokenForms, EachMenuOfTheMainMenuIsNamedByItsTitle) {
  shell::FrmMainMenu& main = shell::frmMainMenu();
  const std::pair<QMenu*, const char*> menus[] = {
      {main.mnuFile, "File"}, {main.mnuRecords, "Records"}, {main.mnuHelp, "Help"}};
  for (const auto& [menu, name] : menus) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(iface, nullptr) << name;
    EXPECT_EQ(iface->role(), QAccessible::PopupMenu) << name;
    EXPECT_EQ(NameOf(menu), name);
  }
  shell::UnloadAllForms();
}

// Buttons are read by their captions without the blanks that padded them into lines; the caption
// drawn on a button is named as the button, so it is not read again as loose text.
TEST_F(SpokenForms, TheVerdictDialogsButtonsAreReadByTheirCaptions) {
  shell::FrmCorrect d;
  const char* expected[5] = {"Try problem again", "Try a Different Problem", "See Explanation of Problem",
                             "Return to PRACTICE MODE MENU", "Return to MAIN MENU"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(NameOf(d.cmdOption[i]), expected[i]);
    auto* caption = d.cmdOption[i]->findChild<QLabel*>("caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(NameOf(caption), expected[i]);
  }
  // The request to choose is read once, from its label, not again as the dialog's description.
  d.show();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&d)->text(QAccessible::Description).toStdString(), "");
  d.done(1);
}

TEST_F(SpokenForms, TheTestLengthBoxIsNamedByItsLabel) {
  shell::FrmTestMnu2 dlg;
  QLineEdit* box = dlg.txtNumProbs[1];
  EXPECT_EQ(NameOf(box), "Number of problems in test");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description).toStdString(),
            "(Max: " + std::to_string(shell::gProblemTypeCount) + ")");
}

// A length refused stays in the box, and the box is read whole as it takes the focus again, wherever
// the caret stands: a reader reads a line as far as its runs of text attributes reach, so the one
// run is the whole text ("40", never "4").
TEST_F(SpokenForms, ARefusedLengthIsReadWholeWhereverTheCaretStands) {
  shell::FrmTestMnu2 dlg;
  ASSERT_TRUE(Activated(dlg));
  QLineEdit* box = dlg.txtNumProbs[1];
  box->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000));
  QTest::keyClicks(box, "40");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("must be between 1 and"), std::string::npos);
  ASSERT_EQ(box->text(), "40");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(box);
  EXPECT_EQ(i->role(), QAccessible::EditableText);
  EXPECT_TRUE(i->state().editable);
  EXPECT_EQ(i->text(QAccessible::Value).toStdString(), "40");
  QAccessibleTextInterface* text = i->textInterface();
  ASSERT_NE(text, nullptr);
  for (int caret = 0; caret <= 2; ++caret) {
    SCOPED_TRACE("caret at " + std::to_string(caret));
    box->setCursorPosition(caret);
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).toStdString(), "40");
    text->attributes(caret, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
  }
  // Tab back into the box selects the number whole, and the selection says so.
  box->selectAll();
  int start = -1, end = -1;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  dlg.cmdMenu_Click();
}

// The input box the roster editor asks a name in is read whole too, as it opens on a name.
TEST_F(SpokenForms, TheInputBoxIsReadWholeAsItOpensOnAName) {
  std::string line;
  int start = -1, end = -1;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    auto* edit = box != nullptr ? box->findChild<QLineEdit*>() : nullptr;
    if (edit == nullptr || !box->isVisible()) return;
    timer.stop();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    if (text != nullptr) {
      line = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).toStdString();
      text->attributes(text->cursorPosition(), &start, &end);
    }
    box->reject();
  });
  timer.start(5);
  platform::InputBox("Type the new name", "Edit Student", "Amy Lee");
  EXPECT_EQ(line, "Amy Lee");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 7);
}

}  // namespace

}  // namespace spoken_forms_test
