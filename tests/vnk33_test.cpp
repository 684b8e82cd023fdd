// Problem types 33 (evaluating expressions) and 34 (equivalent exponent expressions): worked
// problems with scripted draws, sweeps of drawn problems judged by what the student sees, and
// whole runs through the real windows.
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
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vnk33_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

constexpr float kNone = 0.1f;  // a key draw below 0.2: "None of the above"
constexpr float kOne = 0.9f;

using Vnk33 = kwtest::TypeTest<33>;

// ---- Type 33 -----------------------------------------------------------------------------

// The draws of a type-33 problem: the key, the form, c1..c4, a and b (each a sign and a size),
// the values drawn for clashing choices, then the box order.
std::vector<float> Expression(bool none, int form, const std::array<int, 6>& values, const std::vector<int>& redraws,
                              const std::vector<int>& order) {
  std::vector<float> r = {none ? kNone : kOne, DrawFor(form, 7)};
  for (int v : values) {
    r.push_back(DrawFor(v > 0 ? 1 : 0, 2));
    r.push_back(DrawFor(std::abs(v) - 1, 9));
  }
  for (int v : redraws) r.push_back(DrawFor(v - 1, 60));
  for (float d : kwtest::ArrangementDraws(order, 4)) r.push_back(d);
  return r;
}

// Evaluates an expression as the lesson shows it ("-3(a2+2b)": a digit right after a letter is
// its exponent), or nothing when the text is not one.
class Evaluator {
 public:
  Evaluator(const std::string& text, long a, long b) : s_(text), a_(a), b_(b) {}
  std::optional<long> Value() {
    const std::optional<long> v = Sum();
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  std::optional<long> Sum() {
    long total = 0;
    bool first = true;
    while (i_ < s_.size() && s_[i_] != ')') {
      long sign = 1;
      if (s_[i_] == '+' || s_[i_] == '-') {
        sign = s_[i_] == '-' ? -1 : 1;
        ++i_;
      } else if (!first) {
        return std::nullopt;
      }
      const std::optional<long> t = Term();
      if (!t) return std::nullopt;
      total += sign * *t;
      first = false;
    }
    return first ? std::nullopt : std::optional<long>(total);
  }
  std::optional<long> Term() {
    long factor = 1;
    if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) factor = s_[i_++] - '0';
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '(') {
      ++i_;
      const std::optional<long> inner = Sum();
      if (!inner || i_ >= s_.size() || s_[i_] != ')') return std::nullopt;
      ++i_;
      return factor * *inner;
    }
    if (s_[i_] != 'a' && s_[i_] != 'b') return std::nullopt;
    long v = s_[i_++] == 'a' ? a_ : b_;
    if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
      v = static_cast<long>(std::pow(v, s_[i_++] - '0'));
    return factor * v;
  }
  std::string s_;
  long a_, b_;
  size_t i_ = 0;
};

// The question as the lesson shows it: "<expression> when a=<a>[ and b=<b>]."
struct Evaluation {
  std::string expression;
  long a = 0, b = 0;
  bool withB = false;
  std::optional<long> value;
};

Evaluation ReadEvaluation(const std::string& lesson) {
  Evaluation e;
  for (const std::string& raw : kwtest::Lines(lesson)) {
    const std::string l = TrimBlanks(raw);
    const size_t when = l.find(" when a=");
    if (when == std::string::npos || l.back() != '.') continue;
    e.expression = l.substr(0, when);
    const std::string values = l.substr(when + 8, l.size() - when - 9);
    const size_t and_b = values.find(" and b=");
    e.withB = and_b != std::string::npos;
    e.a = std::stol(values.substr(0, and_b));
    if (e.withB) e.b = std::stol(values.substr(and_b + 7));
    e.value = Evaluator(e.expression, e.a, e.b).Value();
  }
  return e;
}

struct ExpressionCase {
  const char* what;
  std::vector<float> draws;
  std::string question;  // the line after "Evaluate:"
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;
};

