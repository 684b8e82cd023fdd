// Problem types 12 (scientific notation) and 32 (statements as equations): the worked problems with
// scripted draws, sweeps of drawn problems judged by what the boxes show, and whole runs through
// the real windows.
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
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vnk40_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

constexpr float kYes = 0.1f;  // a draw below 0.2 and 0.5
constexpr float kNo = 0.9f;

// A transcript's text with every run of blanks and line breaks read as one blank, so that
// sentences can be found whatever the wrapping.
std::string Flat(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  return TrimBlanks(out);
}

// True when the texts of want appear in the transcript in this order.
bool InOrder(const std::string& transcript, const std::vector<std::string>& want) {
  const std::string flat = Flat(transcript);
  size_t at = 0;
  for (const std::string& w : want) {
    const size_t found = flat.find(Flat(w), at);
    if (found == std::string::npos) return false;
    at = found + Flat(w).size();
  }
  return true;
}

using Vnk40 = kwtest::TypeTest<12>;

// One worked problem: its draws, what the lesson and the boxes show, the key and the
// explanation's lines.
struct WorkedCase {
  const char* what;
  std::vector<float> draws;
  std::vector<std::string> question;  // lesson lines in this order
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;
};

// Runs a worked problem in practice: answers the key, reads the explanation, goes back.
void RunWorked(kwtest::ScriptedRandom& random, int type, const WorkedCase& c, const std::string& shot) {
  SCOPED_TRACE(c.what);
  const kwtest::WorkedRun run =
      kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(type), .draws = c.draws, .box = c.keyBox, .shot = shot});
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.answers, 1u);
  EXPECT_TRUE(InOrder(run.lesson, c.question)) << run.lesson;
  EXPECT_EQ(run.boxes, c.boxes);
  ASSERT_EQ(run.dialogs, 2u);
  EXPECT_EQ(run.verdict, "Correct");
  EXPECT_TRUE(InOrder(run.LastPage(), c.explanation)) << run.LastPage();
}

// ---- Type 12 -----------------------------------------------------------------------------

// The draws of a type-12 problem: the key, the direction, the exponent k, the mantissa (the
// values refused before it first), the signs of the four other exponents, the box order.
std::vector<float> ScientificDraws(bool noneKey, int direction, int k, const std::vector<float>& mantissaDraws,
                                   std::array<int, 4> signs, std::vector<int> order) {
  std::vector<float> r = {noneKey ? kYes : kNo, DrawFor(direction, 2), DrawFor(k < 0 ? 1 : 0, 2),
                          DrawFor(std::abs(k), 6)};
  r.insert(r.end(), mantissaDraws.begin(), mantissaDraws.end());
  for (int s : signs) r.push_back(DrawFor(s > 0 ? 1 : 0, 2));
  for (float p : kwtest::ArrangementDraws(order, 4)) r.push_back(p);
  return r;
}

std::vector<float> Scientific(bool noneKey, int direction, int k, std::vector<double> mantissas,
                              std::array<int, 4> signs, std::vector<int> order) {
  std::vector<float> draws;
  for (double m : mantissas) draws.push_back(DrawFor(static_cast<int>(std::lround(m * 10)) + 99, 199));
  return ScientificDraws(noneKey, direction, k, draws, signs, std::move(order));
}

