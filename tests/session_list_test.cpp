// The list of this run's result records: its 49-character lines and its dialog.
#include "support/RecordFixtures.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "records/SessionResults.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

namespace session_list_test {

namespace {

using records::ProblemTypeNames;

// The catalogue entries these tests use, spelled out here.
ProblemTypeNames Names() {
  // Value-initialised, so every type not listed below has an empty name; type 77 in the cases
  // relies on this and gets a blank description.
  ProblemTypeNames n{};
  // Types 10 and 14 have names longer than 26 characters, which the line tests use to check
  // cutting.
  n[5] = "Arithmetic comparisons";
  n[10] = "Averages: A carpenter's salary";
  n[13] = "D = R x T";
  n[14] = "Word problems: Addition/Subtraction";
  return n;
}

// A result record as stored: "O4", class, student, date, mode, type, attempted, correct, minutes.
records::ResultRecord Rec(const char* mode, const char* type, const char* attempted, const char* correct) {
  // Fields are concatenated with no separators: 2 + 2 + 2 + 6 + 2 + 2 + 3 + 3 + 3 = 25 characters.
  // The mode is "99" for practice and "98" for a test, as the cases' comments show.
  return kwtest::ParseResultRecord(std::string("O4") + "99" + "03" + "031124" + mode + type + attempted + correct +
                                   "004");
}

// The expected lines imply the layout: a 6-character type column ("  05  " or "Test  "), a
// 26-character description, then attempted in 5, correct in 6 and percent in 6 characters,
// right-aligned, 49 in all. For example, "Word problems: Addition/Subtraction" is cut to its first
// 26 characters, "Word problems: Addition/Su".
TEST(SessionLine, EachRecordGivesItsFortyNineCharacterLine) {
  const struct {
    records::ResultRecord record;
    std::string line;
  } cases[] = {
      // Practice, 2 of 3: the percent is truncated (66), not rounded.
      {Rec("99", "05", "003", "002"), "  05  Arithmetic comparisons        3     2    66"},
      // A test: its own description whatever the type field holds.
      {Rec("98", "00", "010", "007"), "Test  Various problem types        10     7    70"},
      {Rec("98", "13", "010", "007"), "Test  Various problem types        10     7    70"},
      // The catalogue's name, cut so the description part stays 32 characters.
      {Rec("99", "14", "004", "004"), "  14  Word problems: Addition/Su    4     4   100"},
      {Rec("99", "10", "100", "029"), "  10  Averages: A carpenter's sa  100    29    29"},
      {Rec("99", "13", "007", "000"), "  13  D = R x T                     7     0     0"},
      {Rec("99", "13", "003", "001"), "  13  D = R x T                     3     1    33"},
      // Records the drivers never store still give a line: no attempts, a type off the catalogue.
      {Rec("99", "13", "000", "000"), "  13  D = R x T                     0     0     0"},
      {Rec("99", "77", "002", "001"), "  77                                2     1    50"},
  };
  for (const auto& c : cases) {
    // Names the failing record in the output, since all cases share one EXPECT.
    SCOPED_TRACE(c.record.Format());
    const std::string line = records::SessionLine(c.record, Names());
    EXPECT_EQ(line, c.line);
  }
}

// A screen reader reads each row with its column heads, in the list of the form too.
TEST(SessionLine, EachRowIsReadWithItsColumnHeads) {
  const struct {
    records::ResultRecord record;
    std::string spoken;
  } cases[] = {
      {Rec("99", "05", "003", "002"), "type 5, Arithmetic comparisons, 3 attempted, 2 correct, 66 percent"},
      {Rec("98", "13", "010", "007"), "test, various problem types, 10 attempted, 7 correct, 70 percent"},
      {Rec("99", "13", "000", "000"), "type 13, D = R x T, 0 attempted, 0 correct, 0 percent"},
      {Rec("99", "77", "002", "001"), "type 77, 2 attempted, 1 correct, 50 percent"},
  };
  // Index 0 of a run is a placeholder: the session functions take the count of records after it.
  // The tests below show this by passing a count one less than the vector size.
  std::vector<records::ResultRecord> run{records::ResultRecord{}};
  for (const auto& c : cases) {
    EXPECT_EQ(records::SpokenSessionLine(c.record, Names()), c.spoken) << c.record.Format();
    run.push_back(c.record);
  }
  kwtest::Seams seams;
  const ProblemTypeNames names = Names();  // the form keeps a reference
  // The count is the number of real records, so the placeholder at index 0 gives no row.
  records::FrmSessionResults form(run, static_cast<int>(std::size(cases)), names);
  // Called before the accessibility query because it fills the list.
  form.Form_Activate();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form.lstSessionResults);
  // One accessible child per record, so the list has no heading row among its children.
  ASSERT_EQ(list->childCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < list->childCount(); ++i)
    EXPECT_EQ(list->child(i)->text(QAccessible::Name).toStdString(), cases[i].spoken);
}

// With a count of 0, the list is the single "There are no records" line even though the vector
// still holds its placeholder.
TEST(SessionLine, TheListHoldsTheRunsRecordsInOrderOrSaysThereAreNone) {
  const std::vector<records::ResultRecord> none{records::ResultRecord{}};
  EXPECT_EQ(records::SessionLines(none, 0, Names()), std::vector<std::string>{"There are no records"});

  // Two records after the placeholder, in stored order; the test record keeps its own description
  // although its type field is "00".
  const std::vector<records::ResultRecord> run{records::ResultRecord{}, Rec("99", "13", "003", "001"),
                                               Rec("98", "00", "010", "007")};
  const std::vector<std::string> expected = {"  13  D = R x T                     3     1    33",
                                             "Test  Various problem types        10     7    70"};
  EXPECT_EQ(records::SessionLines(run, 2, Names()), expected);
}

// Keeps a kwtest::Seams alive for each dialog test, from set-up to tear-down.
class SessionDialog : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

// Copies the list's item texts in row order, so they can be compared with whole expected vectors.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

TEST_F(SessionDialog, ShowsTheLinesUnderItsColumnLabels) {
  const std::vector<records::ResultRecord> run{records::ResultRecord{}, Rec("99", "05", "003", "002"),
                                               Rec("98", "00", "010", "007")};
  const ProblemTypeNames names = Names();
  std::vector<std::string> shown, labels;
  QString caption, font;
  bool bold = false;
  kwtest::ScriptedStudent student;
  // Null when no modal widget is up or when it is not a FrmSessionResults, which is the condition
  // the scripted step waits on.
  auto dialog = [] { return dynamic_cast<records::FrmSessionResults*>(QApplication::activeModalWidget()); };
  student.When([&] { return dialog() != nullptr; },
               [&] {
                 records::FrmSessionResults* f = dialog();
                 shown = Items(f->lstSessionResults);
                 caption = f->windowTitle();
                 font = f->lstSessionResults->font().family();
                 bold = f->lstSessionResults->font().bold();
                 labels = {f->Label2->text().toStdString()};
                 // Label1 is iterated in order, so the expected labels must follow the column
                 // order.
                 for (QLabel* l : f->Label1) labels.push_back(l->text().toStdString());
                 labels.push_back(f->cmdMainMenu->text().toStdString());
                 // Clicking the button closes the modal dialog; without it ShowSessionResults
                 // below would never return.
                 kwtest::ClickAt(f->cmdMainMenu);
               });
  // Blocks while the dialog is modal; the scripted step runs inside that wait. The last argument
  // is what the test expects as the window title.
  records::ShowSessionResults(run, 2, names, "Kestrel/Wendle Math");
  ASSERT_TRUE(student.Finished());
  const std::vector<std::string> expected = {"  05  Arithmetic comparisons        3     2    66",
                                             "Test  Various problem types        10     7    70"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(caption.toStdString(), "Kestrel/Wendle Math");
  EXPECT_EQ(font.toStdString(), "Liberation Mono");
  EXPECT_TRUE(bold);
  const std::vector<std::string> expectedLabels = {"Session Results",     "Problem Type #", "Problem Type Description",
                                                   "Number Attempted",    "Number Correct", "Percent Correct",
                                                   " Return to Main Menu"};
  EXPECT_EQ(labels, expectedLabels);
  // No modal widget may be left once ShowSessionResults has returned.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// It has a close box, and it and Esc return to the main menu as " Return to Main Menu" does.
TEST_F(SessionDialog, TheCloseBoxAndEscReturnToTheMainMenu) {
  const std::vector<records::ResultRecord> run{records::ResultRecord{}, Rec("99", "05", "003", "002")};
  const ProblemTypeNames names = Names();
  const struct {
    const char* way;
    std::function<void(records::FrmSessionResults*)> leave;
  } ways[] = {
      {"Return to Main Menu", [](records::FrmSessionResults* f) { kwtest::ClickAt(f->cmdMainMenu); }},
      {"Esc", [](records::FrmSessionResults* f) { QTest::keyClick(f->windowHandle(), Qt::Key_Escape); }},
      {"the close box", [](records::FrmSessionResults* f) { f->windowHandle()->close(); }},
  };
  auto dialog = [] { return dynamic_cast<records::FrmSessionResults*>(QApplication::activeModalWidget()); };
  // Each way gets a fresh student and a fresh showing, so a failure in one cannot leave a dialog
  // open for the next.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    bool closeBox = false, stayed = false;
    kwtest::ScriptedStudent student;
    student
        .When([&] { return dialog() != nullptr; },
              [&] {
                // The close-button flag is read before leaving, while the dialog still exists.
                closeBox = dialog()->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                w.leave(dialog());
              })
        .When([] { return true; },
              [&] {
                // Still up: leave through the button, so a failure cannot hang the test.
                if (records::FrmSessionResults* f = dialog()) {
                  stayed = true;
                  f->cmdMainMenu->click();
                }
              });
    // Called without a caption, unlike the test above.
    records::ShowSessionResults(run, 1, names);
    EXPECT_TRUE(closeBox);
    EXPECT_FALSE(stayed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(SessionDialog, EachShowingReadsTheRecordsAsTheyAreThen) {
  std::vector<records::ResultRecord> run{records::ResultRecord{}};
  int count = 0;
  const ProblemTypeNames names = Names();
  std::vector<std::vector<std::string>> seen;
  // Captures run and count by reference, so the second showing sees the record appended between
  // the calls.
  auto showOnce = [&] {
    kwtest::ScriptedStudent student;
    student.When([] { return dynamic_cast<records::FrmSessionResults*>(QApplication::activeModalWidget()) != nullptr; },
                 [&] {
                   auto* f = dynamic_cast<records::FrmSessionResults*>(QApplication::activeModalWidget());
                   seen.push_back(Items(f->lstSessionResults));
                   f->cmdMainMenu->click();
                 });
    records::ShowSessionResults(run, count, names);
    EXPECT_TRUE(student.Finished());
  };
  showOnce();
  run.push_back(Rec("99", "13", "003", "001"));
  count = 1;
  showOnce();
  ASSERT_EQ(seen.size(), 2u);
  // The first showing has a count of 0 and gives the no-records line; the second has a count of 1
  // and shows the appended record.
  EXPECT_EQ(seen[0], std::vector<std::string>{"There are no records"});
  EXPECT_EQ(seen[1], std::vector<std::string>{"  13  D = R x T                     3     1    33"});
}

}  // namespace

}  // namespace session_list_test
