// Type 23 (area and perimeter), module VNK23: problems with scripted draws, the key of each new
// problem, a sweep with the real generator checked against the question, and whole runs through
// the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vnk23_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::LetterOrderDraws;
using kwtest::QuestionLines;
using kwtest::ValueDraws;
using Lines = std::vector<std::string>;

namespace {

// The draws of one problem after the seeding step: x1..x6, shape, relation, the key-slot draw g
// (slot Int((g + 1) / 2)), h (asks d1 when 0, d2 when 1) and the box order o1..o3.
struct Figure {
  std::vector<int> x;
  int shape, relation, g, h;
  std::array<int, 3> order = {1, 2, 3};
};
std::vector<float> FigureDraws(const Figure& f) {
  std::vector<int> drawn;
  for (int v : f.x) drawn.push_back(v - 1);
  return Join({ValueDraws(drawn, 10),
               {DrawFor(f.shape, 4), DrawFor(f.relation, 4), DrawFor(f.g, 9), DrawFor(f.h, 2)},
               LetterOrderDraws(f.order)});
}

using Vnk23 = kwtest::TypeTest<23>;

struct FigureCase {
  const char* name;
  Figure draws;
  Lines question;
  std::array<std::string, 5> boxes;  // A..E
  int keyBox;
  Lines page;  // the ten lines, as the page's transcript reads them (a raised 2 reads "2")
};

TEST_F(Vnk23, ProblemsQuestionsBoxesKeysAndExplanations) {
  const FigureCase cases[] = {
      // x5 = 3 and x6 = 9 in that order: the triangle's words change places, so the altitude is
      // the smaller; relation 2 gives "3 more than twice".
      {"triangle, twice, base asked",
       {{2, 4, 5, 6, 3, 9}, 1, 2, 5, 1, {3, 1, 4}},
       {"You are given a triangle.", "The area is 13.5.", "You are also given that the base is 3",
        "more than twice the altitude.", "What is the base?"},
       {"9", "2", "3", "4", "None of the above"},
       1,
       {"Let A = altitude, and let B = base.  ", "The area of a triangle is BA/2.",
        "So from area = 13.5 we get BA =  27.  ", "The other statement, as a formula, is", "  B = 2A+3.  ",
        "Substitute this into the area formula", "to get (2A+3)A =  27.  ", "Rearrange to get 2A2+3A-27 = 0.",
        "Factoring, we have (A-3)(2A+9) = 0.  ", "Solving we get A =  3, and B = 2A+3 =  9."}},
      // The perimeter rectangle keeps x4 in slot 4; key slot 0 puts the width in no box.
      {"perimeter rectangle, width asked, none of the above",
       {{2, 3, 4, 5, 7, 8}, 3, 1, 0, 0},
       {"You are given a rectangle.", "The area is 56.", "You are also given that the perimeter", "is 30.",
        "What is the width?"},
       {"2", "3", "4", "5", "None of the above"},
       5,
       {"Let W = width, and let L = length.  ", "The area of a rectangle is LW.",
        "So from area = 56 we get LW =  56.  ", "The perimeter formula is P = 2L + 2W, so we",
        "have 2L + 2W = 30, so L = -W+15.  ", "Substitute this into the area formula", "to get (-W+15)W =  56.  ",
        "Rearrange to get -W2+15W-56 = 0.", "Factoring, we have (W-7)(-W+8) = 0.  ",
        "Solving we get W =  7, and L = -W+15 =  8."}},
      // x5 > x6: the values change places and the words stay, so the base is the smaller; key
      // slot 4 takes the asked altitude in the place of the other dimension.
      {"parallelogram, less than, altitude asked in slot 4",
       {{2, 3, 4, 5, 9, 6}, 0, 0, 8, 1, {4, 3, 2}},
       {"You are given a parallelogram.", "The area is 54.", "You are also given that the base is 3",
        "less than the altitude.", "What is the altitude?"},
       {"9", "4", "3", "2", "None of the above"},
       1,
       {"Let B = base, and let A = altitude.  ", "The area of a parallelogram is AB.",
        "So from area = 54 we get AB =  54.  ", "The other statement, as a formula, is", "B = A - 3, or A = B+3.  ",
        "Substitute this into the area formula", "to get (B+3)B =  54.  ", "Rearrange to get B2+3B-54 = 0.",
        "Factoring, we have (B-6)(B+9) = 0.  ", "Solving we get B =  6, and A = B+3 =  9."}},
      // A difference of 0: the fact is the base phrase alone, and the quadratic has no middle term.
      {"rectangle, three times, width asked",
       {{2, 4, 5, 6, 3, 9}, 2, 3, 3, 0, {1, 2, 3}},
       {"You are given a rectangle.", "The area is 27.", "You are also given that the length is",
        "three times the width.", "What is the width?"},
       {"2", "3", "5", "9", "None of the above"},
       2,
       {"Let W = width, and let L = length.  ", "The area of a rectangle is LW.",
        "So from area = 27 we get LW =  27.  ", "The other statement, as a formula, is", "  L = 3W.  ",
        "Substitute this into the area formula", "to get (3W)W =  27.  ", "Rearrange to get 3W2-27 = 0.",
        "Factoring, we have (W-3)(3W+9) = 0.  ", "Solving we get W =  3, and L = 3W =  9."}},
      // A half area, doubled in the explanation.
      {"triangle, more than, altitude asked",
       {{2, 4, 6, 7, 3, 5}, 1, 1, 1, 0, {2, 1, 3}},
       {"You are given a triangle.", "The area is 7.5.", "You are also given that the base is 2",
        "more than the altitude.", "What is the altitude?"},
       {"4", "3", "6", "5", "None of the above"},
       2,
       {"Let A = altitude, and let B = base.  ", "The area of a triangle is BA/2.",
        "So from area = 7.5 we get BA =  15.  ", "The other statement, as a formula, is", "  B = A+2.  ",
        "Substitute this into the area formula", "to get (A+2)A =  15.  ", "Rearrange to get A2+2A-15 = 0.",
        "Factoring, we have (A-3)(A+5) = 0.  ", "Solving we get A =  3, and B = A+2 =  5."}},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random, {.entry = kwtest::ModuleOfType(23), .draws = FigureDraws(c.draws), .box = c.keyBox});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_EQ(QuestionLines(run.lesson), c.question);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(run.boxes[k + 1], c.boxes[k]) << "box " << k + 1;
    EXPECT_EQ(run.verdict, "Correct");
    EXPECT_EQ(kwtest::Lines(run.LastPage()), c.page);
    EXPECT_EQ(gProblemSeed, -3);
  }
}

