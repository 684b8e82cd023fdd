// A screen reader speaks what takes the focus: the question takes it when a problem is posed and
// an explanation page when it is shown, each read with its heading; what a scroll brings into view
// is told to the reader; the keys answer and Tab reaches the boxes from the question. The real
// screen reader's side is tests/orca/.
#include "platform/AccessibleNews.h"
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Desktop.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

namespace spoken_focus_test {

namespace {

using display::FrmVNK;
using platform::Surface;

std::string SpokenTextOf(QWidget* w) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
  return i && i->textInterface() ? i->textInterface()->text(0, -1).toStdString() : std::string();
}

std::string NameOf(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
}

// What a screen reader asking the page for its focused part is given: the part that took the reader's
// focus, or a note that there is none.
std::string FocusedPartOf(QWidget* w) {
  QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(w)->focusChild();
  if (focus == nullptr || focus->object() != nullptr) return "(no part of it has the focus)";
  return focus->text(QAccessible::Name).toStdString();
}

class SpokenFocus : public kwtest::ModuleTest {
 protected:
  // One problem of the test module: its question, at look the answer is awaited; then box 2 is
  // answered by its key (whatever has the focus), the explanation of 60 numbered lines is looked at
  // by atPage, and the student goes back to the practice menu.
  void Run(const std::function<void()>& look, const std::function<void()>& atPage) {
    random.Push(kwtest::ArrangementDraws({1, 2, 3, 4}, 4));
    kwtest::OpenIndexModule m;
    m.explain = [](kwtest::OpenIndexModule&) {
      for (int i = 1; i <= 60; ++i) display::ExpPrintLine("Line " + std::to_string(i));
    };
    kwtest::ScriptedStudent student;
    student.When(kwtest::AnswerAwaited, look)
        .When(kwtest::AnswerAwaited, [] { Key(Qt::Key_B); })
        .Choose(3)
        .AtExplanation(atPage)
        .Choose(4);
    m.Run();
    EXPECT_TRUE(student.Finished());
  }
  static FrmVNK& form() { return display::frmVNK(); }
  // Keys in quick succession, as the test presses them, all count.
  kwtest::DoubleClickInterval interval{0};
  // A key pressed and released, as the window system hands it to the problem form.
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    FrmVNK& f = form();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
    QTest::keyClick(QGuiApplication::focusWindow(), key, mods);
    QApplication::processEvents();
  }
};

TEST_F(SpokenFocus, TheQuestionTakesTheFocusWithItsHeadingAndTabReachesTheBoxes) {
  bool looked = false;
  Run(
      [&looked] {
        looked = true;
        FrmVNK& f = form();
        EXPECT_EQ(f.focusWidget(), f.pnlLesson);
        // The drawn heading is read once, as words.
        EXPECT_EQ(SpokenTextOf(f.pnlLesson), "Problem type 14\nWhere is the dog now?");
        // Nothing marks the focus for a student who has not used the keyboard.
        EXPECT_FALSE(platform::ShowsKeyboardFocus(*f.pnlLesson));
        Key(Qt::Key_Tab);
        EXPECT_EQ(f.FocusedAnswerBox(), 1);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), f.pnlLesson);
        // From the question the arrows reach the boxes too; Tab goes round to the question.
        Key(Qt::Key_Left);
        EXPECT_EQ(f.FocusedAnswerBox(), 5);
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.pnlLesson);
      },
      [] { Key(Qt::Key_Return); });
  EXPECT_TRUE(looked);
}

// "Line first" to "Line last", one a row, as the page's rows are told; from the top of the page (first
// 0), under the line the test module's explanation begins with.
std::string Lines(int first, int last) {
  std::string lines = first == 0 ? "Step by step." : "";
  for (int i = std::max(first, 1); i <= last; ++i) lines += (lines.empty() ? "" : "\n") + ("Line " + std::to_string(i));
  return lines;
}

