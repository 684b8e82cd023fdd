// Problem types 18 (exponent rules) and 25 (simplifying radicals): worked problems with scripted
// draws, the two-line power notation, the kept key of a retried problem, sweeps of drawn problems
// judged by what the student sees, and whole runs through the real windows.
#include "support/Expression.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/algebra/VNK18.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vnk18_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::TrimBlanks;

namespace {

using Vnk18 = kwtest::TypeTest<18>;

TEST(SplitExponentLines, RaisesDigitRunsAndBracketsAboveBlanks) {
  struct Case {
    std::string power, exponent, base;
  };
  const Case cases[] = {
      {"X^(Y+Z)", " Y+Z", "X   "},
      {"X^12", " 12", "X  "},
      {"(3X)^Y", "    Y", "(3X) "},
      {"- 1/(-X)^(-Y)", "        -Y", "- 1/(-X)  "},
      {"X^5/Y^5", " 5  5", "X /Y "},
      {"(C^A)^B", "  A B", "(C ) "},
      {"0", "", "0"},
  };
  for (const Case& c : cases) {
    const problems::ExponentLines l = problems::SplitExponentLines(c.power);
    EXPECT_EQ(l.exponent, c.exponent) << c.power;
    EXPECT_EQ(l.base, c.base) << c.power;
  }
}

// ---- Type 18 -----------------------------------------------------------------------------

// The draws of a type-18 problem: the letters (0 ABC, 1 XYZ), the two exponent numbers (1..30),
// the three symbol picks (1..5), the rule draw (0..6), the rule's own draws, then the box order
// of choices 1..3 (two draws).
std::vector<float> Power(int letters, std::array<int, 2> numbers, std::array<int, 3> picks, int rule,
                         const std::vector<float>& ruleDraws, std::array<int, 2> order) {
  std::vector<float> r = {DrawFor(letters, 2), DrawFor(numbers[0] - 1, 30), DrawFor(numbers[1] - 1, 30)};
  for (int p : picks) r.push_back(DrawFor(p - 1, 5));
  r.push_back(DrawFor(rule, 7));
  r.insert(r.end(), ruleDraws.begin(), ruleDraws.end());
  for (int o : order) r.push_back(DrawFor(o - 1, 3));
  return r;
}

std::vector<float> Flips(std::initializer_list<int> f) {
  std::vector<float> r;
  for (int v : f) r.push_back(DrawFor(v, 2));
  return r;
}

struct PowerCase {
  const char* what;
  std::vector<float> draws;
  std::vector<std::string> question;  // lesson lines below the heading, blanks kept
  std::array<std::string, 5> boxes;   // boxes 1..4
  std::string key;
};

const std::vector<PowerCase>& PowerCases() {
  static const std::vector<PowerCase> cases = {
      {"(X+Y)^3: exponents 2 and 4 never together; a^c+b^c is wrong, the key is D",
       Power(1, {1, 3}, {1, 2, 4}, 0, {DrawFor(4, 6)}, {2, 3}),
       {"You may assume that all variables are", "positive.", "Which of the answer choices is",
        "the same as:", "                    3", "               (X+Y) "},
       {"", "  3  3\n X \xF8Y ", "  3  3\n X +Y ", "  3  3\n X /Y ", "None of the above"},
       "D"},
      {"C^(A+B) in boxes (2,1,3): the key follows the first box that shows it only",
       Power(0, {5, 9}, {1, 2, 3}, 2, {DrawFor(1, 6)}, {2, 1}),
       {"You may assume that all variables are", "positive.", "Which of the answer choices is",
        "the same as:", "                A+B", "               C   "},
       {"",
        "  A  B\n C \xF8"
        "C ",
        "  A  B\n C /C ", "   A B\n (C ) ", "None of the above"},
       "A"},
      {"- 1/(-X)^(-Y) with Y odd: a negative base and exponent, f drawn again",
       Power(1, {5, 9}, {1, 2, 5}, 4,
             [] {
               std::vector<float> f = Flips({1, 1, 0, 0, 1});
               const std::vector<float> again = Flips({1, 1, 1, 1, 1});
               f.insert(f.end(), again.begin(), again.end());
               return f;
             }(),
             {3, 1}),
       {"You may assume that all variables are", "positive.", "You are also given that Y is odd.",
        "Which of the answer choices is", "the same as:", "                       -Y", "               - 1/(-X)  "},
       {"", "    Y\n 1/X ", "  Y\n X ", "   Y\n -X ", "None of the above"},
       "B"},
      {"A^(-1): zero and one, the key D; one-line boxes without an exponent",
       Power(0, {5, 9}, {5, 1, 2}, 6, {}, {1, 2}),
       {"You may assume that all variables are", "positive.", "Which of the answer choices is",
        "the same as:", "                -1", "               A  "},
       {"", " 0", " 1", " A", "None of the above"},
       "D"},
  };
  return cases;
}

TEST_F(Vnk18, WorkedPowerProblemsShowTwoLineBoxesAndTheirKey) {
  moduleType = 18;
  for (const PowerCase& c : PowerCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = Module(),
                                     .draws = c.draws,
                                     .box = 4,
                                     .shot = "vnk18-" + std::to_string(&c - PowerCases().data() + 1),
                                     .inTest = true});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    std::vector<std::string> lines;
    for (const std::string& l : kwtest::QuestionLines(run.lesson))
      if (!TrimBlanks(l).empty()) lines.push_back(l);
    EXPECT_EQ(lines, c.question);
    const auto& shown = run.boxes;
    EXPECT_EQ((std::array<std::string, 5>{"", shown[1], shown[2], shown[3], shown[4]}), c.boxes);
    EXPECT_FALSE(display::frmVNK().picAnswer[5]->isVisible());
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestAnswers[1], "D");
    EXPECT_EQ(gTestProblemTypes[1], 18);
  }
}

