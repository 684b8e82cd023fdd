// The splash form, the program overview, About, technical support and the welcome greeting.
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "platform/Surface.h"
#include "shell/App.h"
#include "shell/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dialogs_test {

using namespace shell;

namespace {

// Gives the active modal widget when it is a T and null otherwise; with no modal widget up, the
// dynamic_cast of a null pointer also gives null.
template <class T>
T* Showing() {
  return dynamic_cast<T*>(QApplication::activeModalWidget());
}

// The texts of the labels directly on a widget, top to bottom.
std::vector<std::string> LabelsTopDown(const QWidget* w) {
  std::vector<const QLabel*> labels;
  for (const QLabel* l : w->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly)) labels.push_back(l);
  // Sorting by y makes the order follow where the labels sit, not the order they were created in;
  // std::sort is not stable, so two labels at the same y come back in either order.
  std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
  std::vector<std::string> texts;
  for (const QLabel* l : labels) texts.push_back(l->text().toStdString());
  return texts;
}

// TearDown puts gEdition back to 1 because the splash test sets this global for each edition;
// without the reset, tests that run later would see the last edition set, 3.
class FixedTextDialogs : public ::testing::Test {
 protected:
  void TearDown() override { gEdition = 1; }
  kwtest::Seams seams;
};

// The student waits until the splash is the modal widget, reads its five texts and the logo's
// size, then clicks Command1; once ShowLogo returns, no modal widget may be left.
TEST_F(FixedTextDialogs, TheSplashNamesTheEditionItWasBuiltFor) {
  const struct {
    int edition;
    const char* name;
  } cases[] = {{1, "Standard Edition"}, {2, "Single User Version"}, {3, "Network Recordkeeping Edition"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    gEdition = c.edition;
    std::vector<std::string> seen;
    QSize logo;
    kwtest::ScriptedStudent student;
    // The condition is polled while ShowLogo's dialog is up, so the action runs only once a
    // FrmLogo is actually modal.
    student.When([] { return Showing<FrmLogo>() != nullptr; },
                 [&] {
                   FrmLogo* f = Showing<FrmLogo>();
                   seen = {f->lblProgramName->text().toStdString(), f->Label2[0]->text().toStdString(),
                           f->lblVersion->text().toStdString(), f->Label1->text().toStdString(),
                           f->Command1->text().toStdString()};
                   logo = f->Picture1->Picture().size();
                   f->Command1->click();
                 });
    ShowLogo();
    ASSERT_TRUE(student.Finished());
    const std::vector<std::string> expected = {"Kestrel/Wendle Math", "OSTREL SERIES", c.name, "Release 5.0",
                                               "Click to Continue"};
    EXPECT_EQ(seen, expected);
    // The logo's picture must keep its own 133 x 128 size whatever the edition.
    EXPECT_EQ(logo, QSize(133, 128));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(FixedTextDialogs, TheSplashShowsItsEditionWhiteOnRed) {
  FrmLogo f;
  // The form is built but never shown, so SetLogoTexts is called by hand to put the texts and
  // colours on it before its palettes are read.
  SetLogoTexts(f);
  const QPalette p = f.lblVersion->palette();
  EXPECT_EQ(p.color(QPalette::WindowText), platform::FromBgr(platform::kWhite));
  EXPECT_EQ(p.color(QPalette::Window), platform::FromBgr(platform::kRed));
  EXPECT_EQ(f.palette().color(QPalette::Window), platform::FromBgr(platform::kMistBlue));
}

TEST_F(FixedTextDialogs, TheOverviewHasThreeTabsWithTheirTextsInOrder) {
  FrmHelp f;
  EXPECT_EQ(f.windowTitle().toStdString(), "Program Overview");
  // ASSERT rather than EXPECT, because the loop below reads tabs 0 to 2 and would go past a
  // shorter tab list.
  ASSERT_EQ(f.sstabHelp->count(), 3);
  const std::vector<std::vector<std::string>> pages = {
      {"Welcome to KESTREL/WENDLE MATH in the \"Ostrel Series\".",
       "This program uses drill and practice exercises to help you build your skills in solving the kinds of "
       "problems that typically appear on the math sections of the Kestrel and Wendle exams.",
       "This program offers a wide range of problem solving exercises, from the simpler to the more challenging.",
       "You can use this program to practice solving problems, and you can also use it to take sample tests."},
      {"When you select \"Practice Mode\" on the main menu, you will see the Practice Mode Menu.",
       "Practice mode allows you to select a problem type, and then to practice solving problems of that type.  "
       "Each of the problem types contains thousands of random variations, assuring that the program will continue "
       "to provide new and challenging problems even after being used many times.",
       "The practice problems are in a multiple choice format.  Select your answer choice by clicking the answer "
       "box.  The program will tell you if your answer was correct or incorrect.  You will be able to redo the "
       "problem, if you wish, and to see an explanation of the solution to the problem."},
      {"Test mode allows you to take sample tests, and to see both a detailed evaluation of your performance and "
       "an overall evaluation of your skill level.",
       "When you enter Test Mode you will see a \"Test Menu\".  Using this menu, you can indicate if you would like "
       "to take a test from all problem set areas, or just from selected problem set areas.  You must then "
       "indicate the number of problems in the test.",
       "At the end of the test, you will see your performance on each problem as well as your overall percentage "
       "correct.  You will also see an overall evaluation of your performance in key skill areas."},
  };
  const char* titles[] = {"Overview", "Practice Mode", "Test Mode"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_EQ(f.sstabHelp->tabText(i).toStdString(), titles[i]);
    // Each tab's direct labels, top to bottom, must equal its page of paragraphs exactly, with no
    // label missing or extra.
    EXPECT_EQ(LabelsTopDown(f.sstabHelp->widget(i)), pages[static_cast<size_t>(i)]);
  }
  // The third overview text moves up under the second when the dialog loads, without overlapping it.
  EXPECT_EQ(f.lblOverview[2]->y(), 2415 / 15);
  // geometry().bottom() is the last row the label covers, so a strict less-than means the two
  // labels share no row (2415 / 15 is 161).
  EXPECT_LT(f.lblOverview[1]->geometry().bottom(), f.lblOverview[2]->y());
  EXPECT_LT(f.lblOverview[2]->geometry().bottom(), f.lblOverview[3]->y());
  EXPECT_EQ(f.cmdOK->text().toStdString(), "Close");
}

TEST_F(FixedTextDialogs, AboutAndSupportCarryTheirTexts) {
  FrmAbout about;
  EXPECT_EQ(about.windowTitle().toStdString(), "About Numbrook Kestrel/Wendle Math");
  const std::vector<std::string> aboutTexts = {"Numbrook Software Series", "Kestrel/Wendle Math", "Ostrel Series",
                                               "Release 5.0"};
  EXPECT_EQ(LabelsTopDown(&about), aboutTexts);
  EXPECT_EQ(about.cmdOK->text().toStdString(), "&OK");

  FrmTechSupport support;
  EXPECT_EQ(support.windowTitle().toStdString(), "Technical Support");
  // Label1 is indexed, and only entries 0 and 2 are checked here.
  EXPECT_EQ(support.Label1[0]->text().toStdString(),
            "If you are experiencing problems using your Brightwell software, please visit our web site for support "
            "hints and tips:");
  EXPECT_EQ(support.Label1[2]->text().toStdString(),
            "Alternatively, you can also call our technical support telephone number:");
  EXPECT_EQ(support.cmdOK->text().toStdString(), "&OK");
}

TEST_F(FixedTextDialogs, TheWelcomeParagraphsAreSeparatedByTwoCarriageReturnsAndShownAsBreaks) {
  const std::vector<std::string> paragraphs = {
      "Thank you for purchasing this program.  We sincerely hope you will enjoy using it.",
      "In order to keep records on students, you must add names to the student file (which is currently empty).",
      "The next screen that appears will allow you to add one or more names to the student file.",
      "When you are done adding student names, click RETURN TO MENU.",
      "Now, click OK below to proceed to the next screen.",
  };
  std::string joined;
  // The first paragraph gets no prefix and each later one gets "\r\r"; for paragraphs "A" and "B"
  // that gives "A\r\rB".
  for (size_t i = 0; i < paragraphs.size(); ++i) joined += (i ? "\r\r" : "") + paragraphs[i];
  EXPECT_EQ(WelcomeMessage(), joined);

  FrmWelcome f;
  EXPECT_EQ(f.windowTitle().toStdString(), "Welcome");
  EXPECT_EQ(f.Label1->text().toStdString(), "Welcome to KESTREL/WENDLE MATH");
  // In the label each "\r\r" has to show as a blank line, so splitting on "\n\n" must give back
  // the five paragraphs, and the check after the loop confirms no '\r' is left in the text.
  const QStringList shown = f.Label2->text().split("\n\n");
  ASSERT_EQ(shown.size(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shown[i].toStdString(), paragraphs[static_cast<size_t>(i)]);
  EXPECT_FALSE(f.Label2->text().contains('\r'));
  // The greeting's heading is drawn in red, compared through FromBgr like the splash's colours.
  EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), platform::FromBgr(platform::kRed));
}

// Esc and the window manager's close leave a dialog without a close box open; its button
// alone unloads it, and each showing is a fresh dialog.
TEST_F(FixedTextDialogs, OnlyTheButtonLeavesADialogWithoutACloseBox) {
  // Each case pairs a dialog's object name with the function that shows it and the object name of
  // the button that alone may close it.
  const struct {
    const char* name;
    std::function<void()> show;
    const char* button;
  } cases[] = {{"frmLogo", ShowLogo, "Command1"},
               {"frmHelp", ShowHelp, "cmdOK"},
               {"frmAbout", ShowAbout, "cmdOK"},
               {"frmTechSupport", ShowTechSupport, "cmdOK"},
               {"frmWelcome", ShowWelcome, "cmdOK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two showings per dialog: if the second showing found the first dialog still there, with its
    // button already clicked, the checks below would not hold.
    for (int showing = 0; showing < 2; ++showing) {
      bool openAfterEsc = false, openAfterClose = false, hasCloseBox = true;
      QString caption;
      kwtest::ScriptedStudent student;
      // The dialog is matched by objectName so that the script never acts on some other modal
      // widget.
      auto current = [&c] {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->objectName() == c.name ? w : nullptr;
      };
      student
          .When([&] { return current() != nullptr; },
                [&] {
                  QWidget* d = current();
                  // A window has no close box only when CustomizeWindowHint is set and
                  // WindowCloseButtonHint is not; without CustomizeWindowHint the window manager's
                  // usual frame, close box included, applies.
                  hasCloseBox = d->windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                                !d->windowFlags().testFlag(Qt::CustomizeWindowHint);
                  QTest::keyClick(d, Qt::Key_Escape);
                  // Visibility is read straight after each attempt, so both Esc and close() are
                  // each shown to leave the dialog open.
                  openAfterEsc = d->isVisible();
                  d->close();
                  openAfterClose = d->isVisible();
                })
          .When([&] { return current() != nullptr; }, [&] { current()->findChild<QPushButton*>(c.button)->click(); });
      // The student's steps run while this dialog is up; after it returns, every step must have
      // run and no modal widget may remain.
      c.show();
      ASSERT_TRUE(student.Finished());
      EXPECT_TRUE(openAfterEsc);
      EXPECT_TRUE(openAfterClose);
      EXPECT_FALSE(hasCloseBox);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
  }
}

}  // namespace

}  // namespace dialogs_test
