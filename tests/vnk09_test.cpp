// Problem type 9, determining a function from its domain and range: worked problems with
// scripted draws, a sweep of drawn problems judged by what the student sees, and whole runs
// through the real windows.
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
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vnk09_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

// The draws of one attempt at the numbers: c1..c5, w + 5 and the form.
struct Numbers {
  std::array<int, 5> c;
  int w;
  int form;
};

// The draws of a problem: the key draw (6: none of the boxes), the attempts at the numbers (a
// form 1 with w = 0 is drawn again), form 3's five quadratic coefficients, then the box order
// (boxes A to C).
std::vector<float> Function(int key, const std::vector<Numbers>& attempts, const std::vector<int>& q,
                            const std::array<int, 3>& order) {
  std::vector<float> r = {DrawFor(key - 1, 6)};
  for (const Numbers& n : attempts) {
    for (int c : n.c) r.push_back(DrawFor(c - 1, 9));
    r.push_back(DrawFor(n.w + 5 - 1, 9));
    r.push_back(DrawFor(n.form - 1, 4));
  }
  for (int v : q) r.push_back(DrawFor(v - 1, 2));
  for (int o : order) r.push_back(DrawFor(o - 1, 4));
  return r;
}

// The lesson's two lists: (x, the value's text) in order.
std::vector<std::pair<int, std::string>> ListsShown(const std::string& lesson) {
  std::vector<std::string> lists;
  for (const std::string& l : kwtest::Lines(lesson))
    if (!l.empty() && l[0] == '(') lists.push_back(l.substr(1, l.size() - 3));
  std::vector<std::pair<int, std::string>> out;
  if (lists.size() != 2) return out;
  std::vector<std::string> xs, ys;
  for (auto* v : {&xs, &ys}) {
    const std::string& src = v == &xs ? lists[0] : lists[1];
    size_t at = 0;
    for (;;) {
      const size_t comma = src.find(',', at);
      v->push_back(src.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    EXPECT_EQ(xs[i].size(), ys[i].size()) << "a domain entry not above its value: " << lists[0] << " / " << lists[1];
    out.emplace_back(std::stoi(xs[i]), TrimBlanks(ys[i]));
  }
  return out;
}

// The value a range text stands for: "-3/2", "9", "0".
double ValueOf(const std::string& t) {
  const size_t slash = t.find('/');
  return slash == std::string::npos ? std::stod(t) : std::stod(t.substr(0, slash)) / std::stod(t.substr(slash + 1));
}

// A formula as a box shows it, evaluated at x; nothing when it is none of the four kinds.
std::optional<double> Evaluate(const std::string& box, int x) {
  static const std::regex absolute(R"(Y=(-?\d?)\|X\|(?:/(\d))?)");
  static const std::regex linear(R"(Y=(\d?)X([+-]\d)?)");
  static const std::regex quadratic(R"(Y=(\d?)\(X2\)(?:([+-]\d?)X)?\+(\d))");
  static const std::regex reciprocal(R"(Y=(\d)/(?:X|\(X([+-]\d)\)))");
  std::smatch m;
  auto number = [](const std::string& s, double empty) {
    return s.empty() ? empty : s == "-" ? -1.0 : s == "+" ? 1.0 : std::stod(s);
  };
  if (std::regex_match(box, m, absolute)) return number(m[1], 1) * std::abs(x) / number(m[2], 1);
  if (std::regex_match(box, m, linear)) return number(m[1], 1) * x + number(m[2], 0);
  if (std::regex_match(box, m, quadratic))
    return number(m[1], 1) * x * x + (m[2].matched ? number(m[2], 0) : 0) * x + number(m[3], 0);
  if (std::regex_match(box, m, reciprocal)) {
    const double d = x + number(m[2], 0);
    if (d == 0) return std::nullopt;
    return number(m[1], 1) / d;
  }
  return std::nullopt;
}

// Box texts with the absolute-value bar written as "|".
std::array<std::string, 6> WithBars(std::array<std::string, 6> boxes) {
  for (std::string& b : boxes) std::replace(b.begin(), b.end(), '\xDB', '|');
  return boxes;
}
std::array<std::string, 6> BoxesShown() { return WithBars(kwtest::AnswerBoxTexts()); }

// The box whose formula gives every listed value, 5 when none does, 0 when more than one does.
int RightBox(const std::string& lesson, const std::array<std::string, 6>& shown) {
  const auto listed = ListsShown(lesson);
  EXPECT_GE(listed.size(), 6u);
  const std::array<std::string, 6> boxes = WithBars(shown);
  int right = 5, count = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::string& box = boxes[static_cast<size_t>(k)];
    EXPECT_TRUE(Evaluate(box, 1) || Evaluate(box, 2)) << "not a formula: " << box;
    bool all = !listed.empty();
    for (const auto& [x, y] : listed) {
      const std::optional<double> v = Evaluate(box, x);
      all = all && v && std::fabs(*v - ValueOf(y)) < 1e-9;
    }
    if (all) right = k, ++count;
  }
  return count > 1 ? 0 : right;
}

using Vnk09 = kwtest::TypeTest<9>;

struct WorkedCase {
  const char* what;
  std::vector<float> draws;
  std::string domain, range;
  std::array<std::string, 6> boxes;
  std::string key;
};

const std::vector<WorkedCase>& WorkedCases() {
  static const std::vector<WorkedCase> cases = {
      {"linear Y=2X+1",
       Function(1, {{{2, 3, 4, 5, 7}, 1, 2}}, {}, {1, 2, 3}),
       "( -3, -2, -1, 0, 1, 2, 3).",
       "( -5, -3, -1, 1, 3, 5, 7).",
       {"", "Y=2X+1", "Y=3X+1", "Y=4X+1", "Y=5X+1", "None of the above"},
       "A"},
      {"linear Y=2X+1 with None of the above: the choices take c2..c5",
       Function(6, {{{2, 3, 4, 5, 7}, 1, 2}}, {}, {4, 3, 2}),
       "( -3, -2, -1, 0, 1, 2, 3).",
       "( -5, -3, -1, 1, 3, 5, 7).",
       {"", "Y=7X+1", "Y=5X+1", "Y=4X+1", "Y=3X+1", "None of the above"},
       "E"},
      {"absolute value: w = 0 drawn again; reduced numerators, -1 as a lone sign, 0 as blank 0",
       Function(3, {{{4, 6, 8, 9, 1}, 0, 1}, {{4, 6, 8, 9, 1}, -2, 1}}, {}, {2, 4, 1}),
       "(  -3,-2,  -1, 0,   1, 2,   3).",
       "(-3/2,-1,-1/2, 0,-1/2,-1,-3/2).",
       {"", "Y=-|X|/3", "Y=-2|X|/9", "Y=-|X|/2", "Y=-|X|/4", "None of the above"},
       "C"},
      {"quadratic Y=2(X2)+3X+7",
       Function(2, {{{7, 1, 2, 4, 9}, 3, 3}}, {2, 1, 2, 2, 1}, {1, 2, 3}),
       "( -3,-2,-1, 0,  1,  2,  3).",
       "( 16, 9, 6, 7, 12, 21, 34).",
       {"", "Y=2(X2)+3X+7", "Y=(X2)+3X+1", "Y=2(X2)+3X+2", "Y=2(X2)+3X+4", "None of the above"},
       "A"},
      {"reciprocal Y=9/(X+2): x = -2 left out, 9/(-1) as -9",
       Function(4, {{{9, 5, 6, 3, 1}, 2, 4}}, {}, {3, 1, 2}),
       "(-3,-1,   0, 1,   2,   3).",
       "(-9, 9, 9/2, 3, 9/4, 9/5).",
       {"", "Y=6/(X+2)", "Y=9/(X+2)", "Y=5/(X+2)", "Y=3/(X+2)", "None of the above"},
       "B"},
      {"reciprocal with w = 0: x = 0 left out, Y=7/X",
       Function(1, {{{7, 2, 3, 4, 6}, 0, 4}}, {}, {1, 2, 3}),
       "(  -3,  -2,-1, 1,   2,   3).",
       "(-7/3,-7/2,-7, 7, 7/2, 7/3).",
       {"", "Y=7/X", "Y=2/X", "Y=3/X", "Y=4/X", "None of the above"},
       "A"},
  };
  return cases;
}

// The lesson lines with a list on them, in order.
std::vector<std::string> ListLines(const std::string& lesson) {
  std::vector<std::string> out;
  for (const std::string& l : kwtest::Lines(lesson))
    if (!l.empty() && l[0] == '(') out.push_back(l);
  return out;
}

TEST_F(Vnk09, WorkedProblemsShowTheListsBoxesAndRecordTheirKey) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    std::array<std::string, 6> boxes;
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(9),
                                     .draws = c.draws,
                                     .box = 1,
                                     .shot = "vnk09-" + std::to_string(&c - WorkedCases().data() + 1),
                                     .inTest = true,
                                     .atQuestion = [&] { boxes = BoxesShown(); }});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    const std::string& lesson = run.lesson;
    EXPECT_EQ(ListLines(lesson), (std::vector<std::string>{c.domain, c.range}));
    EXPECT_NE(lesson.find("The domain of a function is:"), std::string::npos);
    EXPECT_NE(lesson.find("The range is:"), std::string::npos);
    EXPECT_NE(lesson.find("What is the function?"), std::string::npos);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestAnswers[1], "A");
    EXPECT_EQ(gTestProblemTypes[1], 9);
  }
}