// A screen reader hears the power and each box in words: exponents and reciprocals as they are
// said, the signs before a base or an exponent as "negative".
TEST_F(Vnk18, ThePowerAndItsChoicesAreSpokenInWords) {
  moduleType = 18;
  struct Heard {
    size_t powerCase;
    std::string question;
    std::array<std::string, 4> boxes;
  };
  // clang-format off
  const std::vector<Heard> cases = {
      {0, "(X plus Y) cubed",
       {"A: X cubed times Y cubed", "B: X cubed plus Y cubed", "C: X cubed over Y cubed", "D: None of the above"}},
      {1, "C to the power eh plus B, end of power",
       {"A: C to the power eh times C to the power B", "B: C to the power eh over C to the power B",
        "C: (C to the power eh) to the power B", "D: None of the above"}},
      {2, "negative 1 over (negative X) to the power negative Y",
       {"A: 1 over X to the power Y", "B: X to the power Y", "C: negative X to the power Y", "D: None of the above"}},
  };
  // clang-format on
  for (const Heard& c : cases) {
    SCOPED_TRACE(PowerCases()[c.powerCase].what);
    std::vector<std::string> lesson;
    std::array<std::string, 4> boxes;
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = Module(),
                                     .draws = PowerCases()[c.powerCase].draws,
                                     .box = 4,
                                     .inTest = true,
                                     .atQuestion = [&] {
                                       lesson = display::frmVNK().pnlLesson->Transcript().SpokenLines();
                                       for (size_t k = 0; k < 4; ++k)
                                         boxes[k] = display::frmVNK().picAnswer[k + 1]->SpokenName().toStdString();
                                     }});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(std::find(lesson.begin(), lesson.end(), c.question), lesson.end()) << ::testing::PrintToString(lesson);
    EXPECT_EQ(boxes, c.boxes);
  }
}

