// Type 27 (fraction word problems), module VNK27: problems with scripted draws, the redraws, a
// sweep with the real generator checked against the statements, and whole runs through the real
// windows.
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

namespace vnk27_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::LetterOrderDraws;
using Lines = std::vector<std::string>;

namespace {

// One try of the fraction: the draws R[1]..R[4] of 0..7 and, when they pass, the form 0..5.
struct Try {
  std::array<int, 4> r;
  int form = -1;  // -1: refused before the form is drawn
};
// The draws of one problem after the seeding step: the tries, the three distractor draws (each
// R[1]..R[3], a refused one included), the "None of the above" draw and the box order.
struct Fraction {
  std::vector<Try> tries;
  std::vector<std::array<int, 3>> distractors;
  int none;
  std::array<int, 3> order;
};
std::vector<float> FractionDraws(const Fraction& x) {
  std::vector<float> out;
  for (const Try& t : x.tries) {
    for (int v : t.r) out.push_back(DrawFor(v, 8));
    if (t.form >= 0) out.push_back(DrawFor(t.form, 6));
  }
  for (const auto& d : x.distractors)
    for (int v : d) out.push_back(DrawFor(v, 8));
  out.push_back(DrawFor(x.none, 6));
  return Join({out, LetterOrderDraws(x.order)});
}

using Vnk27 = kwtest::TypeTest<27>;

struct FractionCase {
  const char* name;
  Fraction draws;
  Lines statements;                  // the five statement lines
  std::array<std::string, 4> boxes;  // A..D
  int keyBox;
  Lines page;  // the explanation as the page's transcript reads it (the empty line is not there)
};

TEST_F(Vnk27, ProblemsStatementsBoxesAndExplanations) {
  const FractionCase cases[] = {
      // The second distractor equals the true value and is moved up by 0.5.
      {"1/2 from the sum, m 3, a -2, b 2",
       {{{{2, 2, 5, 1}, 0}}, {{0, 0, 0}, {6, 3, 0}, {7, 7, 7}}, 3, {3, 1, 4}},
       {"The sum of the numerator and the", "denominator is 9.", "If you subtract 2 from the numerator,",
        "and add 2 to the denominator,", "the result is 1/2."},
       {"1.75", "1.25", "0.6429", "-1"},
       2,
       {"Let n = numerator and let d = denominator.", " ", "The first statement is equivalent to",
        "n = -d+9, so our fraction is (-d+9)/d.        ", " ",
        "The second statement gives us this:", "   (-d+9-2)/(d+2) = 1/2.", " ",
        "Cross multiply to get d+2 = -2d+14, or", "3d-12 = 0.", " ", "Solve this equation to obtain",
        "d =  4, and hence n =  5.", " ", "So the fraction is n/d = 5 / 4", "and has a value of  1.25."}},
      // D <= 0, a = b = 0, and 1/1 with form 3 (the statements leave it open) are drawn again;
      // form 2 then names the smaller part, the numerator, first. Key "E": slot 1 shows the
      // true value plus 0.5.
      {"redrawn three times, then form 2 with 2/3, key E",
       {{{{1, 0, 0, 0}}, {{2, 0, 3, 3}}, {{1, 0, 4, 5}, 3}, {{6, 4, 2, 4}, 2}},
        {{0, 0, 0}, {3, 0, 0}, {7, 7, 7}},
        0,
        {1, 2, 3}},
       {"The numerator is 6 less than", "the denominator.", "If you add 1 to the numerator,",
        "and subtract 1 from the denominator,", "the result is 2/3."},
       {"1.0385", "0.3333", "1.3333", "0.7368"},
       5,
       {"Let n = numerator and let d = denominator.", " ", "The first statement is equivalent to",
        "n = d-6, so our fraction is (d-6)/d.        ", " ",
        "The second statement gives us this:", "   (d-6+1)/(d-1) = 2/3.", " ", "Cross multiply to get 2d-2 = 3d-15, or",
        "-d+13 = 0.", " ", "Solve this equation to obtain", "d =  13, and hence n =  7.", " ",
        "So the fraction is n/d = 7 / 13", "and has a value of  .5385."}},
      // 1/1 is worded without a denominator; the denominator is named first; a distractor whose
      // denominator is not above 0 is drawn again.
      {"1/1 from twice the numerator",
       {{{{1, 1, 2, 5}, 1}}, {{0, 0, 0}, {5, 2, 2}, {4, 4, 4}, {3, 7, 0}}, 3, {4, 3, 2}},
       {"The denominator plus twice the", "numerator is 6.", "If you add 1 to the numerator,",
        "and subtract 2 from the denominator,", "the result is 1."},
       {"0.3333", "1", "2.5", "0.25"},
       4,
       {"Let d = denominator and let n = numerator.", " ", "The first statement is equivalent to",
        "d = -2n+6, so our fraction is n/(-2n+6).        ", " ",
        "The second statement gives us this:", "   (n+1)/(-2n+6-2) = 1/1.", " ",
        "Cross multiply to get n+1 = -2n+4, or", "3n-3 = 0.", " ", "Solve this equation to obtain",
        "n =  1, and hence d =  4.", " ", "So the fraction is n/d = 1 / 4", "and has a value of  .25."}},
      // A difference of 0 is worded "equal to", without a number and without "than".
      {"equal parts",
       {{{{2, 2, 4, 1}, 3}}, {{0, 0, 0}, {4, 3, 2}, {7, 7, 7}}, 3, {1, 2, 3}},
       {"The denominator is equal to", "the numerator.", "If you subtract 1 from the numerator,",
        "and add 2 to the denominator,", "the result is 1/2."},
       {"1", "-1", "0.6667", "0.6429"},
       1,
       {}},
      // A numerator of -1: the value is negative and plain; a change of 0 is "don't change".
      {"negative value, unchanged denominator",
       {{{{2, 0, 0, 3}, 0}}, {{0, 0, 0}, {4, 3, 2}, {7, 7, 7}}, 3, {1, 2, 3}},
       {"The sum of the numerator and the", "denominator is 3.", "If you add 3 to the numerator,",
        "and don't change the denominator,", "the result is 1/2."},
       {"-0.25", "-1", "0.6667", "0.6429"},
       1,
       {"Let d = denominator and let n = numerator.", " ", "The first statement is equivalent to",
        "d = -n+3, so our fraction is n/(-n+3).        ", " ",
        "The second statement gives us this:", "   (n+3)/(-n+3) = 1/2.", " ", "Cross multiply to get 2n+6 = -n+3, or",
        "3n+3 = 0.", " ", "Solve this equation to obtain", "n = -1, and hence d =  4.", " ",
        "So the fraction is n/d = -1 / 4", "and has a value of -.25."}},
      // A negative statement value stands a blank away from "is", as any other does.
      {"negative sum, denominator plus twice the numerator",
       {{{{2, 0, 0, 0}, 1}}, {{4, 3, 2}, {7, 7, 7}, {1, 1, 1}}, 3, {1, 2, 3}},
       {"The denominator plus twice the", "numerator is -1.", "If you add 3 to the numerator,",
        "and add 3 to the denominator,", "the result is 1/2."},
       {"-1", "0.6667", "0.6429", "0"},
       1,
       {"Let d = denominator and let n = numerator.", " ", "The first statement is equivalent to",
        "d = -2n-1, so our fraction is n/(-2n-1).        ", " ",
        "The second statement gives us this:", "   (n+3)/(-2n-1+3) = 1/2.", " ",
        "Cross multiply to get 2n+6 = -2n+2, or", "4n+4 = 0.", " ", "Solve this equation to obtain",
        "n = -1, and hence d =  1.", " ", "So the fraction is n/d = -1 / 1", "and has a value of -1."}},
  };
  for (const FractionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random, {.entry = kwtest::ModuleOfType(27), .draws = FractionDraws(c.draws), .box = c.keyBox});
    ASSERT_TRUE(run.finished);
    Lines question = {"You are to find a fraction:"};
    question.insert(question.end(), c.statements.begin(), c.statements.end());
    question.push_back("What is the value of the fraction?");
    kwtest::ExpectRightOfFour(run, question, c.boxes);
    if (!c.page.empty()) {
      EXPECT_EQ(kwtest::Lines(run.LastPage()), c.page);
    }
  }
}