const std::vector<WorkedCase>& ScientificCases() {
  const std::string moved = "Starting with the number ";
  static const std::vector<WorkedCase> cases = {
      {"2.3 x 10^-3 is .0023",
       Scientific(false, 0, -3, {0.5, 0, -0.9, 2.3}, {1, 1, 1, 1}, {1, 2, 3, 4}),
       {"Which of the expressions below is equivalent to: 2.3 x 10-3?"},
       {"", ".0023", ".023", ".23", "2.3", "None of the above"},
       1,
       {"Scientific notation is used as an alternative way of writing very large or very small numbers.",
        "Specifically, the power of the \"10\" tells how far to the left or right you should move the decimal "
        "point of the number. If the power is negative, move the decimal to the left, and if the power is "
        "positive, move the decimal to the right.",
        "The problem was to find a number equivalent to: 2.3 x 10-3",
        "Starting with the number 2.3, the decimal point has been moved to the left 3 places. This indicates "
        "that the correct answer is: .0023"}},
      {"7 x 10^-1 is .7: one place",
       Scientific(false, 0, -1, {7}, {-1, -1, -1, -1}, {4, 3, 2, 1}),
       {"7 x 10-1?"},
       {"", ".0007", ".007", ".07", ".7", "None of the above"},
       4,
       {"equivalent to: 7 x 10-1 Starting with the number 7, the decimal point has been moved to the left 1 "
        "place. This indicates that the correct answer is: .7"}},
      {"-.0023 is -2.3 x 10^-3",
       Scientific(false, 1, -3, {-2.3}, {-1, 1, -1, 1}, {2, 1, 4, 3}),
       {"-.0023?"},
       {"", "-2.3 x 10-4", "-2.3 x 10-3", "-2.3 x 10-6", "-2.3 x 10-1", "None of the above"},
       2,
       {"equivalent to: -.0023 The power of the \"10\" in this number is -3. So move the decimal point 3 places "
        "to the left. The correct answer is: -2.3 x 10-3"}},
      {"9.9 x 10^5 left out: None of the above",
       Scientific(true, 0, 5, {9.9}, {1, 1, 1, 1}, {1, 2, 3, 4}),
       {"9.9 x 105?"},
       {"", "9900000000", "9900000", "99000000", "990000000", "None of the above"},
       5,
       {"moved to the right 5 places. This indicates that the correct answer is: 990000"}},
      {"k = 0 keeps the mantissa",
       Scientific(false, 0, 0, {2.3}, {-1, 1, -1, 1}, {3, 4, 1, 2}),
       {"2.3 x 100?"},
       {"", "230", ".0023", "2.3", ".23", "None of the above"},
       3,
       {"moved to the right 0 places. This indicates that the correct answer is: 2.3"}},
      {"9.9 x 10^-5 left out, 9.9 x 10^-9 shown",
       Scientific(true, 0, -5, {9.9}, {-1, -1, -1, -1}, {1, 2, 3, 4}),
       {"9.9 x 10-5?"},
       {"", ".0000000099", ".0000099", ".00000099", ".000000099", "None of the above"},
       5,
       {"moved to the left 5 places. This indicates that the correct answer is: .000099"}},
      // 199 times this draw is 12.99999994, which single precision rounds to 13: -8.6, not -8.7.
      {"the mantissa's product is taken in single precision",
       ScientificDraws(false, 0, 2, {1095999.0f / 16777216.0f}, {1, 1, 1, 1}, {1, 2, 3, 4}),
       {"-8.6 x 102?"},
       {"", "-860", "-8600", "-86000", "-860000", "None of the above"},
       1,
       {"Starting with the number -8.6, the decimal point has been moved to the right 2 places. This indicates "
        "that the correct answer is: -860"}},
  };
  return cases;
}

TEST_F(Vnk40, ScientificWorkedProblems) {
  const std::vector<WorkedCase>& cases = ScientificCases();
  for (size_t i = 0; i < cases.size(); ++i) RunWorked(random, 12, cases[i], "vnk40-12-" + std::to_string(i + 1));
}

// ---- Type 32 -----------------------------------------------------------------------------

// The first draws of a type-32 problem: N, D, F, the choice of kinds and the key.
std::vector<float> Head(int N, int D, int F, int C, bool noneKey) {
  return {DrawFor(N - 15, 46), DrawFor(D - 1, 15), DrawFor(F - 2, 8), DrawFor(C, 2), noneKey ? kYes : kNo};
}