// "Try problem again" shows the same boxes and judges by the key of the first showing, although
// the key was turned into a box number then: arrangement (2, 1, 3) with the key index 2. The
// explanation is two stored pictures.
TEST_F(Vnk18, RetryKeepsTheBoxesAndTheKey) {
  moduleType = 18;
  random.Push(PowerCases()[1].draws);
  random.Push(PowerCases()[0].draws);
  kwtest::ScriptedStudent student;
  bool pictures = false;
  student.AnswerBox(2)
      .Choose(1)
      .AnswerBox(1)
      .Choose(3)
      .AtExplanation([&] {
        pictures = kwtest::ExplanationShowsPictures(4, 25);
        kwtest::SaveScreenshot("vnk18-explanation.png");
      })
      .Proceed()
      .Choose(2)
      .AnswerBox(4)
      .Choose(5);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(pictures);
  ASSERT_EQ(student.dialogs.size(), 4u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_EQ(student.dialogs[2].verdict, "");
  EXPECT_EQ(student.dialogs[3].verdict, "Correct");
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(gReturnToMainMenu, 1);
  EXPECT_EQ(gProblemSeed, -2);
}

// A power as the lesson or a box shows it (the raised characters on the line above) back in one
// line with "^(...)" around each raised run.
std::string Joined(const std::string& exponent, const std::string& base) {
  std::string out;
  bool raised = false;
  for (size_t i = 0; i < std::max(exponent.size(), base.size()); ++i) {
    const char e = i < exponent.size() ? exponent[i] : ' ', b = i < base.size() ? base[i] : ' ';
    if (e != ' ' && !raised) out += "^(", raised = true;
    if (e == ' ' && raised) out += ")", raised = false;
    out += e != ' ' ? e : b;
  }
  if (raised) out += ")";
  return out;
}

// The box (1..3) whose expression equals the question's at two sets of letter values (a letter
// given as odd or even takes whole values of that parity), 4 when none does, 0 when several do.
int RightPowerBox(const std::string& lesson, const std::array<std::string, 6>& boxes) {
  const std::vector<std::string> lines = kwtest::Lines(lesson);
  std::string question;
  char parityLetter = 0;
  bool odd = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("You are also given that ", 0) == 0) {
      parityLetter = lines[i][24];
      odd = lines[i].find(" odd.") != std::string::npos;
    }
    if (lines[i] == "the same as:" && i + 2 < lines.size()) question = Joined(lines[i + 1], lines[i + 2]);
  }
  EXPECT_FALSE(question.empty()) << lesson;
  const std::array<std::map<char, double>, 2> sets = {
      std::map<char, double>{{'A', 1.3}, {'B', 2.1}, {'C', 0.7}, {'X', 1.3}, {'Y', 2.1}, {'Z', 0.7}},
      std::map<char, double>{{'A', 0.6}, {'B', 1.7}, {'C', 2.3}, {'X', 0.6}, {'Y', 1.7}, {'Z', 2.3}}};
  int right = 4, count = 0;
  for (int k = 1; k <= 3; ++k) {
    const std::string& box = boxes[static_cast<size_t>(k)];
    const size_t br = box.find('\n');
    const std::string shown = br == std::string::npos ? box : Joined(box.substr(0, br), box.substr(br + 1));
    bool same = true;
    for (size_t set = 0; set < 2; ++set) {
      std::map<char, double> v = sets[set];
      if (parityLetter != 0) v[parityLetter] = odd ? 3.0 + 2 * set : 2.0 + 2 * set;
      const std::optional<double> q = kwtest::ExpressionValue(question, v), b = kwtest::ExpressionValue(shown, v);
      EXPECT_TRUE(q && b) << question << " | " << shown;
      // Relative: powers such as 1/28^11 are tiny.
      same = same && q && b && std::fabs(*q - *b) <= 1e-9 * std::max(std::fabs(*q), std::fabs(*b));
    }
    if (same) right = k, ++count;
  }
  return count > 1 ? 0 : right;
}