const std::vector<ExpressionCase>& ExpressionCases() {
  const std::string intro = "To evaluate expressions, substitute";
  static const std::vector<ExpressionCase> cases = {
      {"form 6: the front factor to the parenthesis, a squared",
       Expression(false, 6, {-3, 2, 5, 5, 4, -1}, {}, {1, 2, 3, 4}),
       "-3(a2+2b) when a=4 and b=-1.",
       {"", "-42", "11", "-46", "-50", "None of the above"},
       1,
       {intro, "-3(a2+2b) when a=4 and b=-1.", "-3(a2+2b) [a=4 and b=-1]", "=", "-3[(4)2+2(-1)].",
        "correct answer:  -42."}},
      {"form 6 with the key None of the above: the negated value shows, the true one waits unseen",
       Expression(true, 6, {-3, 2, 5, 5, 4, -1}, {}, {4, 3, 2, 1}),
       "-3(a2+2b) when a=4 and b=-1.",
       {"", "-50", "-46", "11", "42", "None of the above"},
       5,
       {"-3[(4)2+2(-1)].", "correct answer:  -42."}},
      {"form 1: one term, -1 as the bare sign, a alone",
       Expression(false, 1, {-1, 7, 7, 7, 3, 2}, {5, 6}, {2, 1, 4, 3}),
       "-a when a=3.",
       {"", "-2", "-3", "6", "5", "None of the above"},
       2,
       {"Substitute the value given for \"a\".", "You get:", "-a [a=3]", "-(3).", "correct answer:  -3."}},
      {"form 3: 1 and -1 as bare letters, the fourth coefficient on b",
       Expression(false, 3, {1, -1, 9, 4, 2, 5}, {20}, {1, 2, 3, 4}),
       "a-b+4b when a=2 and b=5.",
       {"", "17", "11", "-13", "20", "None of the above"},
       1,
       {"(2)-(5)+4(5).", "correct answer:  17."}},
      {"form 5: c1 = 1 drops the factor before the parenthesis",
       Expression(false, 5, {1, 2, 3, 3, -2, 3}, {30}, {1, 2, 3, 4}),
       "(a+2b) when a=-2 and b=3.",
       {"", "4", "-1", "-8", "30", "None of the above"},
       1,
       {"[(-2)+2(3)].", "correct answer:  4."}},
      {"form 0 with equal letters: clashing choices drawn again, a clash of the redraw too",
       Expression(false, 0, {1, 1, 6, 6, 2, 2}, {4, 7, 9}, {1, 2, 3, 4}),
       "a+b when a=2 and b=2.",
       {"", "4", "7", "0", "9", "None of the above"},
       1,
       {"(2)+(2).", "correct answer:  4."}},
  };
  return cases;
}

TEST_F(Vnk33, WorkedExpressionsShowQuestionBoxesKeyAndExplanation) {
  moduleType = 33;
  for (const ExpressionCase& c : ExpressionCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = Module(),
                                     .draws = c.draws,
                                     .box = c.keyBox,
                                     .shot = "vnk33-" + std::to_string(&c - ExpressionCases().data() + 1)});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_EQ(kwtest::QuestionLines(run.lesson), (std::vector<std::string>{"Evaluate:", c.question}));
    EXPECT_EQ(run.boxes, c.boxes);
    ASSERT_EQ(run.dialogs, 2u);
    EXPECT_EQ(run.verdict, "Correct");
    EXPECT_TRUE(kwtest::LinesInOrder(kwtest::Lines(run.LastPage()), c.explanation)) << run.LastPage();
  }
}

// Form 6 in a test: the key index 5 makes box 5 the recorded key whatever the order; a key of 1
// records the box that shows it. Every test answer raises the list index.
TEST_F(Vnk33, TestRecordsTheKeyBoxAndRaisesTheListIndex) {
  moduleType = 33;
  struct Case {
    bool none;
    std::vector<int> order;
    int clicked;
    std::string key;
  };
  const Case cases[] = {{true, {2, 4, 1, 3}, 5, "5"}, {false, {3, 4, 1, 2}, 2, "3"}, {false, {2, 1, 3, 4}, 4, "2"}};
  gTestLength = 3;
  gTestListIndex = 0;
  for (const Case& c : cases) {
    random.Push(Expression(c.none, 6, {-3, 2, 5, 5, 4, -1}, {}, c.order));
    gTestProblemNumber = gTestResultCount + 1;
    kwtest::ScriptedStudent student;
    student.AnswerBox(c.clicked);
    Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_TRUE(student.dialogs.empty());
    const auto n = static_cast<size_t>(gTestResultCount);
    EXPECT_EQ(gTestAnswers[n], std::to_string(c.clicked));
    EXPECT_EQ(gTestCorrectAnswers[n], c.key);
    EXPECT_EQ(gTestProblemTypes[n], 33);
    EXPECT_NE(student.answers[0].lesson.find("TEST PROBLEM NUMBER " + std::to_string(n)), std::string::npos);
  }
  EXPECT_EQ(gTestResultCount, 3);
  EXPECT_EQ(gTestListIndex, 3);
  EXPECT_EQ(gProblemSeed, 0);
}

