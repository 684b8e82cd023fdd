// Problem type 6, the number line: worked problems with scripted draws, an invariant sweep read
// off the drawn figure and the boxes, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace vnk06_test {

using kwtest::DrawFor;
using namespace shell;

namespace {

// The draws of one problem, in the order the module makes them. The unit is accepted at once
// with c = 0 and e = f = 1, unless rejectFirst puts a rejected attempt (a = 1, c = -2) first.
struct Draws {
  bool noneRight;
  int form;
  int a;
  int X;
  int j3, up3, j4, up4;  // N[3] = N[j3] + 1 or - 1; N[4] = N[j4] + 2 or - 2
  int N5;
  std::vector<float> replacements;
  std::vector<float> order;  // DrawPermutation(4, 4), point-P question only
  bool rejectFirst = false;
};

std::vector<float> Script(const Draws& d) {
  std::vector<float> r = {d.noneRight ? 0.1f : 0.5f};
  if (d.rejectFirst) r.insert(r.end(), {DrawFor(1, 2), DrawFor(0, 9), DrawFor(0, 4), DrawFor(8, 9), DrawFor(8, 9)});
  const int span = 4 * d.a + 1;
  r.insert(r.end(), {DrawFor(d.form, 2), DrawFor(d.a - 1, 9), DrawFor(2 * d.a, 4 * d.a), DrawFor(0, 9), DrawFor(0, 9),
                     0.5f, DrawFor(d.X + 2 * d.a, span), DrawFor(d.j3 - 1, 2), DrawFor(d.up3, 2), DrawFor(d.j4 - 1, 2),
                     DrawFor(d.up4, 2), DrawFor(d.N5 + 2 * d.a, span)});
  r.insert(r.end(), d.replacements.begin(), d.replacements.end());
  r.insert(r.end(), d.order.begin(), d.order.end());
  return r;
}

// What the figure shows: the labels in drawing order, and each mark above the line (a letter or
// P) with the number at its place, read back from its pixel position.
struct Figure {
  std::vector<std::string> labels;
  double a = 0;
  std::vector<std::pair<std::string, double>> marks;
};

Figure ReadFigure() {
  const platform::Surface& g = *display::frmVNK().picGraph;
  Figure fig;
  // The scale runs from -1 to 42 across the box; 2a is the last label.
  auto units = [&](int px) { return -1 + px * 43.0 / g.InnerWidthPx(); };
  for (const auto& e : g.Transcript().Printed())
    if (e.y > g.InnerHeightPx() / 2) fig.labels.push_back(e.text);
  if (!fig.labels.empty()) fig.a = platform::Val(fig.labels.back()) / 2;
  for (const auto& e : g.Transcript().Printed())
    if (e.y <= g.InnerHeightPx() / 2) fig.marks.push_back({e.text, (units(e.x) - 21) * fig.a / 9});
  return fig;
}

// The right box worked out from what the student sees: the letter standing at the asked number,
// or the box showing the number at P; box 5 when none does. 0 when more than one would be right.
int RightBoxSeen() {
  const Figure fig = ReadFigure();
  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  const std::string question = kwtest::Joined(display::frmVNK().pnlLesson->Transcript().Text());
  const double near = fig.a / 18;
  int right = 5, found = 0;
  const auto at = question.find("represent the number ");
  if (at != std::string::npos) {
    const double X = platform::Val(question.substr(at + 21));
    for (size_t i = 0; i < fig.marks.size(); ++i)
      if (std::fabs(fig.marks[i].second - X) < near) right = static_cast<int>(i) + 1, ++found;
  } else {
    const double p = fig.marks.at(0).second;
    for (int k = 1; k <= 4; ++k)
      if (std::fabs(platform::Val(boxes[static_cast<size_t>(k)]) - p) < near) right = k, ++found;
  }
  return found > 1 ? 0 : right;
}

using Vnk06 = kwtest::TypeTest<6>;

struct WorkedCase {
  const char* name;
  Draws draws;
  std::string question;
  std::array<std::string, 6> boxes;
  std::vector<std::pair<std::string, double>> marks;
  int right;
  std::vector<std::string> explanation;  // found in this order on the page
};

const std::vector<WorkedCase>& WorkedCases() {
  // clang-format off
  static const std::vector<WorkedCase> cases = {
      {"point P, a = 9, X = 7: the two near neighbours give way to unrounded single numbers",
       {false, 1, 9, 7, 1, 1, 2, 0, 15, {0.6f, 0.25f, 0.125f},
        {DrawFor(2, 4), DrawFor(0, 3), DrawFor(1, 2), DrawFor(0, 1)}, true},
       "On the number line shown above, the point P approximates what number?",
       {"", "4.200001", "7", "-13.375", "-7", "None of the above"},
       {{"P", 7}},
       2,
       {"every point corresponds to a unique number,and every number has its place on the line.",
        "On the above line only -18, -9, 0, 9, and 18 are labeled.",
        "the distance between 9 and 18 is divided into three equal areas by two marks.",
        "So the distance from mark to mark is 18 - 9 divided by 3, or 9/3, which equals 3.",
        "estimate that the point P could correspond to 7.", "So the answer is 7.", "(Answer choice B)"}},
      {"letter question, a = 1: X moved off the letters, box E right",
       {true, 0, 1, 1, 1, 0, 2, 0, -2, {0.375f, 0.875f, 0.75f}, {}, false},
       "On the number line shown above, which letter could represent the number 1?",
       {"", "P", "Q", "R", "S", "None of the above"},
       {{"P", -2}, {"Q", -1}, {"R", 0}, {"S", 1.75}},
       5,
       {"On the above line only -2, -1, 0, 1, and 2 are labeled.",
        "the distance between 1 and 2 is divided", "2 - 1 divided by 3, or 1/3, which equals .3333333.",
        "we can find the numbers that P, Q, R, and S represent.", "   P =-2", "   Q =-1", "   R = 0", "   S = 1.8",
        "The answer is the letter which could correspond to 1.", "This letter is NONE OF THE ABOVE.",
        "(Answer choice E)"}},
      {"letter question, a = 3: X is the smallest number, so P is right",
       {false, 0, 3, -6, 1, 1, 2, 0, 2, {}, {}, false},
       "which letter could represent the number -6?",
       {"", "P", "Q", "R", "S", "None of the above"},
       {{"P", -6}, {"Q", -5}, {"R", 4}, {"S", 6}},
       1,
       {"only -6, -3, 0, 3, and 6 are labeled.", "6 - 3 divided by 3, or 3/3, which equals 1.", "   P =-6",
        "   Q =-5", "   R = 4", "   S = 6", "could correspond to -6.", "This letter is P.", "(Answer choice A)"}},
      {"point P at 0, a = 2: -X is 0 too and is replaced; box E right",
       {true, 1, 2, 0, 1, 1, 2, 1, -3, {0.25f}, {DrawFor(0, 4), DrawFor(0, 3), DrawFor(0, 2), DrawFor(0, 1)}, false},
       "the point P approximates what number?",
       {"", "-3", "-1.75", "1", "2", "None of the above"},
       {{"P", 0}},
       5,
       {"or 2/3, which equals .6666667.", "the point P could correspond to 0.", "So the answer is NONE OF THE ABOVE.",
        "(Answer choice E)"}},
      {"point P at a negative number: one blank before it",
       {false, 1, 9, -7, 1, 1, 2, 0, 15, {0.6f, 0.125f},
        {DrawFor(0, 4), DrawFor(0, 3), DrawFor(0, 2), DrawFor(0, 1)}, false},
       "the point P approximates what number?",
       {"", "-7", "7", "4.200001", "-13.375", "None of the above"},
       {{"P", -7}},
       1,
       {"the point P could correspond to -7.", "So the answer is -7.", "(Answer choice A)"}},
  };
  // clang-format on
  return cases;
}

// Each worked problem in practice (right box, verdict, explanation) and then in a test (the
// recorded correct box).
TEST_F(Vnk06, WorkedProblemsShowTheirFigureBoxesKeyAndExplanation) {
  display::FrmVNK& f = display::frmVNK();
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.name);
    moduleType = 6;
    gTestLength = 0;
    random.Push(Script(c.draws));
    kwtest::ScriptedStudent student;
    std::string page;
    int figurePixels = 0;
    Figure fig;
    student.When([] { return gAnswerClickMode != 0; }, [&] { fig = ReadFigure(); })
        .AnswerBox(c.right)
        .Choose(3)
        .When([&] { return !f.cmdProceed->isHidden(); },
              [&] {
                page = f.picExpWindowScrolling->Transcript().Text();
                figurePixels =
                    kwtest::CountPixels(f.picExpWindowScrolling->Image(), 16, 25, 16 + 543, 25 + 74, platform::kBlack);
              })
        .Proceed()
        .Choose(4);
    kwtest::RunModuleOfType(6);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    ASSERT_EQ(student.answers.size(), 1u);
    EXPECT_NE(kwtest::Joined(student.answers[0].lesson).find(c.question), std::string::npos)
        << student.answers[0].lesson;
    EXPECT_EQ(student.answers[0].boxes, c.boxes);
    ASSERT_EQ(student.dialogs.size(), 2u);
    EXPECT_EQ(student.dialogs[0].verdict, "Correct");

