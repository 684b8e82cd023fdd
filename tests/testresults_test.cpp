// The test results form: the per-problem list, the score, the skill analysis and its legend,
// and the ways out of the form, driven through the real modal form.
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/frmTestResults.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testresults_test {

namespace {

using shell::FrmTestResults;

// One recorded problem. The type is a decimal number as text, since Record parses it with
// std::stoi. The student's answer and the correct one are text; the list shows the answers 1 to 5
// as the letters A to E, keeps letters as they are, and leaves an empty answer blank.
struct Answered {
  std::string type;
  std::string student;
  std::string correct;
};

// Each test starts from the three problems recorded in SetUp; a test that needs others calls
// Record again.
class TestResultsForm : public ::testing::Test {
 protected:
  // One of three right: type 5 answered B for B, type 2 answered 1 (A) for 3 (C), type 7 answered
  // D for C. That gives 1 correct and 33 percent, as ListsEachProblemAndTheScore expects.
  void SetUp() override { Record({{"5", "B", "B"}, {"2", "1", "3"}, {"7", "D", "C"}}); }

  // Fills the result arrays as the problem modules do, entries from 1.
  static void Record(const std::vector<Answered>& problems) {
    // All three arrays are cleared first, so a later, shorter Record in the same test (as in
    // SummaryPercentRoundsToTheNearest, 35 problems then 12) leaves no entries of the earlier one
    // behind.
    shell::gTestAnswers = {};
    shell::gTestCorrectAnswers = {};
    shell::gTestProblemTypes = {};
    // k is raised before use, so the first problem goes to entry 1 and entry 0 is left as cleared.
    int k = 0;
    for (const Answered& a : problems) {
      ++k;
      // std::stoi throws on a type that is not a number, so every type given here must be numeric.
      shell::gTestProblemTypes[static_cast<size_t>(k)] = std::stoi(a.type);
      shell::gTestAnswers[static_cast<size_t>(k)] = a.student;
      shell::gTestCorrectAnswers[static_cast<size_t>(k)] = a.correct;
    }
    // Length and result count are both k, so the form sees a finished test in which every problem
    // has a result.
    shell::gTestLength = k;
    shell::gTestResultCount = k;
  }

  // One showing of the results form as the test driver makes it; the script plays the student
  // once the form is up. A script that leaves the form open fails the test and the form is closed.
  static void Showing(const std::function<void(FrmTestResults&)>& script) {
    // Set inside the timer, so a script that never ran shows up as a failure once ShowTestResults
    // returns.
    bool ran = false;
    // The zero-delay timer is queued before ShowTestResults and fires from the event loop that
    // runs while the form is up, so the script finds the form as the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<FrmTestResults*>(QApplication::activeModalWidget());
      ran = true;
      // Whatever other modal window is up is closed, so that ShowTestResults can return and the
      // test can go on.
      if (!form) {
        ADD_FAILURE() << "the results form is not the modal window";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      script(*form);
      // done(0) ends the modal loop so ShowTestResults returns; the failure is recorded first.
      if (form->isVisible()) {
        ADD_FAILURE() << "the results form is still open";
        form->done(0);
      }
    });
    shell::ShowTestResults();
    EXPECT_TRUE(ran);
  }

  static std::vector<std::string> ListLines(const FrmTestResults& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.List1->count(); ++i) out.push_back(f.List1->item(i)->text().toStdString());
    return out;
  }

  // The texts printed on a surface, top to bottom, each row left to right.
  static std::vector<std::vector<platform::Transcript::Entry>> Rows(const platform::Surface& s) {
    // A std::map keyed by y orders the rows top to bottom. Only entries printed at exactly the
    // same y share a row, so a text one pixel lower starts a row of its own.
    std::map<int, std::vector<platform::Transcript::Entry>> byY;
    for (const auto& e : s.Transcript().Printed()) byY[e.y].push_back(e);
    std::vector<std::vector<platform::Transcript::Entry>> rows;
    for (auto& [y, row] : byY) {
      // Within a row, entries are ordered by x, so columns compare left to right whatever order
      // they were printed in.
      std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
      rows.push_back(row);
    }
    return rows;
  }

  static std::vector<std::string> Texts(const std::vector<platform::Transcript::Entry>& row) {
    std::vector<std::string> out;
    for (const auto& e : row) out.push_back(e.text);
    return out;
  }

  kwtest::Seams seams;
};

