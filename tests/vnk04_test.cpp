// Problem type 4, the literal equation C=K(F-G)/L: worked problems with scripted draws, a sweep
// of drawn problems judged by what the student sees, and whole runs through the real windows.
#include "support/Expression.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vnk04_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

// The draws of a symbolic problem: the key draw (0 makes "E" the key), the variant, the asked
// letter (K, L, F, G as 1..4), then the box order (boxes A to D; the draws fix A to C).
std::vector<float> Symbolic(int keyDraw, int asked, const std::vector<int>& order) {
  std::vector<float> r = {DrawFor(keyDraw, 9), DrawFor(0, 2), DrawFor(asked - 1, 4)};
  for (size_t k = 0; k < 3; ++k) r.push_back(DrawFor(order[k] - 1, 4));  // the fourth box takes the rest
  return r;
}

// A numeric problem: the key draw, the variant, the asked letter (C, K, L, F, G as 1..5), the
// four different numbers L, F, G and K/L, then the box order.
std::vector<float> Numeric(int keyDraw, int asked, const std::array<int, 4>& d, const std::vector<int>& order) {
  std::vector<float> r = {DrawFor(keyDraw, 9), DrawFor(1, 2), DrawFor(asked - 1, 5)};
  for (int v : d) r.push_back(DrawFor(v - 1, 6));
  for (size_t k = 0; k < 3; ++k) r.push_back(DrawFor(order[k] - 1, 4));  // the fourth box takes the rest
  return r;
}

// The asked letter, the given values (numeric variant) and the right box, worked out from what
// the lesson and the boxes show; 5 when no box is right, 0 when more than one is.
struct Seen {
  char asked = '?';
  bool numeric = false;
  std::map<char, double> given;
  int right = 0;
};

Seen ReadProblem(const std::string& transcript, const std::array<std::string, 6>& boxes) {
  Seen s;
  const std::string lesson = kwtest::Joined(transcript);
  const size_t express = lesson.find("Express ");
  const size_t find = lesson.find("Find the value of ");
  if (express != std::string::npos) s.asked = lesson[express + 8];
  if (find != std::string::npos) {
    s.numeric = true;
    s.asked = lesson[find + 18];
    for (const std::string& raw : kwtest::Lines(transcript)) {
      const std::string l = TrimBlanks(raw);
      if (l.size() < 3 || l[1] != '=' || l.find("C=K") == 0) continue;
      for (size_t at = 0; at < l.size();) {
        const size_t eq = l.find('=', at);
        if (eq == std::string::npos) break;
        s.given[l[eq - 1]] = std::stod(l.substr(eq + 1));
        at = eq + 1;
      }
    }
  }
  int count = 0;
  if (s.numeric) {
    // The fifth letter from the equation.
    std::map<char, double> v = s.given;
    const double C = v['C'], K = v['K'], L = v['L'], F = v['F'], G = v['G'];
    const std::map<char, double> solved = {{'C', K * (F - G) / L},
                                           {'K', C * L / (F - G)},
                                           {'L', K * (F - G) / C},
                                           {'F', C * L / K + G},
                                           {'G', F - C * L / K}};
    const double want = solved.at(s.asked);
    for (int k = 1; k <= 4; ++k)
      if (std::fabs(std::stod(boxes[static_cast<size_t>(k)]) - want) < 0.00005) s.right = k, ++count;
  } else {
    // Two sets of values that satisfy the equation: the right formula gives the asked letter.
    const std::array<std::map<char, double>, 2> sets = {
        std::map<char, double>{{'K', 2}, {'L', 3}, {'F', 7}, {'G', 1}, {'C', 4}},
        std::map<char, double>{{'K', 5}, {'L', 2}, {'F', 3}, {'G', 7}, {'C', -10}}};
    for (int k = 1; k <= 4; ++k) {
      bool right = true;
      const std::string& box = boxes[static_cast<size_t>(k)];
      // Letters, brackets and signs only: no number stands in a formula.
      EXPECT_EQ(box.find_first_not_of("CKLFG()+-/"), std::string::npos) << "not a formula: " << box;
      for (const auto& values : sets) {
        const std::optional<double> v = kwtest::ExpressionValue(box, values);
        EXPECT_TRUE(v.has_value()) << "not a formula: " << box;
        right = right && v && std::fabs(*v - values.at(s.asked)) < 1e-9;
      }
      // A formula that still holds the asked letter does not solve for it.
      right = right && box.find(s.asked) == std::string::npos;
      if (right) s.right = k, ++count;
    }
  }
  if (count == 0) s.right = 5;
  if (count > 1) s.right = 0;
  return s;
}

using Vnk04 = kwtest::TypeTest<4>;

struct WorkedCase {
  const char* what;
  std::vector<float> draws;
  std::vector<std::string> question;  // lesson lines below the heading, trimmed
  std::array<std::string, 6> boxes;
  std::string key;
};