// Problems drawn by the real generator, judged by what the student sees: each formula evaluated
// at the listed domain, five distinct box texts, exactly one box giving the listed range or none
// (then E), the test record and the practice verdict agreeing with it.
TEST_F(Vnk09, EveryDrawnProblemHasOneRightFormula) {
  std::map<std::string, int> kinds;
  auto rightShown = [&](const std::string& lesson, const std::array<std::string, 6>& shown) -> int {
    const int right = RightBox(lesson, shown);
    EXPECT_NE(right, 0) << "two right formulas";
    const std::string b = WithBars(shown)[1];
    const std::string kind = b.find('|') != std::string::npos    ? "abs"
                             : b.find("X2") != std::string::npos ? "quad"
                             : b.find('/') != std::string::npos  ? "recip"
                                                                 : "lin";
    ++kinds[kind + (right == 5 ? " E" : "")];
    return right;
  };
  auto right = [&](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    return rightShown(shown.lesson, shown.boxes);
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(9), .seed = 20240609, .right = right, .problems = 3000, .typeText = "9"});
  kwtest::ExpectEveryBoxRight(keys);
  // Four forms, each with and without the key "E".
  EXPECT_EQ(kinds.size(), 8u);
}

class Vnk09Runs : public kwtest::WithRealDrivers<Vnk09> {};

// A practice tour: the right answer, the same problem again answered wrong, its explanation (two
// stored pictures), a new problem answered wrong, back to the practice menu.
TEST_F(Vnk09Runs, PracticeRunThroughTheRealWindows) {
  random.Push(WorkedCases()[0].draws);
  random.Push(WorkedCases()[4].draws);
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  bool pictures = false;
  kwtest::QueueExplainedTour(student, 1, 2, 1, seen, [&] {
    pictures = kwtest::ExplanationShowsPictures(4, 28);
    kwtest::SaveScreenshot("vnk09-explanation.png");
  });
  RunPractice(9);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRetriedThenNewAnswers(student, WorkedCases()[0].boxes, WorkedCases()[4].boxes));
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 9"), std::string::npos);
  EXPECT_TRUE(pictures);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "09002001");
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk09Runs, TestRunThroughTheRealWindows) {
  kwtest::ExpectOneProblemTest(random, 9, WorkedCases()[1].draws, 5, "E");
}

}  // namespace

}  // namespace vnk09_test