// Up front only the list view shows: Proceed is visible, the analysis and Main Menu are hidden,
// and the window has no close button.
TEST_F(TestResultsForm, ListsEachProblemAndTheScore) {
  Showing([](FrmTestResults& f) {
    EXPECT_EQ(f.windowTitle().toStdString(), "Kestrel/Wendle Math");
    EXPECT_EQ(f.size(), QSize(728, 473));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f.cmdProceed->isVisible());
    EXPECT_FALSE(f.picSkillResults->isVisible());
    EXPECT_FALSE(f.cmdMainMenu->isVisible());

    // Fixed columns: number, type, description, student answer, correct answer, and yes or no. The
    // loop below checks that every line is 71 characters.
    const std::vector<std::string> expected = {
        "   1     5    Arithmetic comparisons                   B      B     yes",
        "   2     2    Decimals, fractions, percent             A      C      no",
        "   3     7    Arcs and angles                          D      C      no"};
    EXPECT_EQ(ListLines(f), expected);
    for (const auto& line : ListLines(f)) EXPECT_EQ(line.size(), 71u);

    const auto rows = Rows(*f.picSummary);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Texts(rows[0]), std::vector<std::string>{" Number of problems:   3"});
    EXPECT_EQ(Texts(rows[1]), std::vector<std::string>{" Number correct:       1"});
    // 1 of 3 is 33.3, shown as 33; the globals hold the same counts for the rest of the program.
    EXPECT_EQ(Texts(rows[2]), std::vector<std::string>{" Percent correct:     33"});
    EXPECT_EQ(shell::gTestTotal, 3);
    EXPECT_EQ(shell::gTestCorrect, 1);
    // Proceed goes to the analysis view, where Main Menu closes the form; gShowResultsAgain stays
    // 0 for leaving.
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
  EXPECT_EQ(shell::gShowResultsAgain, 0);
}