// ---- Type 34 -----------------------------------------------------------------------------

// The draws of DrawPowerFraction: the x exponent (1..9), then y and z (0..8) in kind 1; each
// entry lists the values drawn, the refused ones first.
std::vector<float> Exponents(const std::vector<std::vector<int>>& drawn) {
  std::vector<float> r;
  for (size_t i = 0; i < drawn.size(); ++i)
    for (int v : drawn[i]) r.push_back(DrawFor(i == 0 ? v - 1 : v, 9));
  return r;
}

// A shift of the new triple: its size 1..3 and sign.
std::vector<float> Shift(int s) { return {DrawFor(std::abs(s) - 1, 3), DrawFor(s > 0 ? 1 : 0, 2)}; }

std::vector<float> Cat(std::initializer_list<std::vector<float>> parts) { return kwtest::Join(parts); }

// A polynomial in x, y and z as a transcript shows it ("-6x5z4", "6x4+15x3": a digit right
// after a letter is its exponent), evaluated at a point; nothing when the text is not one.
std::optional<double> PolynomialAt(const std::string& t, const std::array<double, 3>& at) {
  double total = 0;
  size_t i = 0;
  while (i < t.size()) {
    double sign = 1;
    if (t[i] == '+' || t[i] == '-')
      sign = t[i++] == '-' ? -1 : 1;
    else if (i > 0)
      return std::nullopt;
    double term = 0;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
      term = term * 10 + (t[i++] - '0'), digits = true;
    if (!digits) term = 1;
    bool letters = false;
    while (i < t.size() && t[i] >= 'x' && t[i] <= 'z') {
      double v = at[static_cast<size_t>(t[i++] - 'x')];
      if (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) v = std::pow(v, t[i++] - '0');
      term *= v;
      letters = true;
    }
    if (!digits && !letters) return std::nullopt;
    total += sign * term;
  }
  return total;
}

// Whether two fractions (numerator and denominator texts) have the same value at two points.
bool SameFraction(const std::array<std::string, 2>& f, const std::array<std::string, 2>& g) {
  for (const std::array<double, 3>& at : {std::array<double, 3>{1.7, 2.3, 0.6}, std::array<double, 3>{0.9, 1.3, 2.1}}) {
    const auto fn = PolynomialAt(f[0], at), fd = PolynomialAt(f[1], at), gn = PolynomialAt(g[0], at),
               gd = PolynomialAt(g[1], at);
    EXPECT_TRUE(fn && fd && gn && gd) << f[0] << "/" << f[1] << " or " << g[0] << "/" << g[1];
    if (!fn || !fd || !gn || !gd) return false;
    const double a = *fn / *fd, b = *gn / *gd;
    if (std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(a))) return false;
  }
  return true;
}

// The given fraction: the numerator and denominator lines below the question line.
std::array<std::string, 2> GivenFraction(const std::string& lesson) {
  std::array<std::string, 2> f;
  size_t k = 0;
  bool below = false;
  for (const std::string& l : kwtest::Lines(lesson)) {
    if (l.rfind("Which expression is", 0) == 0)
      below = true;
    else if (below && k < 2 && !TrimBlanks(l).empty())
      f[k++] = TrimBlanks(l);
  }
  return f;
}

std::array<std::string, 2> BoxFraction(const std::string& box) {
  const size_t br = box.find('\n');
  return {TrimBlanks(box.substr(0, br)), br == std::string::npos ? "" : TrimBlanks(box.substr(br + 1))};
}

// The right box by what the student sees: the one fraction equivalent to the given one, or in
// the NOT question the one that is not; 5 when no box is; 0 when several are.
int RightPowerBox(const std::string& lesson, const std::array<std::string, 6>& boxes) {
  const bool notQuestion = lesson.find("Which expression is NOT equivalent to") != std::string::npos;
  EXPECT_TRUE(notQuestion || lesson.find("Which expression is equivalent to") != std::string::npos) << lesson;
  const std::array<std::string, 2> given = GivenFraction(lesson);
  int right = 5, count = 0;
  for (int k = 1; k <= 4; ++k)
    if (SameFraction(BoxFraction(boxes[static_cast<size_t>(k)]), given) != notQuestion) right = k, ++count;
  return count > 1 ? 0 : right;
}

