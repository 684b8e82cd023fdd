// Type 35 (absolute-value distances), module VNK35: problems with scripted draws, a sweep with the
// real generator checked against the story, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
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

namespace vnk35_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::LetterOrderDraws;
using kwtest::ValueDraws;
using Lines = std::vector<std::string>;

namespace {

// The draws of one problem after the seeding step, by the values they give: the "None of the
// above" draw (6 makes the key "E"), k, m and d, the eight distractor numbers 9..27 of each try,
// the two coins (position "current" when the first is 1, direction "away from" when the second
// is 1) and the box order.
struct Walk {
  int none, k, m, d;
  std::vector<std::array<int, 8>> distractors;
  int current, away;
  std::array<int, 3> order = {1, 2, 3};
};
std::vector<float> WalkDraws(const Walk& w) {
  std::vector<float> out = Join({ValueDraws({w.none}, 6), ValueDraws({w.k - 1}, 5), ValueDraws({w.m, w.d - 9}, 9)});
  for (const auto& eight : w.distractors) {
    std::vector<int> drawn;
    for (int v : eight) drawn.push_back(v - 8);
    out = Join({out, ValueDraws(drawn, 19)});
  }
  return Join({out, {DrawFor(w.current, 2), DrawFor(w.away, 2)}, LetterOrderDraws(w.order)});
}

using Vnk35 = kwtest::TypeTest<35>;

struct WalkCase {
  const char* name;
  Walk draws;
  Lines question;
  std::array<std::string, 4> boxes;  // A..D
  int keyBox;
};

const std::array<int, 8> kDistractors = {19, 10, 11, 12, 9, 13, 14, 15};

TEST_F(Vnk35, ProblemsQuestionsAndChoices) {
  const WalkCase cases[] = {
      // The distractor pair (19, 9) over 3 reads " 19/3 or 3": 9/3 loses its denominator.
      {"current position, away from home",
       {1, 3, 5, 16, {kDistractors}, 1, 1, {3, 1, 4}},
       {"A man begins 16 miles from his home.", "He then moves a distance of X miles ", "away from home.",
        "If he now moves a distance of 4 times X", "miles from his current position toward",
        "home, he would be 5 miles from home.", "What is the distance X?"},
       {" 10/3 or 13/3", " 7 or 11/3", " 11/3 or 14/3", " 19/3 or 3"},
       2},
      // The first distractors hold the true pair the other way round (11, 13) and are drawn
      // again; one mile is singular; halves reduce over 2, and 4/4 to 1.
      {"original position, one mile",
       {2, 4, 1, 12, {{11, 9, 10, 14, 13, 15, 16, 17}, {12, 9, 10, 14, 20, 15, 16, 17}}, 0, 0, {1, 2, 3}},
       {"A man begins 12 miles from his home.", "He then moves a distance of X miles ", "toward home.",
        "If he had gone a distance of 4 times X", "miles from his original position toward",
        "home, he would be 1 mile from home.", "What is the distance X?"},
       {" 13/4 or 11/4", " 3 or 5", " 9/4 or 15/4", " 5/2 or 4"},
       1},
      // Key "E": the boxes show the four distractor pairs; toward home from the current
      // position with k 2 reads "1 times X".
      {"current position toward home, none of the above",
       {6, 2, 3, 15, {kDistractors}, 1, 0, {1, 2, 3}},
       {"A man begins 15 miles from his home.", "He then moves a distance of X miles ", "toward home.",
        "If he now moves a distance of 1 times X", "miles from his current position toward",
        "home, he would be 3 miles from home.", "What is the distance X?"},
       {" 19/2 or 9/2", " 5 or 13/2", " 11/2 or 7", " 6 or 15/2"},
       5},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random,
        {.entry = kwtest::ModuleOfType(35), .draws = WalkDraws(c.draws), .box = c.keyBox, .proceeds = 0});
    ASSERT_TRUE(run.finished);
    kwtest::ExpectRightOfFour(run, c.question, c.boxes);
  }
}