// Every new problem starts with an empty key: a key "E" that a problem without its true value
// in a box left behind never judges the next problem. A retry keeps the problem and its key.
TEST_F(Vnk23, EachNewProblemFindsItsOwnKey) {
  random.Push(FigureDraws({{2, 3, 4, 5, 7, 8}, 3, 1, 0, 0}));  // no box shows the width
  random.Push(FigureDraws({{2, 4, 5, 6, 3, 9}, 1, 2, 1, 1}));  // the base in slot 1, box A
  kwtest::ScriptedStudent student;
  student.AnswerBox(5).Choose(2).AnswerBox(5).Choose(1).AnswerBox(1).Choose(4);
  kwtest::RunModuleOfType(23);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.dialogs.size(), 3u);
  EXPECT_EQ(student.dialogs[0].verdict, "Correct");
  EXPECT_EQ(student.dialogs[1].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[2].verdict, "Correct");
  EXPECT_EQ(student.answers[1].boxes, (std::array<std::string, 6>{"", "9", "4", "5", "3", "None of the above"}));
  EXPECT_EQ(student.answers[2].boxes, student.answers[1].boxes);
  EXPECT_EQ(student.answers[2].lesson, student.answers[1].lesson);
}

// ---- Sweep with the real generator ---------------------------------------------------------

// The asked dimension worked out from the question alone.
double AskedDimension(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(You are given a (parallelogram|triangle|rectangle)\. )")));
  const std::string shape = m[1];
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(The area is (\d+(\.5)?)\. )")));
  const double product = std::stod(m[1]) * (shape == "triangle" ? 2 : 1);
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(What is the (\w+)\?)")));
  const std::string asked = m[1];
  std::map<std::string, double> dims;
  if (std::regex_search(text, m, std::regex(R"(that the perimeter is (\d+)\. )"))) {
    EXPECT_EQ(shape, "rectangle");
    const double half = std::stod(m[1]) / 2, root = std::sqrt(half * half - 4 * product);
    dims = {{"width", (half - root) / 2}, {"length", (half + root) / 2}};
  } else {
    EXPECT_TRUE(std::regex_search(
        text, m, std::regex(R"(that the (\w+) is (?:(\d+) (more|less) than )?(?:(twice|three times) )?the (\w+)\. )")));
    const double n = m[2].matched ? std::stod(m[2]) * (m[3] == "less" ? -1 : 1) : 0;
    const double k = m[4] == "twice" ? 2 : m[4] == "three times" ? 3 : 1;
    // S = k T + n and S T = product.
    const double T = (-n + std::sqrt(n * n + 4 * k * product)) / (2 * k);
    dims = {{m[5], T}, {m[1], k * T + n}};
    EXPECT_EQ(dims.size(), 2u);
  }
  EXPECT_EQ(dims.count(asked), 1u) << asked;
  const double v = dims[asked];
  EXPECT_EQ(v, std::round(v));
  if (shape == "rectangle") {
    EXPECT_LT(dims["width"], dims["length"]);
  }
  return v;
}

TEST_F(Vnk23, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    return kwtest::BoxShowingNumber(shown, AskedDimension(shown.lesson), 1e-6, R"(\d+)");
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(23), .seed = 23230523, .right = right, .typeText = "23"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk23Runs = kwtest::WithRealDrivers<Vnk23>;

// A wrong answer, the right one on a retry, the explanation, a new problem answered wrong, and
// back to the practice menu.
TEST_F(Vnk23Runs, Practice) {
  random.Push(FigureDraws({{2, 4, 5, 6, 3, 9}, 1, 2, 5, 1, {3, 1, 4}}));
  random.Push(FigureDraws({{2, 3, 4, 5, 7, 8}, 3, 1, 0, 0}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When([] { return kwtest::AnswerAwaited(); }, [] { kwtest::SaveScreenshot("vnk23-question.png"); });
  kwtest::QueueExplainedTour(student, 2, 1, 1, seen);
  RunPractice(23);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.dialogs.size(), 4u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_FALSE(student.dialogs[2].verdictShown);
  EXPECT_EQ(student.dialogs[3].verdict, "Incorrect");
  kwtest::ExpectRetriedThenNewAnswers(student, {"", "9", "2", "3", "4", "None of the above"},
                                      {"", "2", "3", "4", "5", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 23"), std::string::npos);
  EXPECT_NE(seen.page.find("Factoring, we have (A-3)(2A+9) = 0."), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9923002000");
}

// A one-problem test: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk23Runs, Test) {
  kwtest::ExpectOneProblemTest(random, 23, FigureDraws({{2, 3, 4, 5, 7, 8}, 3, 1, 0, 0}), 5, "E");
}

}  // namespace

}  // namespace vnk23_test
