// Problem type 2: the worked problems with scripted draws, the redraws, a sweep of drawn problems
// judged by what the boxes show, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vnk02_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

// The draws of one problem: ten digits, the question's block, then for choices 2..5 each block
// drawn (the question's own block first when given as a redraw) and the entry within it.
struct Draws {
  std::array<int, 10> digits;
  int questionBlock;                             // 0 fractions, 1 decimals, 2 percents
  std::array<std::vector<int>, 4> choiceBlocks;  // blocks drawn for choices 2..5, last kept
  std::array<int, 4> entryInBlock;               // 1..4: the block's entry 2..5
};

std::vector<float> Script(const Draws& d) {
  std::vector<float> r;
  for (int digit : d.digits) r.push_back(DrawFor(digit - 1, 9));
  r.push_back(DrawFor(d.questionBlock, 3));
  for (size_t c = 0; c < 4; ++c) {
    for (int block : d.choiceBlocks[c]) r.push_back(DrawFor(block, 3));
    r.push_back(DrawFor(d.entryInBlock[c] - 1, 4));
  }
  return r;
}

// The value a shown text stands for, to three decimals: a stacked fraction "a\nb", a decimal, or
// a percent. NaN for anything else.
double ValueShown(const std::string& shown) {
  const size_t br = shown.find('\n');
  if (br != std::string::npos) {
    const double a = std::stod(TrimBlanks(shown.substr(0, br))), b = std::stod(TrimBlanks(shown.substr(br + 1)));
    return std::round(1000 * a / b) / 1000;
  }
  const std::string t = TrimBlanks(shown);
  if (t.empty() || t.find_first_not_of("0123456789.%") != std::string::npos) return std::nan("");
  if (t.back() == '%') return std::stod(t.substr(0, t.size() - 1)) / 100;
  return std::stod(t);
}

// The question's value as the lesson shows it: "equal to .75?" or a stacked fraction beside
// "equal to: ".
double QuestionValue(const std::string& lesson) {
  const std::vector<std::string> lines = kwtest::Lines(lesson);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("equal to: ", 0) == 0 && i > 0 && i + 1 < lines.size())
      return ValueShown(lines[i - 1] + "\n" + lines[i + 1]);
    if (l.rfind("equal to ", 0) == 0 && l.back() == '?') return ValueShown(l.substr(9, l.size() - 10));
  }
  return std::nan("");
}

// The box whose text equals the question in value; 0 when none or more than one.
int RightBoxShown() {
  const double q = QuestionValue(display::frmVNK().pnlLesson->Transcript().Text());
  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  int right = 0, count = 0;
  for (int k = 1; k <= 4; ++k)
    if (std::fabs(ValueShown(boxes[static_cast<size_t>(k)]) - q) < 1e-9) right = k, ++count;
  return count == 1 ? right : 0;
}

using Vnk02 = kwtest::TypeTest<2>;

struct WorkedCase {
  const char* what;
  Draws draws;
  std::vector<int> order;             // box order of choices 1..4
  std::vector<std::string> question;  // lesson lines after the heading
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;  // lines the page shows, in this order
};

const std::vector<WorkedCase>& WorkedCases() {
  // Fractions 3/4, 1/2, 2/3, 1/8, 5/6: d1 = .75, p1 = 75, d4 = .125, p4 = 12.5.
  static const std::vector<WorkedCase> cases = {
      {"decimal question, percent key",
       {{3, 4, 1, 2, 2, 3, 1, 8, 5, 6}, 1, {{{0}, {2}, {1, 0}, {2}}}, {1, 1, 3, 4}},
       {3, 1, 4, 2},
       {"Rounding decimals, which choice is", "equal to .75?"},
       {"", ".75%", "75%", "1\n8", "1\n2", "None of\nthe above"},
       2,
       {"   .75", "The correct answer is (B):", "   75%"}},
      // 1/8 with 3/4, 2/3, 9/1, 5/6: entries 7, 10, 12 and 15 read 12, 1, .125% and 1.25%.
      {"fraction question, percent key",
       {{1, 8, 3, 4, 2, 3, 9, 1, 5, 6}, 0, {{{1}, {2}, {1}, {0, 2}}}, {1, 1, 4, 4}},
       {1, 2, 3, 4},
       {"Rounding decimals, which choice is", "1", "equal to:   ?", "8"},
       {"", "12.5%", "12", ".125%", "1", "None of the above"},
       1,
       {"The correct answer is (A):", "   12.5%"}},
      // 9/1 with 1/2, 2/3, 3/4, 5/6: 9 is 900%, d4 = .75, p4 = 75.
      {"percent question, fraction key",
       {{9, 1, 1, 2, 2, 3, 3, 4, 5, 6}, 2, {{{1}, {0}, {1}, {0}}}, {2, 2, 3, 4}},
       {4, 3, 2, 1},
       {"Rounding decimals, which choice is", "equal to 900%?"},
       {"", ".75", "2\n3", "75", "9\n1", "None of\nthe above"},
       4,
       {"   900%", "The correct answer is (D):", "9", "1"}},
  };
  return cases;
}