    const double a = c.draws.a;
    const std::vector<std::string> labels = {display::NumToText(-2 * a), display::NumToText(-a), "0",
                                             display::NumToText(a), display::NumToText(2 * a)};
    EXPECT_EQ(fig.labels, labels);
    ASSERT_EQ(fig.marks.size(), c.marks.size());
    for (size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(fig.marks[i].first, c.marks[i].first);
      EXPECT_NEAR(fig.marks[i].second, c.marks[i].second, a / 30) << c.marks[i].first;
    }

    const std::string joined = kwtest::Joined(page);
    size_t from = 0;
    for (const std::string& part : c.explanation) {
      const size_t at = joined.find(part, from);
      ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part << "\n" << page;
      from = at + part.size();
    }
    // The figure (its axis, ticks and labels in black) heads the page.
    EXPECT_GT(figurePixels, 500);

    // The same draws in a test: the recorded correct answer is the right box.
    random.Push(Script(c.draws));
    gTestLength = 3;
    gTestProblemNumber = 2;
    gTestResultCount = 0;
    const int wrong = c.right % 5 + 1;
    kwtest::ScriptedStudent tester;
    tester.AnswerBox(wrong);
    kwtest::RunModuleOfType(6);
    ASSERT_TRUE(tester.Finished());
    EXPECT_TRUE(tester.dialogs.empty());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(gTestResultCount, 1);
    EXPECT_EQ(gTestAnswers[1], std::to_string(wrong));
    EXPECT_EQ(gTestCorrectAnswers[1], std::to_string(c.right));
    EXPECT_EQ(gTestProblemTypes[1], 6);
    EXPECT_NE(tester.answers.at(0).lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
    EXPECT_EQ(tester.answers.at(0).boxes, c.boxes);
  }
}