const std::vector<WorkedCase>& StatementCases() {
  const std::string lead =
      "Let's translate the statements shown into algebraic equations. Y represents the number of girls in the "
      "class, and X represents the number of boys in the class.";
  const std::string forms =
      "An equation can take many forms. For example, (5/100)Y=X is the same as .05Y=X, and X=Y+5 is the same as "
      "Y=X-5.";
  const std::string answer = "Specifically, the answer to the previous problem was ";
  static const std::vector<WorkedCase> cases = {
      // Kinds 1, 7, 3, 9 and 5: percent kinds bumped into slots 2 and 4.
      {"a difference, D = 5",
       kwtest::Join({Head(45, 5, 3, 0, false),
                     {DrawFor(0, 2), DrawFor(1, 2)},
                     {kNo, kNo, kYes, kNo, kYes, kYes, kNo, kYes, kNo, kNo, kNo},
                     kwtest::ArrangementDraws({1, 2, 3, 4}, 4)}),
       {"The number of girls in a class is represented by Y. The number of boys in the class is represented by X.",
        "Which equation below is the same as the following statement:", "There are 45 more boys than",
        "girls in the class?"},
       {"", "X = Y+45 ", ".05(X+Y) = Y ", "Y-45 = X ", "Y = (5/100)X ", "None of the above"},
       1,
       {lead, "1) X = Y+45 is equivalent to the statement \"There are 45 more boys than girls in the class.\"",
        "2) .05(X+Y) = Y is equivalent to the statement \"5% of the students are girls.\"",
        "3) Y-45 = X is equivalent to the statement \"There are 45 more girls than boys in the class.\"",
        "4) Y = (5/100)X is equivalent to the statement \"The number of girls in the class is 5% of the number of "
        "boys.\"",
        forms, answer + "A) X = Y+45"}},
      // Kinds 11, 6, 8, 10 and 7: a multiple question, so the percents are 3 too; key 5.
      {"a multiple, None of the above",
       kwtest::Join({Head(20, 7, 3, 1, true),
                     kwtest::ArrangementDraws({6, 1, 3, 5, 2}, 6),
                     {kNo, kYes, kNo, kNo, kNo, kYes, kYes, kYes},
                     kwtest::ArrangementDraws({2, 1, 4, 3}, 4)}),
       {"There are 3 times as many", "girls in the class as boys?"},
       {"", ".03(X+Y) = X ", "Y = .03(X+Y) ", "3Y = X ", "(3/100)Y = X ", "None of the above"},
       5,
       {"1) .03(X+Y) = X is equivalent to the statement \"3% of the students are boys.\"",
        "2) Y = 3X is equivalent to the statement \"There are 3 times as many girls in the class as boys.\"",
        "3) 3Y = X is equivalent to the statement \"There are 3 times as many boys in the class as girls.\"",
        "4) (3/100)Y = X is equivalent to the statement \"The number of boys in the class is 3% of the number of "
        "girls.\"",
        forms, answer + "E) NONE OF THE ABOVE"}},
      // Kinds 6, 7, 3, 4 and 5 with D = 10.
      {"a percent, D = 10",
       kwtest::Join({Head(30, 10, 2, 0, false),
                     {DrawFor(0, 2), DrawFor(0, 2)},
                     {kYes, kNo, kNo, kNo, kNo, kNo, kYes, kNo, kYes, kNo, kNo},
                     kwtest::ArrangementDraws({4, 3, 2, 1}, 4)}),
       {"10% of the students are boys?"},
       {"", "Y = X-30 ", "Y = X+30 ", "(10/100)(X+Y) = Y ", ".10(X+Y) = X ", "None of the above"},
       4,
       {"1) Y = X-30 is equivalent to the statement \"There are 30 less girls than boys in the class.\"",
        "4) .10(X+Y) = X is equivalent to the statement \"10% of the students are boys.\"",
        answer + "D) .10(X+Y) = X"}},
  };
  return cases;
}

TEST_F(Vnk40, StatementWorkedProblems) {
  const std::vector<WorkedCase>& cases = StatementCases();
  for (size_t i = 0; i < cases.size(); ++i) RunWorked(random, 32, cases[i], "vnk40-32-" + std::to_string(i + 1));
}

// At 10%, "X = .10Y" and "Y = 10X" say the same thing: a problem that would show both the
// question's percent and that multiple is drawn again; one whose multiple stays unseen is kept.
TEST_F(Vnk40, TenPercentAndTenTimesNeverShowTogether) {
  const WorkedCase& redrawn = StatementCases()[0];
  struct Case {
    const char* what;
    std::vector<float> draws;
    std::array<std::string, 6> boxes;
  };
  const std::vector<Case> cases = {
      {"kind 8 with kind 11 in slot 2",
       kwtest::Join({Head(40, 10, 5, 1, false), kwtest::ArrangementDraws({3, 6, 1, 2, 4}, 6), redrawn.draws}),
       redrawn.boxes},
      {"kind 9 with kind 10 in slot 5, shown under key 5",
       kwtest::Join({Head(40, 10, 5, 1, true), kwtest::ArrangementDraws({4, 1, 2, 3, 5}, 6), redrawn.draws}),
       redrawn.boxes},
      {"kind 9 with kind 10 in slot 5, unseen under key 1",
       kwtest::Join({Head(40, 10, 5, 1, false),
                     kwtest::ArrangementDraws({4, 1, 2, 3, 5}, 6),
                     {kYes, kNo, kYes, kNo, kYes, kNo, kYes, kNo, kNo},
                     kwtest::ArrangementDraws({1, 2, 3, 4}, 4)}),
       {"", ".10X = Y ", ".10(X+Y) = X ", ".10(X+Y) = Y ", ".10Y = X ", "None of the above"}},
  };
  moduleType = 32;
  gTestLength = 1;
  gTestProblemNumber = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    random.Push(c.draws);
    gTestResultCount = 0;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(student.answers[0].boxes, c.boxes);
  }
}

