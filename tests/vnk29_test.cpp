// Problem type 29, factoring trinomials: worked problems with scripted draws, a sweep of drawn
// problems judged by what the student sees, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vnk29_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

// The three different numbers 1..7 one binomial is drawn from; a third above 4 negates the second.
using BinomialDraw = std::array<int, 3>;

// The draws of a problem: the letters (0..4), the binomials drawn (redraws included), the
// perfect-square and sign switches (0..5), the slot draw (0..8), the box order (A to C).
std::vector<float> Factoring(int letters, const std::vector<BinomialDraw>& binomials, int square, int sign, int slot,
                             const std::array<int, 3>& order) {
  std::vector<float> r = {DrawFor(letters, 5)};
  for (const BinomialDraw& b : binomials)
    for (int v : b) r.push_back(DrawFor(v - 1, 7));
  r.insert(r.end(), {DrawFor(square, 6), DrawFor(sign, 6), DrawFor(slot, 9)});
  for (int o : order) r.push_back(DrawFor(o - 1, 4));
  return r;
}

// A polynomial as the lesson and the boxes show it ("-2X2+X+3", "3M-N", "X2+5XY+6Y2": a 2 right
// after a letter is its square): monomial -> coefficient; nothing when the text is not one.
std::optional<std::map<std::string, long>> Terms(const std::string& text) {
  std::map<std::string, long> terms;
  size_t i = 0;
  while (i < text.size()) {
    long sign = 1;
    if (text[i] == '+' || text[i] == '-')
      sign = text[i++] == '-' ? -1 : 1;
    else if (i > 0)
      return std::nullopt;
    long coefficient = 0;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      coefficient = coefficient * 10 + (text[i++] - '0'), digits = true;
    std::string monomial;
    while (i < text.size() && std::isupper(static_cast<unsigned char>(text[i]))) {
      monomial += text[i++];
      if (i < text.size() && text[i] == '2') monomial += text[i++];
    }
    if (!digits && monomial.empty()) return std::nullopt;
    if (digits && coefficient < 2 && !monomial.empty()) return std::nullopt;  // a 1 is never written
    terms[monomial] += sign * (digits ? coefficient : 1);
  }
  return terms;
}

// The trinomial line of the lesson: the one line below "factor of:".
std::string TrinomialShown(const std::string& lesson) {
  const std::vector<std::string> lines = kwtest::Lines(lesson);
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (TrimBlanks(lines[i]) == "factor of:") return lines[i + 1];
  return "";
}

// The box that shows a factor of the trinomial, 5 when none does, 0 when several do. P·u + Q·w
// divides a·u² + b·uw + c·w² exactly when a·Q² − b·P·Q + c·P² = 0 (P and Q are coprime).
int RightBox(const std::string& lesson, const std::array<std::string, 6>& boxes) {
  const std::string line = TrimBlanks(TrinomialShown(lesson));
  const std::optional<std::map<std::string, long>> t = Terms(line);
  EXPECT_TRUE(t.has_value()) << line;
  if (!t) return 0;
  const std::string u(1, line[line.find_first_of("XYZMNVW")]);
  std::string w;
  for (const auto& [m, c] : *t)
    if (m.size() == 2 && m[1] == '2' && m[0] != u[0]) w = m.substr(0, 1);
  const long a = t->count(u + "2") ? t->at(u + "2") : 0;
  const long b = t->count(u + w) ? t->at(u + w) : 0;
  const long c = t->count(w.empty() ? "" : w + "2") ? t->at(w.empty() ? "" : w + "2") : 0;
  int right = 5, count = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::optional<std::map<std::string, long>> f = Terms(boxes[static_cast<size_t>(k)]);
    EXPECT_TRUE(f && f->size() == 2 && f->count(u) && f->count(w))
        << "not a binomial in " << u << w << ": " << boxes[static_cast<size_t>(k)];
    if (!f || !f->count(u) || !f->count(w)) continue;
    const long P = f->at(u), Q = f->at(w);
    if (a * Q * Q - b * P * Q + c * P * P == 0) right = k, ++count;
  }
  return count > 1 ? 0 : right;
}

using Vnk29 = kwtest::TypeTest<29>;

struct WorkedCase {
  const char* what;
  std::vector<float> draws;
  std::string trinomial;  // the question line as the lesson shows it, blanks included
  std::array<std::string, 6> boxes;
  std::string key;
  std::vector<std::string> explanation;
};