// ---- Sweep with the real generator ---------------------------------------------------------

// A choice's two values: " 19/3 or 3" gives 19/3 and 3.
std::array<double, 2> ChoiceValues(const std::string& box) {
  std::smatch m;
  EXPECT_TRUE(std::regex_match(box, m, std::regex(R"( (\d+)(?:/([2-6]))? or (\d+)(?:/([2-6]))?)"))) << box;
  if (m.empty()) return {0, 0};
  auto value = [&](int at) { return std::stod(m[at]) / (m[at + 1].matched ? std::stod(m[at + 1]) : 1); };
  return {value(1), value(3)};
}

// The two distances X that the story allows, from |d - kX| = m.
std::array<double, 2> Distances(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  EXPECT_TRUE(std::regex_search(
      text, m,
      std::regex(R"(A man begins (\d+) miles from his home\. He then moves a distance of X miles  (toward|away from) )"
                 R"(home\. If he (had gone|now moves) a distance of (\d) times X miles from his (original|current) )"
                 R"(position toward home, he would be (\d) miles? from home\. What is the distance X\?)")));
  if (m.empty()) return {0, 0};
  const double d = std::stod(m[1]), shown = std::stod(m[4]), end = std::stod(m[6]);
  EXPECT_EQ(m[3] == "had gone", m[5] == "original");
  EXPECT_EQ(end == 1, m[0].str().find(" 1 mile from") != std::string::npos);
  // From the current position the first move counts too: X toward home, or X away from it.
  const double k = m[5] == "original" ? shown : m[2] == "toward" ? shown + 1 : shown - 1;
  return {(d + end) / k, (d - end) / k};
}

TEST_F(Vnk35, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    const auto x = Distances(shown.lesson);
    return kwtest::OnlyRightBoxOrNone(shown, [&](const std::string& box) {
      const auto v = ChoiceValues(box);
      // Either order would be a right answer.
      return (v[0] == x[0] && v[1] == x[1]) || (v[0] == x[1] && v[1] == x[0]);
    });
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(35), .seed = 35350535, .right = right, .typeText = "35"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk35Runs = kwtest::WithRealDrivers<Vnk35>;

// A wrong answer, the right one on the retry, the explanation (two stored pictures, no text), a
// new problem answered wrong, and back to the practice menu.
TEST_F(Vnk35Runs, Practice) {
  random.Push(WalkDraws({1, 3, 5, 16, {kDistractors}, 1, 1, {3, 1, 4}}));
  random.Push(WalkDraws({6, 2, 3, 15, {kDistractors}, 1, 0, {1, 2, 3}}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  bool pictures = false;
  student.When([] { return kwtest::AnswerAwaited(); }, [] { kwtest::SaveScreenshot("vnk35-question.png"); });
  kwtest::QueueExplainedTour(student, 1, 2, 4, seen, [&] {
    pictures = kwtest::ExplanationShowsPictures(4, 29);
    kwtest::SaveScreenshot("vnk35-explanation.png");
  });
  RunPractice(35);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.dialogs.size(), 4u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_FALSE(student.dialogs[2].verdictShown);
  EXPECT_EQ(student.dialogs[3].verdict, "Incorrect");
  kwtest::ExpectRetriedThenNewAnswers(
      student, {"", " 10/3 or 13/3", " 7 or 11/3", " 11/3 or 14/3", " 19/3 or 3", "None of the above"},
      {"", " 19/2 or 9/2", " 5 or 13/2", " 11/2 or 7", " 6 or 15/2", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 35"), std::string::npos);
  EXPECT_EQ(seen.page, "");
  EXPECT_TRUE(pictures);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9935002000");
}

// A one-problem test: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk35Runs, Test) {
  kwtest::ExpectOneProblemTest(random, 35, WalkDraws({1, 3, 5, 16, {kDistractors}, 1, 1, {3, 1, 4}}), 2, "B");
}

}  // namespace

}  // namespace vnk35_test