// ---- Judging what the boxes show ----------------------------------------------------------

// A number as type 12 shows it: "2.3 x 10-3" (the exponent raised) or a plain decimal without
// leading zero or trailing zeros. Nothing for any other text.
std::optional<double> NumberShown(const std::string& text) {
  static const std::regex plain(R"(-?(\.[0-9]*[1-9]|[1-9][0-9]*(\.[0-9]*[1-9])?))");
  static const std::regex scientific(R"((-?[1-9](\.[1-9])?) x 10(-?[0-9]))");
  std::smatch m;
  if (std::regex_match(text, m, scientific)) return std::stod(m[1]) * std::pow(10.0, std::stoi(m[3]));
  if (std::regex_match(text, plain)) return std::stod(text);
  return std::nullopt;
}

// The question of the lesson: the text after the lead-in, without its "?".
std::string QuestionShown(const std::string& lesson, const std::string& leadIn) {
  const std::string flat = Flat(lesson);
  const size_t at = flat.find(leadIn);
  if (at == std::string::npos) return "";
  const size_t from = at + leadIn.size() + 1, end = flat.find('?', from);
  return end == std::string::npos ? "" : flat.substr(from, end - from);
}

// A linear equation x X + y Y + c = 0.
struct Linear {
  double x = 0, y = 0, c = 0;
};
Linear operator-(Linear a, Linear b) { return {a.x - b.x, a.y - b.y, a.c - b.c}; }

bool SameEquation(Linear a, Linear b) {
  auto zero = [](double v) { return std::fabs(v) < 1e-9; };
  if (zero(a.x) && zero(a.y) && zero(a.c)) return false;
  return zero(a.x * b.y - a.y * b.x) && zero(a.x * b.c - a.c * b.x) && zero(a.y * b.c - a.c * b.y);
}

// One side of an equation as the boxes write it: sums and differences of X, Y, whole numbers and
// (X+Y), each letter or group led by a factor 3, .05 or (5/100).
class SideReader {
 public:
  explicit SideReader(const std::string& s) : s_(s) {}
  std::optional<Linear> Read() {
    std::optional<Linear> v = Sum();
    return v && at_ == s_.size() ? v : std::nullopt;
  }

 private:
  std::optional<Linear> Sum() {
    std::optional<Linear> v = Term();
    while (v && at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) {
      const bool minus = s_[at_++] == '-';
      const std::optional<Linear> t = Term();
      if (!t) return std::nullopt;
      v = minus ? *v - *t : Linear{v->x + t->x, v->y + t->y, v->c + t->c};
    }
    return v;
  }
  std::optional<Linear> Term() {
    double factor = 1;
    bool hasFactor = false;
    static const std::regex fraction(R"(^\(([0-9]+)/100\))"), decimal(R"(^\.[0-9]+)"), whole(R"(^[0-9]+)");
    std::smatch m;
    const std::string rest = s_.substr(at_);
    if (std::regex_search(rest, m, fraction)) {
      factor = std::stod(m[1]) / 100;
    } else if (std::regex_search(rest, m, decimal) || std::regex_search(rest, m, whole)) {
      factor = std::stod(m[0]);
    }
    if (!m.empty()) {
      hasFactor = true;
      at_ += static_cast<size_t>(m.length(0));
    }
    std::optional<Linear> a = Atom();
    if (!a)
      return hasFactor && (at_ == s_.size() || s_[at_] == '+' || s_[at_] == '-')
                 ? std::optional<Linear>(Linear{0, 0, factor})
                 : std::nullopt;
    return Linear{factor * a->x, factor * a->y, factor * a->c};
  }
  std::optional<Linear> Atom() {
    if (at_ >= s_.size()) return std::nullopt;
    if (s_[at_] == 'X') return ++at_, Linear{1, 0, 0};
    if (s_[at_] == 'Y') return ++at_, Linear{0, 1, 0};
    if (s_[at_] != '(') return std::nullopt;
    ++at_;
    std::optional<Linear> v = Sum();
    if (!v || at_ >= s_.size() || s_[at_] != ')') return std::nullopt;
    ++at_;
    return v;
  }
  std::string s_;
  size_t at_ = 0;
};