// Problems drawn by the real generator, judged by what the student sees: four boxes, box D
// "None of the above", three different expressions, at most one equal to the question; the key
// recorded in a test and the practice verdicts agree with it.
TEST_F(Vnk18, EveryDrawnPowerProblemHasOneRightBox) {
  moduleType = 18;
  auto right = [](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[4], "None of the above");
    return RightPowerBox(shown.lesson, shown.boxes);
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = Module(),
                                                  .seed = 20240618,
                                                  .right = right,
                                                  .problems = 3000,
                                                  .typeText = "18",
                                                  .boxes = 4});
  kwtest::ExpectEveryBoxRight(keys, 4);
}

// ---- Type 25 -----------------------------------------------------------------------------

// Radical texts written with "V" for the radical sign the transcripts show.
std::string Radicals(std::string s) {
  for (char& c : s)
    if (c == 'V') c = '\x85';
  return s;
}

struct RadicalCase {
  const char* what;
  std::vector<float> draws;
  std::string question;
  std::array<std::string, 6> boxes;
  std::string key;
  std::vector<std::string> explanation;
};

const std::vector<RadicalCase>& RadicalCases() {
  static const std::vector<RadicalCase> cases = {
      {"a difference drawn again, then the sum 2V12 + 3V27",
       {DrawFor(0, 9), DrawFor(0, 2), DrawFor(0, 2), DrawFor(0, 4), DrawFor(0, 4), DrawFor(0, 4), DrawFor(0, 4),
        DrawFor(0, 4), DrawFor(1, 2), DrawFor(4, 5), DrawFor(0, 5),  // 1V5 - 1V5: drawn again
        DrawFor(0, 9), DrawFor(0, 2), DrawFor(0, 2), DrawFor(3, 4), DrawFor(1, 4), DrawFor(1, 4), DrawFor(2, 4),
        DrawFor(2, 4), DrawFor(0, 2), DrawFor(4, 5), DrawFor(0, 5), DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)},
       "2V12 + 3V27",
       {"", "13V3", "-5V3", "10V3", "13V2", "None of the above"},
       "A",
       {"We are asked to simplify:", "2V12 + 3V27", "First, simplify both radicals:", "2V12 = 4V3 , 3V27 = 9V3",
        "Then, you can add them:", "4V3 + 9V3 = 13V3"}},
      {"the product V6 . 2V10: a repeat moved apart; the correct choice swapped out, key E",
       {DrawFor(0, 9), DrawFor(0, 2), DrawFor(1, 2), DrawFor(1, 4), DrawFor(2, 4), DrawFor(3, 4), DrawFor(0, 4),
        DrawFor(1, 4), DrawFor(0, 5), DrawFor(3, 5), DrawFor(1, 4), DrawFor(0, 4), DrawFor(2, 4)},
       "V6 \xF8 2V10",
       {"", "4V3", "4V6", "2V15", "6V15", "None of the above"},
       "E",
       {"We are asked to simplify:", "V6 \xF8 2V10", "First, multiply the terms outside the", "V6 \xF8 2V10 = 2V60",
        "Then, simplify the result to get:", "2V60 = 4V15"}},
  };
  return cases;
}

TEST_F(Vnk18, WorkedRadicalProblemsShowQuestionBoxesKeyAndExplanation) {
  moduleType = 25;
  for (const RadicalCase& c : RadicalCases()) {
    SCOPED_TRACE(c.what);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = Module(),
                                     .draws = c.draws,
                                     .box = c.key[0] - 'A' + 1,
                                     .shot = "vnk25-" + std::to_string(&c - RadicalCases().data() + 1)});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    std::vector<std::string> question;
    for (const std::string& l : kwtest::QuestionLines(run.lesson))
      if (!TrimBlanks(l).empty()) question.push_back(TrimBlanks(l));
    EXPECT_EQ(question.back(), Radicals(c.question));
    std::array<std::string, 6> boxes = c.boxes;
    for (std::string& b : boxes) b = Radicals(b);
    EXPECT_EQ(run.boxes, boxes);
    EXPECT_EQ(run.verdict, "Correct");
    const std::string page = run.LastPage();
    std::vector<std::string> want;
    for (const std::string& l : c.explanation) want.push_back(Radicals(l));
    EXPECT_TRUE(kwtest::LinesInOrder(kwtest::Lines(page), want)) << page;
  }
}