const std::vector<WorkedCase>& WorkedCases() {
  static const std::vector<WorkedCase> cases = {
      {"X+2 and X+3: the trinomial centred after 14 blanks, slot 5 changes nothing",
       Factoring(0, {{1, 2, 3}, {1, 3, 4}, {2, 1, 5}, {3, 5, 1}}, 1, 0, 8, {1, 2, 3}),
       std::string(14, ' ') + "X2+5X+6",
       {"", "X+2", "3X+5", "X-2", "X-3", "None of the above"},
       "A",
       {"Look for factors of X2+5X+6 of", "the form PX+Q, where P divides 1", "and Q divides  6.  Eventually you will",
        "guess the factors X+2 and X+3.", "You can then check these by multiplying", "them, which gives X2+5X+6."}},
      {"2X-3 and X+1 negated: {2,4} becomes (1,1); slot 1 overwrites the factor, key E",
       Factoring(0, {{2, 3, 5}, {2, 4, 1}, {3, 1, 2}, {1, 5, 6}}, 3, 4, 0, {4, 3, 2}),
       std::string(14, ' ') + "-2X2+X+3",
       {"", "X-1", "2X+3", "X-5", "3X+1", "None of the above"},
       "E",
       {"Since the first term is negative,", "factor out -1: -2X2+X+3", "= (-1)(2X2-X-3).",
        "Look for factors of 2X2-X-3 of", "the form PX+Q, where P divides 2", "and Q divides -3.  Eventually you will",
        "guess the factors 2X-3 and X+1.", "You can then check these by multiplying", "them, which gives 2X2-X-3."}},
      {"M and N, a factor and its sign reversal: no middle term, distractors drawn, a repeat drawn again",
       Factoring(3, {{3, 1, 2}, {3, 1, 6}, {3, 1, 2}, {5, 7, 1}, {1, 7, 2}, {5, 7, 6}, {2, 7, 6}}, 5, 0, 4, {2, 1, 4}),
       std::string(15, ' ') + "9M2-N2",
       {"", "2M-7N", "3M+N", "M+7N", "5M-7N", "None of the above"},
       "B",
       {"Look for factors of 9M2-N2 of", "the form PM+QN, where P divides 9", "and Q divides -1.  Eventually you will",
        "guess the factors 3M+N and 3M-N.", "them, which gives 9M2-N2."}},
      {"Z perfect square; {3,6} and {4,6} become (5,8), {2,6} (1,8); a repeat drawn again",
       Factoring(1, {{1, 3, 2}, {3, 6, 1}, {4, 6, 7}, {2, 6, 3}, {7, 2, 1}}, 0, 2, 2, {3, 4, 1}),
       std::string(14, ' ') + "Z2+6Z+9",
       {"", "Z-3", "5Z-8", "Z+3", "Z+8", "None of the above"},
       "C",
       {"Look for factors of Z2+6Z+9 of", "guess the factors Z+3 and Z+3.", "them, which gives Z2+6Z+9."}},
  };
  return cases;
}

TEST_F(Vnk29, WorkedProblemsShowTrinomialBoxesKeyAndExplanation) {
  gTestLength = 0;
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(29),
                                     .draws = c.draws,
                                     .box = c.key[0] - 'A' + 1,
                                     .shot = "vnk29-" + std::to_string(&c - WorkedCases().data() + 1)});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_EQ(TrinomialShown(run.lesson), c.trinomial);
    EXPECT_EQ(run.boxes, c.boxes);
    ASSERT_EQ(run.dialogs, 2u);
    EXPECT_EQ(run.verdict, "Correct");
    const std::string page = run.LastPage();
    size_t at = 0;
    for (const std::string& l : kwtest::Lines(page))
      if (at < c.explanation.size() && l == c.explanation[at]) ++at;
    EXPECT_EQ(at, c.explanation.size()) << page;
  }
}

// Problems drawn by the real generator, judged by what the student sees: every box a binomial in
// the trinomial's letters, five distinct texts, exactly one factor among boxes A to D or none
// (then E); the test record and the practice verdict agree with it.
TEST_F(Vnk29, EveryDrawnProblemHasOneFactorAmongTheBoxes) {
  std::map<std::string, int> kinds;
  auto rightShown = [&](const std::string& lesson, const std::array<std::string, 6>& boxes) -> int {
    const int right = RightBox(lesson, boxes);
    EXPECT_NE(right, 0) << "two factors shown";
    const std::string line = TrimBlanks(TrinomialShown(lesson));
    EXPECT_LE(line.size(), 15u);
    ++kinds[std::string(line[0] == '-' ? "negated" : "positive") + (right == 5 ? " E" : "")];
    return right;
  };
  auto right = [&](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    return rightShown(shown.lesson, shown.boxes);
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(29), .seed = 20240629, .right = right, .problems = 3000, .typeText = "29"});
  kwtest::ExpectEveryBoxRight(keys);
  EXPECT_EQ(kinds.size(), 4u);
}

class Vnk29Runs : public kwtest::WithRealDrivers<Vnk29> {};

// A practice tour through the practice driver: the right answer, the same problem again answered
// wrong, its explanation, a new problem, back to the practice menu.
TEST_F(Vnk29Runs, PracticeRunThroughTheRealWindows) {
  random.Push(WorkedCases()[0].draws);
  random.Push(WorkedCases()[2].draws);
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 1, seen);
  RunPractice(29);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRetriedThenNewAnswers(student, WorkedCases()[0].boxes, WorkedCases()[2].boxes));
  EXPECT_NE(seen.heading.find("PROBLEM TYPE 29"), std::string::npos);
  EXPECT_NE(seen.page.find("guess the factors X+2 and X+3."), std::string::npos) << seen.page;
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "29002001");
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk29Runs, TestRunThroughTheRealWindows) {
  kwtest::ExpectOneProblemTest(random, 29, WorkedCases()[1].draws, 5, "E");
}

}  // namespace

}  // namespace vnk29_test