std::optional<Linear> EquationShown(const std::string& text) {
  static const std::regex form(R"(([^ ]+) = ([^ ]+) )");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  const std::optional<Linear> left = SideReader(m[1]).Read(), right = SideReader(m[2]).Read();
  if (!left || !right) return std::nullopt;
  return *left - *right;
}

// What a statement of the lesson says about X (boys) and Y (girls).
std::optional<Linear> StatementShown(const std::string& text) {
  static const std::regex difference(R"(There are ([0-9]+) (more|less) (boys|girls) than (boys|girls) in the class)"),
      share(R"(([0-9]+)% of the students are (boys|girls))"),
      percent(R"(The number of (boys|girls) in the class is ([0-9]+)% of the number of (boys|girls))"),
      multiple(R"(There are ([0-9]+) times as many (boys|girls) in the class as (boys|girls))");
  auto var = [](const std::string& w) { return w == "boys" ? Linear{1, 0, 0} : Linear{0, 1, 0}; };
  std::smatch m;
  if (std::regex_match(text, m, difference)) {
    if (m[3] == m[4]) return std::nullopt;
    const double n = std::stod(m[1]);
    return var(m[3]) - var(m[4]) - Linear{0, 0, m[2] == "more" ? n : -n};
  }
  if (std::regex_match(text, m, share)) {
    const double d = std::stod(m[1]) / 100;
    return Linear{d, d, 0} - var(m[2]);
  }
  if (std::regex_match(text, m, percent)) {
    if (m[1] == m[3]) return std::nullopt;
    const Linear b = var(m[3]);
    const double d = std::stod(m[2]) / 100;
    return var(m[1]) - Linear{d * b.x, d * b.y, 0};
  }
  if (std::regex_match(text, m, multiple)) {
    if (m[2] == m[3]) return std::nullopt;
    const Linear b = var(m[3]);
    const double f = std::stod(m[1]);
    return var(m[2]) - Linear{f * b.x, f * b.y, 0};
  }
  return std::nullopt;
}

// The boxes (1..4) whose text says what the question says, by type; -1 when a text cannot be read.
std::vector<int> RightBoxesShown(int type) {
  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  const std::string lesson = display::frmVNK().pnlLesson->Transcript().Text();
  std::vector<int> right;
  if (type == 12) {
    const std::optional<double> q = NumberShown(QuestionShown(lesson, "equivalent to:"));
    if (!q) return {-1};
    for (int k = 1; k <= 4; ++k) {
      const std::optional<double> v = NumberShown(boxes[static_cast<size_t>(k)]);
      if (!v) return {-1};
      if (std::fabs(*v - *q) <= 1e-9 * std::fabs(*q)) right.push_back(k);
    }
  } else {
    const std::optional<Linear> q = StatementShown(QuestionShown(lesson, "the following statement:"));
    if (!q) return {-1};
    for (int k = 1; k <= 4; ++k) {
      const std::optional<Linear> v = EquationShown(boxes[static_cast<size_t>(k)]);
      if (!v) return {-1};
      if (SameEquation(*v, *q)) right.push_back(k);
    }
  }
  return right;
}