// The value of a radical term as shown ("13V3", "-V6", "0"), or of the question's sum or
// product.
std::optional<double> RadicalValue(const std::string& t) {
  const size_t v = t.find('\x85');
  if (v == std::string::npos) return t == "0" ? std::optional<double>(0) : std::nullopt;
  const std::string c = t.substr(0, v), n = t.substr(v + 1);
  const double coefficient = c.empty() ? 1 : c == "-" ? -1 : std::stod(c);
  return coefficient * std::sqrt(n.empty() ? 1.0 : std::stod(n));
}

int RightRadicalBox(const std::string& lesson, const std::array<std::string, 6>& boxes) {
  const std::string q = TrimBlanks(kwtest::QuestionLines(lesson).back());
  const size_t op = q.find_first_of("+\xF8");
  EXPECT_NE(op, std::string::npos) << q;
  if (op == std::string::npos) return 0;
  const std::optional<double> a = RadicalValue(TrimBlanks(q.substr(0, op))),
                              b = RadicalValue(TrimBlanks(q.substr(op + 1)));
  EXPECT_TRUE(a && b) << q;
  if (!a || !b) return 0;
  const double value = q[op] == '+' ? *a + *b : *a * *b;
  int right = 5, count = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::optional<double> v = RadicalValue(boxes[static_cast<size_t>(k)]);
    EXPECT_TRUE(v.has_value()) << "not a radical term: " << boxes[static_cast<size_t>(k)];
    if (v && std::fabs(*v - value) < 1e-9 * std::max(1.0, std::fabs(value))) right = k, ++count;
  }
  return count > 1 ? 0 : right;
}

// Problems drawn by the real generator: only sums and products, each box a radical term, five
// distinct texts, the value of the question in exactly one box or none (then E).
TEST_F(Vnk18, EveryDrawnRadicalProblemHasOneRightBox) {
  moduleType = 25;
  std::map<std::string, int> kinds;
  auto right = [&](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    const int box = RightRadicalBox(shown.lesson, shown.boxes);
    const bool sum = shown.lesson.find(" + ") != std::string::npos;
    EXPECT_EQ(shown.lesson.find(" - "), std::string::npos) << shown.lesson;
    ++kinds[std::string(sum ? "sum" : "product") + (box == 5 ? " E" : "")];
    return box;
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = Module(), .seed = 20240625, .right = right, .problems = 3000, .typeText = "25"});
  kwtest::ExpectEveryBoxRight(keys);
  EXPECT_EQ(kinds.size(), 4u);
}

class Vnk18Runs : public kwtest::WithRealDrivers<Vnk18> {};

// A type-25 practice tour through the practice driver: the right answer, the same problem again
// answered wrong, its explanation, a new problem answered wrong, back to the practice menu.
TEST_F(Vnk18Runs, PracticeRunThroughTheRealWindows) {
  random.Push(RadicalCases()[0].draws);
  random.Push(RadicalCases()[1].draws);
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 1, seen);
  RunPractice(25);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 25"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(14, 8), "25002001");
}

// A one-problem type-18 test through the test driver.
TEST_F(Vnk18Runs, TestRunThroughTheRealWindows) {
  kwtest::ExpectOneProblemTest(random, 18, PowerCases()[0].draws, 4, "D");
}

}  // namespace

}  // namespace vnk18_test