TEST_F(SpokenFocus, ThePageTakesTheFocusAndAScrollTellsOnlyLinesNotHeardGoingDownAndAllThatComesBackGoingUp) {
  int pages = 0;
  Run([] {},
      [&pages] {
        ++pages;
        FrmVNK& f = form();
        Surface& page = *f.picExpWindowScrolling;
        EXPECT_EQ(f.focusWidget(), &page);
        const std::string text = SpokenTextOf(&page);
        EXPECT_EQ(text.substr(0, text.find('\n')), "Explanation of problem type 14");
        EXPECT_NE(text.find("Line 60"), std::string::npos);
        // The page was read whole as it took the focus: a scroll down brings no line not heard, and
        // tells none. A scroll back tells the rows that come back into view, whole, in their order: the
        // student went back to hear them again. The view shows 19 rows whole.
        EXPECT_EQ(FocusedPartOf(&page), "(no part of it has the focus)");
        const struct {
          Qt::Key key;
          std::string told;  // empty: nothing
        } steps[] = {
            {Qt::Key_PageDown, ""},         {Qt::Key_Down, ""},     {Qt::Key_Up, Lines(18, 18)},
            {Qt::Key_PageUp, Lines(0, 17)}, {Qt::Key_End, ""},      {Qt::Key_Up, Lines(41, 41)},
            {Qt::Key_Home, Lines(0, 18)},   {Qt::Key_PageDown, ""},
        };
        for (const auto& step : steps) {
          SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
          const int before = f.vScrollExpWindow->value();
          const unsigned newsBefore = page.NewsId();
          Key(step.key);
          EXPECT_NE(f.vScrollExpWindow->value(), before);
          if (step.told.empty()) {
            EXPECT_EQ(FocusedPartOf(&page), "(no part of it has the focus)");
            EXPECT_EQ(page.NewsId(), 0u);
          } else {
            EXPECT_EQ(FocusedPartOf(&page), step.told);
            EXPECT_NE(page.NewsId(), 0u);
            EXPECT_NE(page.NewsId(), newsBefore) << "each scroll back is news of its own";
          }
        }
        // The page itself still reads whole.
        EXPECT_EQ(NameOf(&page), text);
        // Lines drawn below once it was read are not heard yet: the scroll that brings them into view
        // tells them, as a part of the page that takes the reader's focus, and only them.
        display::ExpPrintLine("Line 61");
        display::ExpPrintLine("Line 62");
        ASSERT_TRUE(
            QTest::qWaitFor([&f] { return f.vScrollExpWindow->maximum() > f.vScrollExpWindow->value(); }, 5000));
        Key(Qt::Key_End);
        EXPECT_EQ(FocusedPartOf(&page), "Line 61\nLine 62");
        QAccessibleInterface* pageIface = QAccessible::queryAccessibleInterface(&page);
        ASSERT_GT(pageIface->childCount(), 0);
        QAccessibleInterface* news = pageIface->child(pageIface->childCount() - 1);
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(news->role(), platform::kReadText);
        EXPECT_EQ(news->parent(), pageIface);
        EXPECT_TRUE(news->state().focused);
        const unsigned told = page.NewsId();
        // Heard now: back to the top, only the rows that come back are told; down again, nothing is,
        // and the last news is gone.
        Key(Qt::Key_Home);
        EXPECT_EQ(FocusedPartOf(&page), Lines(0, 18));
        EXPECT_EQ(QAccessible::accessibleInterface(told), nullptr) << "the news before is gone";
        const unsigned back = page.NewsId();
        Key(Qt::Key_End);
        EXPECT_EQ(page.NewsId(), 0u);
        EXPECT_EQ(QAccessible::accessibleInterface(back), nullptr) << "the last news is gone";
        Key(Qt::Key_Return);
      });
  EXPECT_GE(pages, 1);
}