// The lines of a transcript from the first that reads first, trimmed of blanks (a stacked
// fraction's rows carry the blanks printed under it).
std::vector<std::string> LinesFrom(const std::string& transcript, const std::string& first) {
  std::vector<std::string> out;
  for (const std::string& l : kwtest::Lines(transcript))
    if (!out.empty() || l == first) out.push_back(TrimBlanks(l));
  return out;
}

TEST_F(Vnk02, WorkedProblemsShowTheirQuestionBoxesKeyAndExplanation) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(2),
                                     .draws = kwtest::Join({Script(c.draws), kwtest::ArrangementDraws(c.order, 4)}),
                                     .box = c.keyBox,
                                     .shot = "vnk02-" + std::to_string(&c - WorkedCases().data() + 1)});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_EQ(LinesFrom(run.lesson, "Rounding decimals, which choice is "), c.question);
    EXPECT_EQ(run.boxes, c.boxes);
    ASSERT_EQ(run.dialogs, 2u);
    EXPECT_EQ(run.verdict, "Correct");
    const std::string page = run.LastPage();
    EXPECT_TRUE(kwtest::LinesInOrder(kwtest::Lines(page), c.explanation)) << page;
    EXPECT_NE(kwtest::Joined(page).find("For example, .5 = 50 per 100 = 50%."), std::string::npos) << page;
  }
}

// A draw with two fractions of one three-decimal value, or with two equal choice texts, is
// thrown away with its digits; the problem after it is the first worked one.
TEST_F(Vnk02, RepeatedValuesOrTextsDrawAgain) {
  const WorkedCase& kept = WorkedCases()[0];
  struct Discarded {
    Draws draws;
    bool digitsOnly;  // two fractions alike: the redraw comes before the choices are drawn
  };
  const std::vector<Discarded> discarded = {
      // 2/4 and 1/2 are both .5.
      {{{2, 4, 1, 2, 2, 3, 1, 8, 5, 6}, 1, {{{0}, {2}, {0}, {2}}}, {1, 1, 3, 4}}, true},
      // 1/3 and 3/9 round alike.
      {{{1, 3, 3, 9, 2, 3, 1, 8, 5, 6}, 1, {{{0}, {2}, {0}, {2}}}, {1, 1, 3, 4}}, true},
      // Choices 2 and 4 are both fraction 2 (1/2).
      {{{3, 4, 1, 2, 2, 3, 1, 8, 5, 6}, 1, {{{0}, {2}, {0}, {2}}}, {1, 1, 1, 4}}, false},
      // Choice 5 repeats choice 3 (.75%), though choice 5 is never shown.
      {{{3, 4, 1, 2, 2, 3, 1, 8, 5, 6}, 1, {{{0}, {2}, {0}, {2}}}, {1, 1, 3, 1}}, false},
  };
  for (const Discarded& first : discarded) {
    std::vector<float> script = Script(first.draws);
    if (first.digitsOnly) script.resize(10);
    random.Push(script);
    random.Push(Script(kept.draws));
    random.Push(kwtest::ArrangementDraws(kept.order, 4));
    gTestLength = 1;
    gTestProblemNumber = 1;
    gTestResultCount = 0;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    kwtest::RunModuleOfType(2);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(student.answers[0].boxes, kept.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], "2");
  }
}