const std::vector<WorkedCase>& WorkedCases() {
  const std::string equation = "You are given the equation  C=K(F-G)/L.";
  static const std::vector<WorkedCase> cases = {
      {"symbolic, K asked",
       Symbolic(4, 1, {1, 2, 3, 4}),
       {equation, "Express K in terms of the other", "variables."},
       {"", "CL/(F-G)", "CL/(G-F)", "CL(F-G)", "CK/(F-G)", "None of the above"},
       "A"},
      {"symbolic, G asked, shuffled",
       Symbolic(8, 4, {3, 1, 4, 2}),
       {equation, "Express G in terms of the other", "variables."},
       {"", "F+CLK", "F-CL/K", "F-CLK", "F+CL/K", "None of the above"},
       "B"},
      {"symbolic, L asked, key E: the right formula is replaced by a wrong one",
       Symbolic(0, 2, {2, 1, 3, 4}),
       {equation, "Express L in terms of the other", "variables."},
       {"", "K(F-G)C", "K(F+G)/C", "K(G-F)C", "K(G-F)/C", "None of the above"},
       "E"},
      // The replacement for F differs from the other three, so no box is turned into a number.
      {"symbolic, F asked, key E: four different wrong formulas",
       Symbolic(0, 3, {4, 3, 2, 1}),
       {equation, "Express F in terms of the other", "variables."},
       {"", "CLK+G", "CK/L-G", "CL/K-G", "CK/L+G", "None of the above"},
       "E"},
      {"numeric, C asked with L = 1: two choices equal to C are moved apart in steps of 1",
       Numeric(3, 1, {1, 5, 2, 3}, {1, 2, 3, 4}),
       {equation, "The following values are given:", "K=3  L=1  F=5  G=2", "Find the value of C."},
       {"", "9", "10", "21", "11", "None of the above"},
       "A"},
      {"numeric, K asked: a fraction shows four decimals with its 0",
       Numeric(5, 2, {3, 5, 1, 2}, {2, 4, 1, 3}),
       {equation, "The following values are given:", "C=8  L=3  F=5  G=1", "Find the value of K."},
       {"", "0.1667", "4", "6", "2", "None of the above"},
       "C"},
      {"numeric, G asked, key E: a negative C, the true value moved by 1",
       Numeric(0, 5, {2, 1, 4, 3}, {1, 2, 3, 4}),
       {equation, "The following values are given:", "C=-9  K=6  L=2  F=1", "Find the value of G."},
       {"", "5", "-2", "19", "28", "None of the above"},
       "E"},
  };
  return cases;
}

std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (!TrimBlanks(l).empty()) out.push_back(TrimBlanks(l));
  return out;
}

TEST_F(Vnk04, WorkedProblemsShowQuestionBoxesAndRecordTheirKey) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(4),
                                     .draws = c.draws,
                                     .box = 2,
                                     .shot = "vnk04-" + std::to_string(&c - WorkedCases().data() + 1),
                                     .inTest = true});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_EQ(Trimmed(kwtest::QuestionLines(run.lesson)), c.question);
    EXPECT_EQ(run.boxes, c.boxes);
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 4);
    EXPECT_EQ(gProblemSeed, -1);
  }
}

// Problems drawn by the real generator, judged by what the student sees: the formulas are
// evaluated with values that satisfy the equation, the numbers checked against the equation
// solved for the asked letter. Box texts differ, no formula turns into a bare number, exactly one
// box is right or none (then "E"), and the test record and the practice verdict agree.
TEST_F(Vnk04, EveryDrawnProblemHasOneRightBox) {
  std::map<std::string, int> kinds;
  auto rightShown = [&](const std::string& lesson, const std::array<std::string, 6>& boxes) -> int {
    const Seen s = ReadProblem(lesson, boxes);
    for (int k = 1; k <= 4 && !s.numeric; ++k)
      EXPECT_NE(boxes[static_cast<size_t>(k)].find_first_of("CKLFG"), std::string::npos)
          << boxes[static_cast<size_t>(k)];
    EXPECT_NE(s.right, 0) << "two boxes right";
    ++kinds[std::string(1, s.asked) + (s.numeric ? " numeric" : " symbolic") + (s.right == 5 ? " E" : "")];
    return s.right;
  };
  auto right = [&](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    return rightShown(shown.lesson, shown.boxes);
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(4), .seed = 20240604, .right = right, .problems = 3000, .typeText = "4"});
  kwtest::ExpectEveryBoxRight(keys);
  // Four letters asked symbolically, five numerically, each with and without the key "E".
  EXPECT_EQ(kinds.size(), 18u);
}

class Vnk04Runs : public kwtest::WithRealDrivers<Vnk04> {};

// A practice run through the practice driver and the dispatch table: a wrong answer, the same
// problem again answered right, its explanation (two stored pictures), a new problem, and back
// to the practice menu.
TEST_F(Vnk04Runs, PracticeRunThroughTheRealWindows) {
  random.Push(WorkedCases()[1].draws);  // G asked, key B
  random.Push(WorkedCases()[5].draws);  // K asked, key C
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  bool pictures = false;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen, [&] {
    pictures = kwtest::ExplanationShowsPictures(3, 12);
    kwtest::SaveScreenshot("vnk04-explanation.png");
  });
  RunPractice(4);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.answers[2].boxes, WorkedCases()[5].boxes);
  ASSERT_EQ(student.dialogs.size(), 4u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_EQ(student.dialogs[2].verdict, "");
  EXPECT_EQ(student.dialogs[3].verdict, "Correct");
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 4"), std::string::npos);
  EXPECT_EQ(seen.page, "");
  EXPECT_TRUE(pictures);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  // Type 04, two problems counted, one right (the retry is not counted).
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "04002001");
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk04Runs, TestRunThroughTheRealWindows) {
  kwtest::ExpectOneProblemTest(random, 4, WorkedCases()[6].draws, 5, "E");
}

}  // namespace

}  // namespace vnk04_test