// ---- Sweep with the real generator ---------------------------------------------------------

// The value of the fraction worked out from the two statements as a pair of linear equations.
double FractionValue(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  auto part = [](const std::string& w) { return w == "numerator" ? 0 : 1; };
  // alpha n + beta d = s
  std::array<double, 2> first{};
  double s = 0;
  std::smatch m;
  if (std::regex_search(text, m, std::regex(R"(The sum of the numerator and the denominator is (-?\d+)\.)"))) {
    first = {1, 1};
    s = std::stod(m[1]);
  } else if (std::regex_search(text, m, std::regex(R"(The (\w+) plus twice the (\w+) is (-?\d+)\.)"))) {
    first[static_cast<size_t>(part(m[1]))] = 1;
    first[static_cast<size_t>(part(m[2]))] = 2;
    EXPECT_NE(m[1], m[2]);
    s = std::stod(m[3]);
  } else {
    EXPECT_TRUE(std::regex_search(
        text, m,
        std::regex(R"(The (\w+) is (?:(\d+) (more|less) than|equal to) (?:(twice|three times) )?the (\w+)\.)")));
    const double k = m[4] == "twice" ? 2 : m[4] == "three times" ? 3 : 1;
    first[static_cast<size_t>(part(m[1]))] = 1;
    first[static_cast<size_t>(part(m[5]))] = -k;
    EXPECT_NE(m[1], m[5]);
    s = m[2].matched ? std::stod(m[2]) * (m[3] == "less" ? -1 : 1) : 0;
  }
  static const std::string change = R"((don't change|add (\d+) to|subtract (\d+) from))";
  EXPECT_TRUE(std::regex_search(text, m,
                                std::regex("If you " + change + " the numerator, and " + change +
                                           R"( the denominator, the result is (\d+)(?:/(\d+))?\.)")));
  auto amount = [&](int at) {
    return m[at + 1].matched ? std::stod(m[at + 1]) : m[at + 2].matched ? -std::stod(m[at + 2]) : 0;
  };
  const double a = amount(1), b = amount(4), r1 = std::stod(m[7]), r2 = m[8].matched ? std::stod(m[8]) : 1;
  EXPECT_FALSE(a == 0 && b == 0);
  // r2 n - r1 d = r1 b - r2 a
  const double det = first[0] * -r1 - first[1] * r2;
  EXPECT_NE(det, 0);
  const double n = (s * -r1 - first[1] * (r1 * b - r2 * a)) / det;
  const double d = (first[0] * (r1 * b - r2 * a) - r2 * s) / det;
  EXPECT_EQ(n, std::round(n));
  EXPECT_EQ(d, std::round(d));
  EXPECT_GE(d, 1);
  return n / d;
}