struct PowerCase {
  const char* what;
  std::vector<float> draws;
  std::vector<std::string> question;  // non-blank lesson lines below the heading, trimmed
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;
};

const std::vector<PowerCase>& PowerCases() {
  // clang-format off
  static const std::vector<PowerCase> cases = {
      {"kind 1 after a fresh start: the given fraction equals -3; the new triple (2, -1, 3)",
       Cat({{kOne, DrawFor(0, 2), DrawFor(0, 2), DrawFor(4, 9), DrawFor(2, 9), DrawFor(7, 19)},
            Exponents({{4}, {2}, {0}}), Exponents({{1}, {0}, {1}}), Shift(2), Shift(-1), Shift(3),
            Exponents({{5}, {0}, {4}}), Exponents({{1, 3}, {1}, {0, 3}}), Exponents({{2}, {0}, {5}}),
            Exponents({{9}, {2}, {3}}), kwtest::ArrangementDraws({3, 1, 4, 2}, 4)}),
       {"Which expression is equivalent to", "-6x4y2", "2x4y2"},
       {"", "-6x2z5\n2yz2", "-6xz\n2xz", "-6x9y2z3\n2x7y3", "-6x3yz3\n2xy2", "None of\nthe above"},
       2,
       {"Applying this method to the original", "expression gives:", "-6x4y2", "= -3", "2x4y2",
        "All those expressions which can be"}},
      {"kind 2, the NOT question with the key None of the above: all four shown are equivalent",
       Cat({{kNone, DrawFor(1, 2), DrawFor(1, 2), DrawFor(4, 9), DrawFor(1, 9), DrawFor(9, 19), DrawFor(12, 19)},
            Exponents({{4}}), Exponents({{1}}), Exponents({{2}}), Exponents({{3}}), Exponents({{5}}), Shift(-1),
            Shift(1), Shift(1), Exponents({{9, 2}}), kwtest::ArrangementDraws({1, 2, 3, 4}, 4)}),
       {"Which expression is NOT equivalent to", "6x4+15x3", "3x4"},
       {"", "6x+15\n3x", "6x2+15x\n3x2", "6x3+15x2\n3x3", "6x5+15x4\n3x5", "None of\nthe above"},
       5,
       // The given fraction and its reduced form side by side.
       {"6x4+15x3     6x+15", "=", "3x4     3x"}},
  };
  // clang-format on
  return cases;
}

TEST_F(Vnk33, WorkedPowerFractionsShowQuestionBoxesKeyAndExplanation) {
  moduleType = 34;
  for (const PowerCase& c : PowerCases()) {
    SCOPED_TRACE(c.what);
    random.Push(c.draws);
    kwtest::ScriptedStudent student;
    std::string page;
    const std::string shot = "vnk34-" + std::to_string(&c - PowerCases().data() + 1);
    student.When(kwtest::AnswerAwaited, [&] { kwtest::SaveScreenshot(shot + "-question.png"); })
        .AnswerBox(c.keyBox)
        .Choose(1)
        .AnswerBox(c.keyBox % 5 + 1)
        .Choose(3)
        .AtExplanation([&] {
          page = display::frmVNK().picExpWindowScrolling->Transcript().Text();
          kwtest::SaveScreenshot(shot + "-explanation.png");
        })
        .Proceed()
        .Choose(4);
    Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    ASSERT_EQ(student.answers.size(), 2u);
    std::vector<std::string> question;
    for (const std::string& l : kwtest::QuestionLines(student.answers[0].lesson))
      if (!TrimBlanks(l).empty()) question.push_back(TrimBlanks(l));
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(student.answers[0].boxes, c.boxes);
    // "Try problem again": the same fractions in the same boxes.
    EXPECT_EQ(student.answers[1].boxes, c.boxes);
    EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
    ASSERT_EQ(student.dialogs.size(), 3u);
    EXPECT_EQ(student.dialogs[0].verdict, "Correct");
    EXPECT_EQ(student.dialogs[1].verdict, "Incorrect");
    EXPECT_EQ(RightPowerBox(student.answers[0].lesson, student.answers[0].boxes), c.keyBox);
    EXPECT_TRUE(kwtest::LinesInOrder(kwtest::Lines(page), c.explanation)) << page;
  }
}