// In a test the answers are box numbers: the key in box 3 and a click on box 5.
TEST_F(Vnk02, TestRecordsBoxNumbersAndTheType) {
  const WorkedCase& c = WorkedCases()[0];
  random.Push(Script(c.draws));
  random.Push(kwtest::ArrangementDraws({2, 4, 1, 3}, 4));
  gTestLength = 3;
  gTestProblemNumber = 2;
  gTestResultCount = 1;
  kwtest::ScriptedStudent student;
  student.AnswerBox(5);
  kwtest::RunModuleOfType(2);
  ASSERT_TRUE(student.Finished());
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ(student.answers[0].boxes[3], "75%");
  EXPECT_EQ(gTestResultCount, 2);
  EXPECT_EQ(gTestAnswers[2], "5");
  EXPECT_EQ(gTestCorrectAnswers[2], "3");
  EXPECT_EQ(gTestProblemTypes[2], 2);
  EXPECT_NE(student.answers[0].lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
}

TEST_F(Vnk02, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(2)(12), platform::ProgramEnded);
}

// Problems drawn by the real generator: five distinct box texts, box 5 "None of the above" and
// never right, exactly one of boxes 1..4 equal to the question in value, and that box is the key
// a test records and the box the verdict calls right in practice.
TEST_F(Vnk02, EveryDrawnProblemHasDistinctBoxesAndOneRightBox) {
  std::map<std::string, int> forms;  // question form and key form -> count
  auto right = [&](const kwtest::Shown& shown) -> int {
    const std::array<std::string, 6>& boxes = shown.boxes;
    EXPECT_TRUE(boxes[5] == "None of the above" || boxes[5] == "None of\nthe above") << boxes[5];
    const int box = RightBoxShown();
    if (box != 0) {
      const std::string& key = boxes[static_cast<size_t>(box)];
      const std::string q = shown.lesson.find("equal to: ") != std::string::npos ? "fraction"
                            : shown.lesson.find("%?") != std::string::npos       ? "percent"
                                                                                 : "decimal";
      const std::string k = key.find('\n') != std::string::npos ? "fraction"
                            : key.back() == '%'                 ? "percent"
                                                                : "decimal";
      EXPECT_NE(q, k);
      ++forms[q + " " + k];
    }
    return box;
  };
  kwtest::Sweep({.entry = kwtest::ModuleOfType(2), .seed = 20240602, .right = right});
  // Every question form met both other forms as its key.
  EXPECT_EQ(forms.size(), 6u);
}

class Vnk02Runs : public kwtest::WithRealDrivers<Vnk02> {};

// A practice run through the practice driver and the dispatch table: the right answer, the same
// problem again answered wrong, its explanation, a new problem, and back to the practice menu;
// then a second run that leaves for the main menu.
TEST_F(Vnk02Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& cases = WorkedCases();
  random.Push(Script(cases[0].draws));
  random.Push(kwtest::ArrangementDraws(cases[0].order, 4));
  random.Push(Script(cases[1].draws));
  random.Push(kwtest::ArrangementDraws(cases[1].order, 4));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 2, 5, 2, seen);
  RunPractice(2);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRetriedThenNewAnswers(student, cases[0].boxes, cases[1].boxes));
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 2"), std::string::npos);
  EXPECT_NE(kwtest::Joined(seen.page).find("The correct answer is (B):"), std::string::npos);
  EXPECT_EQ(gReturnToMainMenu, 0);
  ASSERT_EQ(gSessionRecordCount, 1);
  // Type 02, two problems counted, the first right.
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "02002001");

  random.Push(Script(cases[2].draws));
  random.Push(kwtest::ArrangementDraws(cases[2].order, 4));
  kwtest::ScriptedStudent again;
  again.AnswerBox(4).Choose(5);
  RunPractice(2);
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(again.dialogs[0].verdict, "Correct");
  EXPECT_EQ(gReturnToMainMenu, 1);
  ASSERT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gSessionRecords[2].Format().substr(14, 8), "02001001");
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk02Runs, TestRunThroughTheRealWindows) {
  random.Push(kwtest::TestTypeDraws({2}));
  random.Push(Script(WorkedCases()[2].draws));
  random.Push(kwtest::ArrangementDraws(WorkedCases()[2].order, 4));
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(4);
  kwtest::LeaveTestResults(student, &rows);
  RunTest(1);
  ASSERT_TRUE(student.Finished());
  const std::string row = rows.empty() ? std::string() : rows[0];
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestAnswers[1], "4");
  EXPECT_EQ(gTestCorrectAnswers[1], "4");
  EXPECT_EQ(gTestProblemTypes[1], 2);
  EXPECT_NE(row.find("Decimals, fractions, percent"), std::string::npos) << row;
  EXPECT_EQ(row.substr(row.size() > 4 ? row.size() - 4 : 0), " yes") << row;
}

}  // namespace

}  // namespace vnk02_test