TEST_F(Vnk27, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    // Every number of the statements stands a blank away from the word before it.
    EXPECT_FALSE(std::regex_search(shown.lesson, std::regex(R"([A-Za-z]-\d)")));
    return kwtest::BoxShowingNumber(shown, FractionValue(shown.lesson), 0.00006, R"(-?\d+(\.\d{1,4})?)");
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(27), .seed = 27270527, .right = right, .typeText = "27"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk27Runs = kwtest::WithRealDrivers<Vnk27>;

// A right answer, a wrong one on the retry, the explanation, a new problem answered wrong, and
// back to the practice menu.
TEST_F(Vnk27Runs, Practice) {
  random.Push(FractionDraws({{{{2, 2, 5, 1}, 0}}, {{0, 0, 0}, {6, 3, 0}, {7, 7, 7}}, 3, {3, 1, 4}}));
  random.Push(FractionDraws({{{{2, 0, 0, 3}, 0}}, {{0, 0, 0}, {4, 3, 2}, {7, 7, 7}}, 3, {1, 2, 3}}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When([] { return kwtest::AnswerAwaited(); }, [] { kwtest::SaveScreenshot("vnk27-question.png"); });
  kwtest::QueueExplainedTour(student, 2, 1, 2, seen);
  RunPractice(27);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  kwtest::ExpectRightWrongTourDialogs(student);
  kwtest::ExpectRetriedThenNewAnswers(student, {"", "1.75", "1.25", "0.6429", "-1", "None of the above"},
                                      {"", "-0.25", "-1", "0.6667", "0.6429", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 27"), std::string::npos);
  EXPECT_NE(seen.page.find("Cross multiply to get d+2 = -2d+14, or"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9927002001");
}

// A one-problem test: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk27Runs, Test) {
  kwtest::ExpectOneProblemTest(
      random, 27, FractionDraws({{{{2, 2, 5, 1}, 0}}, {{0, 0, 0}, {6, 3, 0}, {7, 7, 7}}, 3, {3, 1, 4}}), 3, "B");
}

}  // namespace

}  // namespace vnk27_test