TEST_F(Vnk06, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(6)(2), platform::ProgramEnded);
}

// Problems drawn by the real generator, in a test and in practice: every problem shows four
// distinct texts besides "None of the above", and exactly one box is right by what the figure
// shows, which is the box recorded as correct and the box the verdict calls right.
TEST_F(Vnk06, EveryDrawnProblemHasDistinctBoxesAndOneRightBox) {
  moduleType = 6;
  std::map<std::pair<bool, int>, int> seen;  // (letter question, right box) -> count
  auto right = [&](const kwtest::Shown& shown) -> int {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    const Figure fig = ReadFigure();
    EXPECT_EQ(fig.labels.size(), 5u);
    const bool letters = fig.marks.size() == 4;
    if (letters) {
      for (size_t i = 1; i < 4; ++i) EXPECT_LT(fig.marks[i - 1].second, fig.marks[i].second);  // P leftmost
    }
    const int box = RightBoxSeen();
    ++seen[{letters, box}];
    return box;
  };
  kwtest::Sweep({.entry = kwtest::ModuleOfType(6), .seed = 20240606, .right = right});
  // Both questions, every letter box and box E came up.
  for (bool letters : {true, false})
    for (int k = 1; k <= 5; ++k) EXPECT_GT((seen[{letters, k}]), 0) << letters << " " << k;
}