// A part of the explanation shown after "Click to Proceed" while the page kept the focus: a page in
// place of the last is heard whole, with its heading; lines added below what was there are heard alone.
TEST_F(SpokenFocus, TheNextPartOfAnExplanationIsHeardWhereThePageKeptTheFocus) {
  struct Case {
    const char* what;
    bool cleared;
    std::string first;
    std::vector<std::string> then;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {"a new page",
       true,
       "Part one",
       {"Part two, first line", "Part two, second line"},
       "Explanation of problem type 14\nPart two, first line\nPart two, second line"},
      {"lines added below",
       false,
       "Part one",
       {"Part two, first line", "Part two, second line"},
       "Part two, first line\nPart two, second line"},
      // The pause that ends the equation above once another is drawn under it is no news.
      {"an equation under an equation", false, "AB = 5", {"BC = 7"}, "BC equals 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    random.Push(kwtest::ArrangementDraws({1, 2, 3, 4}, 4));
    kwtest::OpenIndexModule m;
    m.explain = [&c](kwtest::OpenIndexModule&) {
      display::ExpPrintLine(c.first);
      shell::WaitForProceed();
      if (c.cleared) {
        form().picExpWindowScrolling->Cls();
        display::ExpSetTextPos(2, 1);
      }
      for (const std::string& line : c.then) display::ExpPrintLine(line);
    };
    std::string heard;
    kwtest::ScriptedStudent student;
    student.When(kwtest::AnswerAwaited, [] { Key(Qt::Key_B); })
        .Choose(3)
        .AtExplanation([] {
          ASSERT_EQ(form().focusWidget(), form().picExpWindowScrolling);
          // The first part is heard as the page takes the focus.
          EXPECT_EQ(FocusedPartOf(form().picExpWindowScrolling), "(no part of it has the focus)");
          Key(Qt::Key_Return);
        })
        .When(
            [&c] {
              return display::FrmVNKLoaded() && form().cmdProceed->isVisible() &&
                     form().picExpWindowScrolling->Transcript().Text().find(c.then.back()) != std::string::npos;
            },
            [&heard] {
              EXPECT_EQ(form().focusWidget(), form().picExpWindowScrolling);
              heard = FocusedPartOf(form().picExpWindowScrolling);
              Key(Qt::Key_Return);
            })
        .Choose(4);
    m.Run();
    EXPECT_TRUE(student.Finished());
    EXPECT_EQ(heard, c.heard);
  }
}

// A line painted over is gone from what the page says, while the plain transcript keeps it; a line
// drawn in its place after "Click to Proceed" is heard alone.
TEST_F(SpokenFocus, ALinePaintedOverIsNoLongerHeardAndOneDrawnInItsPlaceIsTheNews) {
  random.Push(kwtest::ArrangementDraws({1, 2, 3, 4}, 4));
  kwtest::OpenIndexModule m;
  m.explain = [](kwtest::OpenIndexModule&) {
    display::ExpSetTextPos(3, 1);
    display::ExpPrintLine("Kept above: 12");
    display::ExpPrintLine("1) He moves 8 feet south:");
    display::ExpPrintLine("Kept below: 34");
    shell::WaitForProceed();
    display::ExpClearLine(4);
    shell::WaitForProceed();
    display::ExpSetTextPos(4, 1);
    display::ExpPrintLine("2) He moves 18 feet north:");
  };
  std::vector<std::string> said, news;
  std::string plain;
  auto look = [&said, &news, &plain] {
    Surface& page = *form().picExpWindowScrolling;
    EXPECT_EQ(form().focusWidget(), &page);
    said.push_back(SpokenTextOf(&page));
    news.push_back(FocusedPartOf(&page));
    plain = page.Transcript().Text();
    Key(Qt::Key_Return);
  };
  // Each wait at "Click to Proceed", until Return is pressed there.
  auto waiting = [] { return display::FrmVNKLoaded() && form().cmdProceed->isVisible() && shell::gResponse == "0"; };
  kwtest::ScriptedStudent student;
  student.When(kwtest::AnswerAwaited, [] { Key(Qt::Key_B); }).Choose(3);
  for (int stop = 0; stop < 3; ++stop) student.When(waiting, look);
  student.Choose(4);
  m.Run();
  EXPECT_TRUE(student.Finished());
  ASSERT_EQ(said.size(), 3u);
  EXPECT_NE(said[0].find("1) He moves 8 feet south:"), std::string::npos) << said[0];
  for (size_t k = 1; k < said.size(); ++k) {
    SCOPED_TRACE("after Click to Proceed " + std::to_string(k));
    EXPECT_EQ(said[k].find("8 feet south"), std::string::npos) << said[k];
    EXPECT_NE(said[k].find("Kept above: 12"), std::string::npos) << said[k];
    EXPECT_NE(said[k].find("Kept below: 34"), std::string::npos) << said[k];
  }
  EXPECT_NE(said[2].find("2) He moves 18 feet north:"), std::string::npos) << said[2];
  EXPECT_EQ(news[2], "2) He moves 18 feet north:");
  // What was printed is kept for the recordings, painted over or not.
  EXPECT_NE(plain.find("8 feet south"), std::string::npos) << plain;
}

TEST_F(SpokenFocus, ATestProblemIsHeardWithItsNumberAndTheTestsLength) {
  shell::gTestLength = 10;
  shell::PrintProblemHeading(1, 14, 3);
  EXPECT_EQ(SpokenTextOf(form().pnlLesson), "Test problem 3 of 10");
  shell::PrintProblemHeading(0, 14, 0);
  EXPECT_EQ(SpokenTextOf(form().pnlLesson), "Problem type 14");
}

}  // namespace

}  // namespace spoken_focus_test