TEST_F(TestResultsForm, AnswersShowAsLettersAndDescriptionsFillTheirField) {
  // Numeric answers 4, 5 and 1 show as D, E and A; the empty answer of problem 5 leaves its column
  // blank. Problems 1, 2 and 6 match, so 3 are correct.
  Record({{"5", "B", "B"}, {"33", "4", "4"}, {"12", "5", "1"}, {"1", "A", "E"}, {"14", "", "2"}, {"35", "C", "C"}});
  Showing([](FrmTestResults& f) {
    const std::vector<std::string> expected = {
        "   1     5    Arithmetic comparisons                   B      B     yes",
        "   2    33    Evaluating expressions                   D      D     yes",
        "   3    12    Scientific notation                      E      A      no",
        "   4     1    Area between two figures                 A      E      no",
        "   5    14    Word problems: Addition/Subtraction             B      no",
        "   6    35    Word problems: Absolute value            C      C     yes"};
    EXPECT_EQ(ListLines(f), expected);
    EXPECT_EQ(shell::gTestTotal, 6);
    EXPECT_EQ(shell::gTestCorrect, 3);
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
}

TEST_F(TestResultsForm, SummaryPercentRoundsToTheNearest) {
  struct Case {
    int count, correct;
    const char* percentLine;
  };
  // 2/3 is 66.7, giving 67; 1/8 is 12.5, which rounds up to 13; 35/35 gives 100; 0/12 gives 0. The
  // numbers are right-aligned, hence the varying spaces.
  const Case cases[] = {{3, 2, " Percent correct:     67"},
                        {8, 1, " Percent correct:     13"},
                        {35, 35, " Percent correct:    100"},
                        {12, 0, " Percent correct:      0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentLine);
    std::vector<Answered> problems;
    // Problem k has type k, so the 35-problem case uses types 1 to 35. The first `correct`
    // problems match and the rest answer B for C.
    for (int k = 1; k <= c.count; ++k) problems.push_back({std::to_string(k), "B", k <= c.correct ? "B" : "C"});
    Record(problems);
    Showing([&](FrmTestResults& f) {
      const auto rows = Rows(*f.picSummary);
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(Texts(rows[0])[0],
                " Number of problems:" + std::string(c.count > 9 ? "  " : "   ") + std::to_string(c.count));
      EXPECT_EQ(Texts(rows[2])[0], c.percentLine);
      EXPECT_EQ(shell::gTestTotal, c.count);
      EXPECT_EQ(shell::gTestCorrect, c.correct);
      QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
      QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
    });
  }
}

TEST(TestResultsPercent, SummaryRoundsAndSkillTruncatesTheSingleQuotient) {
  struct Case {
    int correct, count, summary, skill;
  };
  // The summary rounds while the skill figure drops the fraction: 2/3 gives 67 against 66, and 1/8
  // gives 13 against 12. 7/10 gives 70 against 69, the value SevenOfTenInOneGroupShowsSixtyNine
  // also expects on the form.
  const Case cases[] = {{7, 10, 70, 69}, {1, 3, 33, 33}, {2, 3, 67, 66}, {3, 3, 100, 100},
                        {1, 8, 13, 12},  {0, 4, 0, 0},   {1, 10, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.count));
    EXPECT_EQ(shell::SummaryPercent(c.correct, c.count), c.summary);
    EXPECT_EQ(shell::SkillPercent(c.correct, c.count), c.skill);
  }
}

// Type 5 counts in the first two groups, type 2 in the second, type 7 in the fifth. That gives 1/1
// (100), 2/1 (50) and 1/0 (0); the groups with no problems show "----" for the percent.
TEST_F(TestResultsForm, AnalysisCountsAndGradesEachSkillGroup) {
  Showing([](FrmTestResults& f) {
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    EXPECT_FALSE(f.List1->isVisible());
    EXPECT_FALSE(f.cmdProceed->isVisible());
    EXPECT_TRUE(f.picSkillResults->isVisible());
    EXPECT_TRUE(f.picSkillSummary->isVisible());
    EXPECT_TRUE(f.cmdMainMenu->isVisible());
    EXPECT_TRUE(f.cmdShowAgain->isVisible());

    const auto rows = Rows(*f.picSkillResults);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::vector<std::string>> expected = {
        {"Arithmetic expressions", "1", "1", "100"}, {"Fractions and decimals", "2", "1", "50"},
        {"Lines and Graphs", "0", "0", "----"},      {"Basic Algebra", "0", "0", "----"},
        {"Basic Geometry", "1", "0", "0"},           {"Word Problems, functions, logic", "0", "0", "----"}};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Texts(rows[i]), expected[i]) << "group " << i + 1;
    // Rows 340 twips apart; counts and percents placed by their number of digits.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i][0].y, platform::PixelRound((340.0 * i + 25) / 15));
    // A one-digit count starts at 5025 twips. Percents move left as they grow: "0" at 8120, "50"
    // at 8015, "100" at 7900, while "----" sits at 8000.
    EXPECT_EQ(rows[0][1].x, platform::PixelRound(5025 / 15.0));
    EXPECT_EQ(rows[0][3].x, platform::PixelRound(7900 / 15.0));
    EXPECT_EQ(rows[1][3].x, platform::PixelRound(8015 / 15.0));
    EXPECT_EQ(rows[4][3].x, platform::PixelRound(8120 / 15.0));
    EXPECT_EQ(rows[2][3].x, platform::PixelRound(8000 / 15.0));
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
  EXPECT_EQ(shell::gShowResultsAgain, 0);
}

TEST_F(TestResultsForm, SevenOfTenInOneGroupShowsSixtyNine) {
  // Ten algebra types, seven answered correctly; 13 and 16 also count in other groups.
  const char* types[10] = {"3", "4", "13", "16", "18", "20", "21", "22", "25", "27"};
  std::vector<Answered> problems;
  for (int k = 0; k < 10; ++k) problems.push_back({types[k], "1", k < 7 ? "1" : "2"});
  Record(problems);
  Showing([](FrmTestResults& f) {
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    const auto rows = Rows(*f.picSkillResults);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Texts(rows[3]), (std::vector<std::string>{"Basic Algebra", "10", "7", "69"}));
    // The two-digit count "10" starts at 5000, 25 twips left of where a one-digit count starts.
    EXPECT_EQ(rows[3][1].x, platform::PixelRound(5000 / 15.0));
    EXPECT_EQ(rows[3][2].x, platform::PixelRound(6750 / 15.0));
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
}

TEST_F(TestResultsForm, ATypeCountsInEveryGroupItBelongsTo) {
  struct Case {
    const char* type;
    // Entry 0 is unused. The 1s match the legend: type 13 in groups 1, 4 and 6; type 1 in group 5;
    // type 30 in groups 2 and 6; type 21 in groups 4 and 5.
    std::array<int, 7> problems;  // per group 1..6
  };
  const Case cases[] = {{"13", {0, 1, 0, 0, 1, 0, 1}},
                        {"1", {0, 0, 0, 0, 0, 1, 0}},
                        {"30", {0, 0, 1, 0, 0, 0, 1}},
                        {"21", {0, 0, 0, 0, 1, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("type ") + c.type);
    // One problem answered right, so each group it belongs to shows 1, 1 and 100, and every other
    // group shows 0, 0 and "----".
    Record({{c.type, "C", "C"}});
    Showing([&](FrmTestResults& f) {
      QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
      const auto rows = Rows(*f.picSkillResults);
      ASSERT_EQ(rows.size(), 6u);
      for (size_t g = 1; g <= 6; ++g) {
        const auto texts = Texts(rows[g - 1]);
        const bool counted = c.problems[g] == 1;
        EXPECT_EQ(texts[1], counted ? "1" : "0") << "group " << g;
        EXPECT_EQ(texts[2], counted ? "1" : "0") << "group " << g;
        EXPECT_EQ(texts[3], counted ? "100" : "----") << "group " << g;
      }
      QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
    });
  }
}

TEST_F(TestResultsForm, LegendNamesTheTypesOfEachGroup) {
  Showing([](FrmTestResults& f) {
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    const auto rows = Rows(*f.picSkillSummary);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string> expected = {
        " Arithmetic expressions.........................Problem Types 5,6,10,11,12,13,14,17",
        " Fractions and decimals........................Problem Types 2,5,6,10,12,17,30",
        " Lines and graphs..................................Problem Types 8,19,26",
        " Basic algebra........................................Problem Types "
        "3,4,13,16,18,20,21,22,25,27,28,29,31,32,33,34",
        " Basic geometry.....................................Problem Types 1,7,16,21,23,24",
        " Word problems, functions, logic..........Problem Types 3,9,11,13,14,15,22,23,27,28,30,31,32,35"};
    // The types of the catalogue's first 35 in each line, in order (a type added later only
    // lengthens the line it joins).
    for (size_t i = 0; i < 6; ++i) {
      // Each legend line is printed as one entry starting at the left edge.
      ASSERT_EQ(rows[i].size(), 1u);
      // A line may go on past the expected text only after a comma, that is, with more type
      // numbers.
      EXPECT_TRUE(rows[i][0].text == expected[i] || rows[i][0].text.starts_with(expected[i] + ",")) << rows[i][0].text;
      EXPECT_EQ(rows[i][0].x, 0);
    }
    // The first line 40 twips down, each next one 45 twips below the end of the one before.
    const int lineHeight = QFontMetrics(f.picSkillSummary->CurrentFont()).height();
    // 40 twips is about 2.67 pixels, rounded by PixelRound.
    EXPECT_EQ(rows[0][0].y, platform::PixelRound(40 / 15.0));
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(rows[i][0].y - rows[i - 1][0].y, lineHeight + 3);
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
}

TEST_F(TestResultsForm, ShowAgainGivesAFreshFormInTheListView) {
  int showings = 0;
  // The first showing asks for the results again, which sets gShowResultsAgain to 1. The second
  // checks that it got a new form in the list view, with nothing printed in the analysis, and
  // leaves through Main Menu.
  std::vector<std::function<void(FrmTestResults&)>> student = {[&](FrmTestResults& f) {
                                                                 ++showings;
                                                                 QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
                                                                 QTest::mouseClick(f.cmdShowAgain, Qt::LeftButton);
                                                                 EXPECT_EQ(shell::gShowResultsAgain, 1);
                                                               },
                                                               [&](FrmTestResults& f) {
                                                                 ++showings;
                                                                 EXPECT_TRUE(f.List1->isVisible());
                                                                 EXPECT_TRUE(f.cmdProceed->isVisible());
                                                                 EXPECT_FALSE(f.picSkillResults->isVisible());
                                                                 EXPECT_TRUE(
                                                                     f.picSkillResults->Transcript().Printed().empty());
                                                                 EXPECT_EQ(f.List1->count(), 3);
                                                                 EXPECT_EQ(Rows(*f.picSummary).size(), 3u);
                                                                 QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
                                                                 QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
                                                               }};
  // The test driver's loop.
  size_t next = 0;
  // At least one showing, repeated while the flag is 1. The assertion ends the test before
  // indexing past the scripts if the flag never falls back to 0.
  do {
    ASSERT_LT(next, student.size()) << "shown too often";
    Showing(student[next++]);
  } while (shell::gShowResultsAgain == 1);
  EXPECT_EQ(showings, 2);
  EXPECT_EQ(shell::gShowResultsAgain, 0);
  // After two showings the totals are still 3 and 1.
  EXPECT_EQ(shell::gTestTotal, 3);
  EXPECT_EQ(shell::gTestCorrect, 1);
}

// A long test fills more rows than the list shows: the rows it shows are whole ones, at the top
// of the list and once the student has gone to its end.
TEST_F(TestResultsForm, TheListShowsWholeRowsOnly) {
  std::vector<Answered> problems;
  // One problem for each type from 1 to kProblemTypeCount, odd types answered right, which gives
  // more rows than the list can show at once.
  for (int t = 1; t <= records::kProblemTypeCount; ++t) problems.push_back({std::to_string(t), "A", t % 2 ? "A" : "B"});
  Record(problems);
  Showing([](FrmTestResults& f) {
    QListWidget& list = *f.List1;
    ASSERT_EQ(list.count(), records::kProblemTypeCount);
    for (bool atEnd : {false, true}) {
      SCOPED_TRACE(atEnd ? "at the end" : "at the top");
      if (atEnd) QTest::keyClick(&list, Qt::Key_End);
      // The scroll after the End key is processed before the rows shown whole are measured.
      QApplication::processEvents();
      const int whole = kwtest::RowsShownWhole(list);
      EXPECT_GE(whole, 10);
      // At least 10 rows, yet fewer than all, so the list must scroll to reach its end.
      EXPECT_LT(whole, list.count());
      const char* shot = atEnd ? "testresults-end.png" : "testresults-top.png";
      f.grab().save(QString::fromStdString(kwtest::ArtefactPath(shot)));
    }
    QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
    QTest::mouseClick(f.cmdMainMenu, Qt::LeftButton);
  });
}

TEST_F(TestResultsForm, EscapeAndWindowCloseDoNotLeave) {
  // Cleared first, so the 1 checked at the end can only come from the Show Again click at the end
  // of the script.
  shell::gShowResultsAgain = 0;
  Showing([](FrmTestResults& f) {
    for (bool analysis : {false, true}) {
      SCOPED_TRACE(analysis ? "analysis view" : "list view");
      if (analysis) QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
      QTest::keyClick(&f, Qt::Key_Escape);
      EXPECT_TRUE(f.isVisible());
      // close() returns false because the form refuses to close, in both views; it stays visible
      // and modal. Show Again is then the way out, setting the flag to 1.
      EXPECT_FALSE(f.close());
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), &f);
    }
    QTest::mouseClick(f.cmdShowAgain, Qt::LeftButton);
  });
  EXPECT_EQ(shell::gShowResultsAgain, 1);
}

}  // namespace

}  // namespace testresults_test
