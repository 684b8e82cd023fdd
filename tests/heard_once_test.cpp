// What a screen reader must not say twice or as noise: a group box's title, said as the caption of
// its options and not again as a panel round them; the heads of a table whose rows each carry them,
// not read as loose text when the window opens; and no button without a name anywhere.
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "records/SessionResults.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/Dialogs.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmDPIAlert.h"
#include "shell/frmTestResults.h"
#include "shell/frmViewpicGalleryImages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace heard_once_test {

namespace {

QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The interface a screen reader takes for the caption of w: its Label relation.
QAccessibleInterface* CaptionOf(QWidget* w) {
  const auto labels = Iface(w)->relations(QAccessible::Label);
  return labels.isEmpty() ? nullptr : labels.first().first;
}

class HeardOnce : public kwtest::ModuleTest {};

// The title is the options' caption; the box round them is a layout part a reader passes over (not
// a named panel, said as "Sort By: panel" before "Sort By: Name").
TEST_F(HeardOnce, AGroupBoxTitleIsTheCaptionOfItsOptionsAndNoPanel) {
  records::FrmDisplay display;
  shell::FrmViewpicGalleryImages viewer;
  struct Case {
    QGroupBox* box;
    QRadioButton* option;
    const char* title;
  };
  for (const Case& c : {Case{display.fraSort, display.optSort[1], "Sort By:"},
                        Case{display.fraSortDir, display.optSortDir[2], "Sort Direction:"},
                        Case{viewer.fraSource, viewer.optSource[1], "Source"}}) {
    SCOPED_TRACE(c.title);
    QAccessibleInterface* box = Iface(c.box);
    EXPECT_EQ(box->role(), QAccessible::Client);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), c.title);
    QAccessibleInterface* caption = CaptionOf(c.option);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption, box);
    // The option keeps its own name: the caption is said once, before it.
    EXPECT_EQ(Iface(c.option)->text(QAccessible::Name).toStdString(), c.option->text().toStdString());
  }
}

// The heads of the test results and of the session records are column heads: a reader reads loose
// labels of three words or more with the window as it opens, and these would run together
// ("Problem Type # Problem Type Description").
TEST_F(HeardOnce, TheHeadsOfTheResultsTablesAreColumnHeadsNotLooseText) {
  static const records::ProblemTypeNames names{};
  static const std::vector<records::ResultRecord> noRecords(1);
  shell::FrmTestResults results;
  records::FrmSessionResults session(noRecords, 0, names);
  struct Table {
    std::vector<QLabel*> heads;
    QLabel* title;
  };
  std::vector<QLabel*> resultsHeads(results.Label1.begin(), results.Label1.end());
  resultsHeads.insert(resultsHeads.end(), results.Label4.begin(), results.Label4.end());
  const Table tables[] = {{resultsHeads, results.Label2},
                          {{session.Label1.begin(), session.Label1.end()}, session.Label2}};
  for (const Table& t : tables) {
    for (QLabel* head : t.heads) {
      SCOPED_TRACE(head->window()->objectName().toStdString() + "." + head->objectName().toStdString());
      QAccessibleInterface* i = Iface(head);
      EXPECT_EQ(i->role(), QAccessible::ColumnHeader);
      EXPECT_EQ(i->text(QAccessible::Name), head->text().simplified());
    }
    // The titles stay what they were.
    EXPECT_EQ(Iface(t.title)->role(), QAccessible::StaticText);
  }
  EXPECT_EQ(Iface(results.Label1[1])->text(QAccessible::Name).toStdString(), "Problem Type #");
  EXPECT_EQ(Iface(session.Label1[0])->text(QAccessible::Name).toStdString(), "Problem Type #");
}

// The question and the explanation page are read under their headings ("Problem type 4",
// "Explanation of problem type 4"), with no description: a reader says one after the page as a word
// of its own ("Problem.", "Explanation.") that tells the student nothing new.
TEST_F(HeardOnce, NoTextOfTheProblemFormIsFollowedByADescription) {
  display::FrmVNK& f = display::frmVNK();
  int texts = 0;
  for (QWidget* w : f.findChildren<QWidget*>()) {
    auto* s = dynamic_cast<platform::Surface*>(w);
    if (!s || s->GetPresentation() != platform::Surface::Presentation::Text) continue;
    ++texts;
    EXPECT_EQ(Iface(s)->text(QAccessible::Description).toStdString(), "") << s->objectName().toStdString();
  }
  EXPECT_GE(texts, 2);
}

// Every button the keyboard can reach, in every window of the program, has a name to be read by
// (a reader says "push button" alone for one that has none).
TEST_F(HeardOnce, NoButtonAnywhereIsWithoutAName) {
  std::vector<std::unique_ptr<QWidget>> own;
  own.emplace_back(new shell::FrmLogo);
  own.emplace_back(new shell::FrmHelp);
  own.emplace_back(new shell::FrmAbout);
  own.emplace_back(new shell::FrmTechSupport);
  own.emplace_back(new shell::FrmWelcome);
  own.emplace_back(new shell::FrmCorrect);
  own.emplace_back(new shell::FrmDPIAlert);
  own.emplace_back(new shell::FrmTestResults);
  own.emplace_back(new shell::FrmViewpicGalleryImages);
  own.emplace_back(new shell::FrmTestMenu);
  own.emplace_back(new shell::FrmTestMnu2);
  own.emplace_back(new records::FrmDisplay);
  own.emplace_back(new records::FrmRecords);
  own.emplace_back(new records::FrmStudents);
  std::vector<QWidget*> windows = {&shell::frmMainMenu(), &shell::frmPracticeMenu(), &display::frmVNK()};
  for (const auto& w : own) windows.push_back(w.get());
  int buttons = 0;
  for (QWidget* w : windows) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!(b->focusPolicy() & Qt::TabFocus)) continue;
      ++buttons;
      EXPECT_FALSE(Iface(b)->text(QAccessible::Name).trimmed().isEmpty())
          << w->objectName().toStdString() << " " << b->objectName().toStdString();
    }
  }
  EXPECT_GT(buttons, 40);
}

}  // namespace

}  // namespace heard_once_test