// A practice run through the practice driver and the dispatch table: a wrong answer, the same
// problem again (same boxes, no new draws), the right answer, a new problem, its explanation, and
// back to the main menu.
TEST_F(Vnk06, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  const std::vector<WorkedCase>& cases = WorkedCases();
  random.Push(Script(cases[0].draws));  // point P at 7, box B right
  random.Push(Script(cases[1].draws));  // letters, box E right
  kwtest::ScriptedStudent student;
  std::string heading, page;
  bool pictureShown = false;
  // For a person to look at: each question and the explanation of the second.
  auto grab = [](const char* name) { return [name] { kwtest::SaveScreenshot(name); }; };
  auto awaited = [] { return gAnswerClickMode != 0; };
  student.When(awaited, grab("vnk06-point.png"))
      .AnswerBox(1)
      .Choose(1)
      .AnswerBox(2)
      .Choose(2)
      .When(awaited, grab("vnk06-letters.png"))
      .AnswerBox(5)
      .Choose(3)
      .AtExplanation([&] {
        display::FrmVNK& f = display::frmVNK();
        heading = f.pnlLesson->Transcript().Text();
        page = f.picExpWindowScrolling->Transcript().Text();
        pictureShown = f.picExpWindowScrolling->Shown();
        grab("vnk06-explanation.png")();
      })
      .Proceed()
      .Choose(5);
  const int before = gSessionRecordCount;
  RunPractice(6);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);

  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectWrongRightRightHiddenDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[0].boxes, cases[0].boxes);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.answers[2].boxes, cases[1].boxes);
  EXPECT_NE(heading.find("EXPLANATION: PROBLEM TYPE 6"), std::string::npos);
  EXPECT_NE(kwtest::Joined(page).find("This letter is NONE OF THE ABOVE."), std::string::npos);
  EXPECT_TRUE(pictureShown);
  EXPECT_EQ(gReturnToMainMenu, 1);
  EXPECT_EQ(gProblemSeed, 0);  // index-answer modules leave the seed alone
  ASSERT_EQ(gSessionRecordCount, before + 1);
  // Two problems counted, the first answer of the first wrong: type 06, 2 attempted, 1 correct.
  EXPECT_EQ(gSessionRecords[static_cast<size_t>(gSessionRecordCount)].Format().substr(12, 10), "9906002001");
}

// A one-problem test through the test driver, ending at the results form and its main-menu
// button: the answer is recorded as box numbers and the results list it as wrong.
TEST_F(Vnk06, TestRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  random.Push(kwtest::TestTypeDraws({6}));
  random.Push(Script(WorkedCases()[2].draws));  // letters, box A right
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(4);
  kwtest::LeaveTestResults(student, &rows);
  RunTest(1);
  ASSERT_TRUE(student.Finished());
  const std::string row = rows.empty() ? std::string() : rows[0];
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestAnswers[1], "4");
  EXPECT_EQ(gTestCorrectAnswers[1], "1");
  EXPECT_EQ(gTestProblemTypes[1], 6);
  EXPECT_NE(row.find("The number line"), std::string::npos) << row;
  EXPECT_EQ(row.substr(row.size() > 3 ? row.size() - 3 : 0), " no") << row;
  EXPECT_EQ(gTestLength, 0);
}

}  // namespace

}  // namespace vnk06_test