// Problems drawn by the real generator, in a test and in practice: five distinct box texts,
// box 5 "None of the above", at most one of boxes 1..4 saying what the question says, and the
// key a test records is that box, or box 5 when none does; the verdict agrees.
TEST_F(Vnk40, EveryDrawnProblemHasDistinctBoxesAndOneRightBox) {
  for (int type : {12, 32}) {
    SCOPED_TRACE(type);
    auto right = [type](const kwtest::Shown& shown) -> int {
      EXPECT_EQ(shown.boxes[5], "None of the above");
      const std::vector<int> boxes = RightBoxesShown(type);
      EXPECT_TRUE(boxes.size() <= 1 && (boxes.empty() || boxes[0] > 0)) << Flat(shown.lesson);
      return boxes.size() == 1 ? boxes[0] : 5;
    };
    const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(type),
                                                    .seed = 20240640 + static_cast<std::uint64_t>(type),
                                                    .right = right,
                                                    .practice = 200,
                                                    .typeText = std::to_string(type)});
    // Every box was the key, "None of the above" about one time in five.
    kwtest::ExpectEveryBoxRight(keys);
    EXPECT_NEAR(keys[5] / 2000.0, 0.2, 0.04);
  }
}

// In a test the answers are box numbers and the type is the one asked for.
TEST_F(Vnk40, TestRecordsBoxNumbersAndTheType) {
  struct Case {
    int type;
    const WorkedCase& worked;
    int clicked;
    std::string key;
  };
  const Case cases[] = {
      {12, ScientificCases()[3], 5, "5"},  // None of the above is the key and is clicked
      {32, StatementCases()[0], 3, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    random.Push(c.worked.draws);
    moduleType = c.type;
    gTestLength = 4;
    gTestProblemNumber = 3;
    gTestResultCount = 2;
    kwtest::ScriptedStudent student;
    student.AnswerBox(c.clicked);
    Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_TRUE(student.dialogs.empty());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(gTestResultCount, 3);
    EXPECT_EQ(gTestAnswers[3], std::to_string(c.clicked));
    EXPECT_EQ(gTestCorrectAnswers[3], c.key);
    EXPECT_EQ(gTestProblemTypes[3], c.type);
    EXPECT_NE(student.answers[0].lesson.find("TEST PROBLEM NUMBER 3"), std::string::npos);
  }
}

class Vnk40Runs : public kwtest::WithRealDrivers<Vnk40> {};

// Practice runs through the practice driver and the dispatch table. Type 12: the right answer,
// the same problem answered wrong, its explanation, a new problem, back to the practice menu.
// Type 32: "None of the above" answered right, then the main menu.
TEST_F(Vnk40Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& sci = ScientificCases();
  random.Push(sci[0].draws);
  random.Push(sci[1].draws);
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 5, 1, seen);
  RunPractice(12);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRetriedThenNewAnswers(student, sci[0].boxes, sci[1].boxes));
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 12"), std::string::npos);
  EXPECT_TRUE(InOrder(seen.page, sci[0].explanation)) << seen.page;
  EXPECT_EQ(gReturnToMainMenu, 0);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "12002001");

  random.Push(StatementCases()[1].draws);
  kwtest::ScriptedStudent again;
  again.AnswerBox(5).Choose(5);
  RunPractice(32);
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(again.dialogs[0].verdict, "Correct");
  EXPECT_EQ(again.answers[0].boxes, StatementCases()[1].boxes);
  EXPECT_EQ(gReturnToMainMenu, 1);
  ASSERT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gSessionRecords[2].Format().substr(14, 8), "32001001");
}

// A two-problem test of types 12 and 32 through the test driver, ending at the results form.
TEST_F(Vnk40Runs, TestRunThroughTheRealWindows) {
  random.Push(kwtest::TestTypeDraws({12, 32}));
  random.Push(ScientificCases()[2].draws);
  random.Push(StatementCases()[2].draws);
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student
      .AnswerBox(2)   // right
      .AnswerBox(1);  // wrong: box 4 is right
  kwtest::LeaveTestResults(student, &rows);
  RunTest(2);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestAnswers[1], "2");
  EXPECT_EQ(gTestCorrectAnswers[1], "2");
  EXPECT_EQ(gTestProblemTypes[1], 12);
  EXPECT_EQ(gTestAnswers[2], "1");
  EXPECT_EQ(gTestCorrectAnswers[2], "4");
  EXPECT_EQ(gTestProblemTypes[2], 32);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("Scientific notation"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].substr(rows[0].size() - 4), " yes") << rows[0];
  EXPECT_NE(rows[1].find("Word problems: A school"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[1].substr(rows[1].size() - 3), " no") << rows[1];
}

}  // namespace

}  // namespace vnk40_test