// Type 33: the expression evaluated independently; every form met, with and without the key
// None of the above.
TEST_F(Vnk33, EveryDrawnExpressionHasOneRightBox) {
  moduleType = 33;
  std::map<std::string, int> seen;
  auto right = [&](const kwtest::Shown& shown) {
    const Evaluation e = ReadEvaluation(shown.lesson);
    EXPECT_TRUE(e.value.has_value()) << e.expression;
    const int box = kwtest::OnlyRightBoxOrNone(
        shown, [&](const std::string& text) { return e.value && text == std::to_string(*e.value); });
    ++seen[std::string(e.withB ? "ab" : "a") + (e.expression.find('(') != std::string::npos ? "()" : "") +
           (box == 5 ? " none" : "")];
    return box;
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = Module(), .seed = 20240633, .right = right, .problems = 3000, .typeText = "33"});
  kwtest::ExpectEveryBoxRight(keys);
  // One letter, two letters, parentheses; each with and without the key None of the above.
  EXPECT_EQ(seen.size(), 6u);
}

// Type 34: every fraction evaluated at two points; both questions, both kinds, and the key None
// of the above met.
TEST_F(Vnk33, EveryDrawnPowerFractionHasOneRightBox) {
  moduleType = 34;
  std::map<std::string, int> seen;
  auto right = [&](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of\nthe above");
    const int box = RightPowerBox(shown.lesson, shown.boxes);
    const bool twoTerms = GivenFraction(shown.lesson)[0].find_first_of("+-", 1) != std::string::npos;
    ++seen[std::string(shown.lesson.find(" NOT ") != std::string::npos ? "not" : "plain") +
           (twoTerms ? " two terms" : "") + (box == 5 ? " none" : "")];
    return box;
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = Module(), .seed = 20240634, .right = right, .problems = 3000, .typeText = "34"});
  kwtest::ExpectEveryBoxRight(keys);
  EXPECT_EQ(seen.size(), 8u);
}

// Type 34 supplies its own box order; a type-33 problem after it in the same run draws its own
// again.
TEST_F(Vnk33, ExpressionAfterPowerFractionsDrawsItsBoxOrder) {
  gTestLength = 2;
  gTestProblemNumber = 1;
  moduleType = 34;
  random.Push(PowerCases()[0].draws);
  kwtest::ScriptedStudent first;
  first.AnswerBox(1);
  Run();
  ASSERT_TRUE(first.Finished());
  moduleType = 33;
  gTestProblemNumber = 2;
  random.Push(Expression(false, 6, {-3, 2, 5, 5, 4, -1}, {}, {4, 3, 2, 1}));
  kwtest::ScriptedStudent second;
  second.AnswerBox(1);
  Run();
  ASSERT_TRUE(second.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(second.answers.at(0).boxes[4], "-42");
  EXPECT_EQ(gTestCorrectAnswers[2], "4");
}

TEST_F(Vnk33, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(33)(32), platform::ProgramEnded);
}

class Vnk33Runs : public kwtest::WithRealDrivers<Vnk33> {};

// A type-33 practice tour through the practice driver and the dispatch table: the right answer,
// the same problem again answered wrong, its explanation, a new problem answered wrong, back to
// the practice menu.
TEST_F(Vnk33Runs, PracticeRunThroughTheRealWindows) {
  random.Push(ExpressionCases()[0].draws);
  random.Push(ExpressionCases()[3].draws);
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 2, seen);
  RunPractice(33);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_NO_FATAL_FAILURE(
      kwtest::ExpectRetriedThenNewAnswers(student, ExpressionCases()[0].boxes, ExpressionCases()[3].boxes));
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 33"), std::string::npos);
  EXPECT_NE(kwtest::Joined(seen.page).find("correct answer:  -42."), std::string::npos) << seen.page;
  EXPECT_EQ(gProblemSeed, 0);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "33002001");
}

// A one-problem type-34 test through the test driver: box numbers recorded, the list index raised.
TEST_F(Vnk33Runs, TestRunThroughTheRealWindows) {
  random.Push(kwtest::TestTypeDraws({34}));
  random.Push(PowerCases()[1].draws);
  const int listIndex = gTestListIndex;
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(5);
  kwtest::LeaveTestResults(student, &rows);
  RunTest(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ(gTestAnswers[1], "5");
  EXPECT_EQ(gTestCorrectAnswers[1], "5");
  EXPECT_EQ(gTestProblemTypes[1], 34);
  EXPECT_EQ(gTestListIndex, listIndex + 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(rows[0].size() - 3), "yes") << rows[0];
}

}  // namespace

}  // namespace vnk33_test
