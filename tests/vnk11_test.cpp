// Types 11 (sequences) and 10 (a carpenter's wage averages), both served by module VNK11:
// problems with scripted draws, sweeps with the real generator, and whole runs through the real
// windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"
#include "support/WorkedRun.h"

#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Menus.h"

#include <QCheckBox>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vnk11_test {

using namespace shell;
using kwtest::BoxLetter;
using kwtest::Join;
using kwtest::NumbersDraws;
using kwtest::PermutationDraws;
using kwtest::QuestionLines;
using kwtest::TranscriptLines;
using Lines = std::vector<std::string>;

using kwtest::kDot;
using kwtest::kHardBlank;

namespace {

// The draws of one type-11 problem (after the seeding step), before the box order.
struct Sequence {
  int family;
  int a, b;
  int c = 2, e = 1, r = 1;
  int none = 5;  // 0 makes the key "E"
};
std::vector<float> SequenceDraws(const Sequence& s) {
  return Join({NumbersDraws({std::abs(s.a) - 1, std::abs(s.b) - 1, 4, 4, 4}, 9, {s.a > 0, s.b > 0, 0}),
               PermutationDraws({s.family}, 5),
               NumbersDraws({s.c - 2, std::abs(s.e) - 1, std::abs(s.r) - 1, 0, 0}, 3, {s.e > 0, s.r > 0, 0}),
               NumbersDraws({s.none, 0, 0, 0, 0}, 9)});
}

// The draws of one type-10 problem (after the seeding step): the first element of the variant
// order, the wage and week values as DrawNumbers draws them (before its fix-ups), the periods
// coin and the first element of the None-of-the-above order.
struct Wages {
  int variant;
  bool threePeriods;
  std::vector<int> wages, weeks;
  int none = 2;
};
std::vector<float> WageDraws(const Wages& w) {
  return Join({PermutationDraws({w.variant}, 4), NumbersDraws(w.wages, 9, {w.threePeriods, 0, 0}),
               NumbersDraws(w.weeks, 4), PermutationDraws({w.none}, 7)});
}

// The seed is left at 0, so the seeding step draws nothing.
class Vnk11 : public kwtest::TypeTest<11> {
 protected:
  void AsLastTestProblem() {
    gTestLength = 1;
    gTestProblemNumber = 1;
    gTestResultCount = 0;
  }
  // Practice with these draws: clicks box, notes the verdict, opens the explanation and notes
  // its page, then goes back to the practice menu.
  struct Practised {
    std::string lesson;
    std::array<std::string, 6> boxes;
    std::string verdict;
    Lines page;
    Lines heard;  // what a screen reader is given of the page
  };
  Practised PractiseWithExplanation(const std::vector<float>& draws, int box) {
    const kwtest::WorkedRun run = kwtest::WorkProblem(random, {.entry = Module(), .draws = draws, .box = box});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(gProblemSeed, -3);
    return {run.lesson, run.boxes, run.verdict, kwtest::Lines(run.LastPage()),
            run.pagesHeard.empty() ? Lines{} : run.pagesHeard.back()};
  }
};

// ---- Type 11 ---------------------------------------------------------------------------------

TEST_F(Vnk11, SequenceOfTheFirstFormulaQuestionBoxesAndExplanation) {
  moduleType = 11;
  const Practised p = PractiseWithExplanation(Join({SequenceDraws({1, 3, -4}), PermutationDraws({2, 3, 1, 4}, 4)}), 3);
  EXPECT_EQ(QuestionLines(p.lesson),
            (Lines{"Consider the following sequence of", "numbers:", " 1:  3", " 2: -1", " 3: -5", " 4: -9", " 5: -13",
                   "Which of the following is likely to be", "the next element of the sequence?"}));
  EXPECT_EQ(p.boxes, (std::array<std::string, 6>{"", "-21", "-25", "-17", "-20", "None of the above"}));
  EXPECT_EQ(p.verdict, "Correct");
  // The formula rows wrap at the page's 37 columns, as the printer wraps every line.
  EXPECT_EQ(p.page, (Lines{"Sequences generally follow a pattern",
                           "or formula, such as one of the",
                           "following:",
                           "     FORMULA               EXAMPLE",
                           "a,a+d,a+2d,a+3d,etc.  ",
                           "3,-1,-5,-9,etc.",
                           "       2   3",
                           "a,ad,ad ,ad ,etc.     ",
                           "3,-6,12,-24,48,etc.",
                           "s(n)=s(n-1)" + kDot + "r+d       ",
                           "3,12,30,66,138,etc.",
                           "s(n)=s(n-1)" + kDot + "r+s(n-2)  ",
                           "2,3,8,19,46,etc.",
                           "NOTE: s(n) refers to the nth term in",
                           "the",
                           "      sequence, s(n-1) refers to the",
                           "term",
                           "      before s(n), etc.",
                           "In this case, we are using the first",
                           "formula with a = 3  and d =-4  to",
                           "get the sequence:",
                           " 3,-1,-5,-9,-13,-17, etc."}));
  // Heard, each power follows its base, the product of a and d is two letters, and the items of
  // each list stand apart.
  ASSERT_GE(p.heard.size(), 10u);
  EXPECT_EQ(Lines(p.heard.begin() + 3, p.heard.begin() + 10),
            (Lines{"FORMULA EXAMPLE", "eh, eh plus d, eh plus 2 d, eh plus 3 d, etc.",
                   "3, negative 1, negative 5, negative 9, etc.",
                   "eh, eh d, eh d squared, eh d cubed, etc. 3, negative 6, 12, negative 24, 48, etc.",
                   "s (n) equals s (n minus 1) times r plus d,", "3, 12, 30, 66, 138, etc.",
                   "s (n) equals s (n minus 1) times r plus s (n minus 2),"}));
}

struct SequenceCase {
  const char* name;
  Sequence draws;
  std::vector<int> order;
  std::array<std::string, 5> terms;
  std::array<std::string, 4> boxes;
  std::string key;
  std::string formula;  // the explanation's sentence from the ordinal to its values
};

TEST_F(Vnk11, SequenceChoicesKeysAndFormulas) {
  // clang-format off
  const SequenceCase cases[] = {
      {"first formula", {1, 3, -4}, {2, 3, 1, 4}, {"3", "-1", "-5", "-9", "-13"}, {"-21", "-25", "-17", "-20"}, "C",
       "first formula with a = 3  and d =-4"},
      // Key "E": the sixth term leaves the boxes, moved by the seventh.
      {"first formula, key E", {1, 3, -4, 2, 1, 1, 0}, {2, 3, 1, 4}, {"3", "-1", "-5", "-9", "-13"},
       {"-21", "-25", "-38", "-20"}, "E", "first formula with a = 3  and d =-4"},
      // Family 4 always shows the powers of 4, whatever the start a; its exponent 1 becomes 2.
      {"powers", {4, 5, 2, 2, 2}, {1, 2, 3, 4}, {"4", "16", "64", "256", "1024"}, {"4096", "16384", "65536", "4091"},
       "A", "second formula with a = 4  and d = 4"},
      {"powers from exponent 1", {4, -7, 2, 2, 1}, {4, 3, 2, 1}, {"4", "16", "64", "256", "1024"},
       {"4103", "65536", "16384", "4096"}, "D", "second formula with a = 4  and d = 4"},
      {"second formula", {2, 4, 1, 4}, {1, 2, 3, 4}, {"4", "16", "64", "256", "1024"},
       {"4096", "16384", "65536", "4092"}, "A", "second formula with a = 4  and d = 4"},
      // (T + e)·r with r = -2, e = 3: 1, -8, 10, -26, 46.
      {"third formula", {3, 1, 5, 2, 3, -2}, {1, 2, 3, 4}, {"1", "-8", "10", "-26", "46"},
       {"-98", "190", "-386", "-99"}, "A", "third formula with r =-2  and d =-6"},
      // s(n) = s(n-1)·r + s(n-2) with r = 2: 2, 3, 8, 19, 46.
      {"fourth formula", {5, 2, 1, 2, 1, 2}, {1, 2, 3, 4}, {"2", "3", "8", "19", "46"}, {"111", "268", "647", "109"},
       "A", "fourth formula with r = 2"},
      // 6, 5, 4, ...: the seventh term is 0, so the step of one unit moves the sixth term.
      {"zero step", {1, 6, -1}, {1, 2, 3, 4}, {"6", "5", "4", "3", "2"}, {"1", "0", "-1", "-5"}, "A",
       "first formula with a = 6  and d =-1"},
      {"zero step, key E", {1, 6, -1, 2, 1, 1, 0}, {1, 2, 3, 4}, {"6", "5", "4", "3", "2"}, {"2", "0", "-1", "-5"},
       "E", "first formula with a = 6  and d =-1"},
      // 8, 5, 3, 2, 1, 1, 0, 1: the eighth term repeats the sixth and the step is 0.
      {"zero step of the fourth formula, key E", {5, 8, -3, 2, 1, -1, 0}, {3, 1, 4, 2}, {"8", "5", "3", "2", "1"},
       {"3", "2", "-7", "0"}, "E", "fourth formula with r =-1"},
  };
  // clang-format on
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    moduleType = 11;
    const int keyBox = c.key == "E" ? 5 : c.key[0] - 'A' + 1;
    const Practised p = PractiseWithExplanation(Join({SequenceDraws(c.draws), PermutationDraws(c.order, 4)}), keyBox);
    const Lines q = QuestionLines(p.lesson);
    ASSERT_EQ(q.size(), 9u);
    for (size_t i = 0; i < 5; ++i) {
      const std::string want = " " + std::to_string(i + 1) + ": " + (c.terms[i][0] == '-' ? "" : " ") + c.terms[i];
      EXPECT_EQ(q[i + 2], want);
    }
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.boxes[k + 1], (c.boxes[k][0] == '-' ? "" : " ") + c.boxes[k]) << "box " << k + 1;
    EXPECT_EQ(p.verdict, "Correct");
    std::string page;
    for (const auto& line : p.page) page += line + " ";
    EXPECT_NE(page.find("using the " + c.formula), std::string::npos) << ::testing::PrintToString(p.page);
  }
}

// A term too long or not whole sends the problem back to the seeding step, which draws one
// number of the running sequence each time.
TEST_F(Vnk11, RefusedTermsAreDrawnAgainFromTheSeedingStep) {
  moduleType = 11;
  AsLastTestProblem();
  gProblemSeed = -3;
  random.Push(Join({{0.5f},
                    SequenceDraws({2, -9, 1, 4}),  // -9, -36, ..., -2304: five characters
                    {0.5f},
                    SequenceDraws({4, 1, 1, 3, -2}),  // 1/9, 1/81, ...: not whole
                    {0.5f},
                    SequenceDraws({4, 1, 1, 3, 2}),  // 9, 81, ..., 59049
                    {0.5f},
                    SequenceDraws({2, 4, 1, 4}),  // 4, 16, 64, 256, 1024: shown
                    PermutationDraws({1, 2, 3, 4}, 4)}));
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(random.restarts.empty());
  EXPECT_EQ(QuestionLines(student.answers.at(0).lesson)[6], " 5:  1024");
  EXPECT_EQ(gTestCorrectAnswers[1], "A");
  EXPECT_EQ(gTestProblemTypes[1], 11);
  EXPECT_EQ(gProblemSeed, -1);
}

// ---- Type 10 ---------------------------------------------------------------------------------

struct WagesCase {
  const char* name;
  Wages draws;
  Lines question;
  std::array<std::string, 4> boxes;  // in the order 1, 2, 3, 4
  std::string key;
  Lines page;
};

TEST_F(Vnk11, WageProblemsOfEachVariant) {
  const WagesCase cases[] = {
      // Two periods: 230 for 3 weeks, a raise of 20, then 2 more weeks.
      {"variant 4, two periods",
       {4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}},
       {"A carpenter is offered a job with the", "following wages:", "His wages average $230 per week during",
        "the first 3 weeks on the job.", "He then receives a raise of $20 per", "week.",
        "What will his average wage be during", "the first 5 weeks on the job?"},
       {"238", "330", "160", "115"},
       "A",
       {"The general formula for averages", "over two periods is:", "WAGE1" + kDot + "TIME1 + WAGE2" + kDot + "TIME2 =",
        "AVERAGE" + kHardBlank + "WAGE" + kDot + "TOTAL" + kHardBlank + "TIME", "Let X = Total Average, then our",
        "equation is:", " 3 " + kDot + " 230 + 2 " + kDot + " 250 = 5X", "Simplifying and solving for X, we",
        "get:", " 1190 = 5X", "So X = 238"}},
      // 250 for 3 weeks, then 230: the target average is 240, reached after 6 weeks.
      {"variant 3, two periods",
       {3, false, {5, 1, 3, 7, 8}, {2, 3, 1, 3, 1}},
       {"A carpenter is offered a job with the", "following wages:", "His wages average $250 per week during",
        "the first 3 weeks on the job.", "His wages average $230 per week during", "the remaining weeks on the job.",
        "How many weeks must he work in order", "to average $240 per week during the", "entire period?"},
       {"2.521", "1.667", "6", "1.5"},
       "C",
       {"The general formula for averages", "over two periods is:", "WAGE1" + kDot + "TIME1 + WAGE2" + kDot + "TIME2 =",
        "AVERAGE" + kHardBlank + "WAGE" + kDot + "TOTAL" + kHardBlank + "TIME", "Let X = Total Weeks Worked, then our",
        "equation is:", " 3 " + kDot + " 250 + 230(X-3) = 240X", "Now simplify and solve to obtain:", " X = 6"}},
      // 230 twice: the remaining wage is raised to 250 before the weeks can come out positive.
      {"variant 3, equal wages",
       {3, false, {3, 2, 2, 7, 8}, {2, 3, 1, 3, 1}},
       {"A carpenter is offered a job with the", "following wages:", "His wages average $230 per week during",
        "the first 3 weeks on the job.", "His wages average $250 per week during", "the remaining weeks on the job.",
        "How many weeks must he work in order", "to average $240 per week during the", "entire period?"},
       {"2.479", "1.667", "6", "1.5"},
       "C",
       {}},
      // Three periods, the average of all 9 weeks given: the last 2 weeks paid 390. The fourth
      // wage draw repeats the third and is raised to 270.
      {"variant 2, three periods",
       {2, true, {3, 4, 6, 6, 8}, {2, 3, 1, 3, 1}},
       {"A carpenter is offered a job with the", "following wages:", "His wages average $230 per week during",
        "the first 3 weeks on the job.", "His wages average $240 per week during", "the next 4 weeks on the job.",
        "His wages average $270 per week during", "the first 9 weeks on the job.",
        "What is his average wage for the last", "2 weeks on the job?"},
       {"241.111", "390", "243.333", "235"},
       "B",
       {"The general formula for averages",
        "over three periods is:", "WAGE1" + kDot + "TIME1 + WAGE2" + kDot + "TIME2 +",
        "WAGE3" + kDot + "TIME3 = AVERAGE" + kHardBlank + "WAGE" + kDot + "TOTAL" + kHardBlank + "TIME",
        "Let X = Average for final period,",
        "then our equation is:", " 3 " + kDot + " 230 + 4 " + kDot + " 240 + 2X = 270 " + kDot + " 9",
        "Simplifying and solving for X, we", "get:", " 2X = 780", "So X = 390"}},
      // 240 for 4 weeks and 270 for 5 average 210 over 11 weeks with the last 2 paying nothing:
      // key "E", and the box of the correct 0 shows 10.
      {"variant 2, a wage of 0",
       {2, true, {4, 7, 2, 0, 8}, {3, 3, 0, 1, 1}},
       {"A carpenter is offered a job with the", "following wages:", "His wages average $240 per week during",
        "the first 4 weeks on the job.", "His wages average $270 per week during", "the next 5 weeks on the job.",
        "His wages average $210 per week during", "the first 11 weeks on the job.",
        "What is his average wage for the last", "2 weeks on the job?"},
       {"250", "10", "243.333", "255"},
       "E",
       {}},
  };
  for (const WagesCase& c : cases) {
    SCOPED_TRACE(c.name);
    moduleType = 10;
    const int keyBox = c.key == "E" ? 5 : c.key[0] - 'A' + 1;
    const Practised p = PractiseWithExplanation(Join({WageDraws(c.draws), PermutationDraws({1, 2, 3, 4}, 4)}), keyBox);
    EXPECT_EQ(QuestionLines(p.lesson), c.question);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(p.boxes[k + 1], " " + c.boxes[k]) << "box " << k + 1;
    EXPECT_EQ(p.boxes[5], "None of the above");
    EXPECT_EQ(p.verdict, "Correct");
    if (!c.page.empty()) {
      EXPECT_EQ(p.page, c.page);
    }
  }
}

// Type 10's lettered boxes print 4 pixels higher than type 11's; box E stays where it is.
TEST_F(Vnk11, WageBoxesPrintHigherThanSequenceBoxes) {
  struct Case {
    int type;
    std::vector<float> draws;
    int letteredY;
  };
  const Case cases[] = {{10, WageDraws({4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}}), 8},
                        {11, SequenceDraws({1, 3, -4}), 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    moduleType = c.type;
    gProblemSeed = 0;
    AsLastTestProblem();
    random.Push(Join({c.draws, PermutationDraws({1, 2, 3, 4}, 4)}));
    kwtest::ScriptedStudent student;
    student.AnswerBox(2);
    Run();
    ASSERT_TRUE(student.Finished());
    const auto& f = display::frmVNK();
    for (size_t k = 1; k <= 4; ++k) EXPECT_EQ(f.picAnswer[k]->Transcript().Printed().at(0).y, c.letteredY) << k;
    EXPECT_EQ(f.picAnswer[5]->Transcript().Printed().at(0).y, 12);
  }
}

// A last-period wage below 0 makes no problem: it is drawn again from the seeding step.
TEST_F(Vnk11, NegativeWageIsDrawnAgain) {
  moduleType = 10;
  AsLastTestProblem();
  gProblemSeed = -2;
  // 280 for 4 weeks and 270 for 3, an average of 210 over 9 weeks: the last 2 would pay -20.
  // A first element 1 of the variant order is variant 2 too.
  random.Push(Join({{0.5f},
                    WageDraws({1, true, {8, 7, 4, 1, 8}, {3, 2, 1, 3, 1}}),
                    {0.5f},
                    WageDraws({4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}}),
                    PermutationDraws({1, 2, 3, 4}, 4)}));
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(random.restarts.empty());
  EXPECT_EQ(QuestionLines(student.answers.at(0).lesson).back(), "the first 5 weeks on the job?");
  EXPECT_EQ(gTestCorrectAnswers[1], "A");
  EXPECT_EQ(gTestProblemTypes[1], 10);
}

// A retry shows the same problem: variant 4 does not add the raise again, nothing is drawn.
TEST_F(Vnk11, RetryOfAWageProblemKeepsItsAnswers) {
  moduleType = 10;
  random.Push(Join({WageDraws({4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}, 1}), PermutationDraws({3, 1, 4, 2}, 4)}));
  kwtest::ScriptedStudent student;
  student.AnswerBox(2).Choose(1).AnswerBox(5).Choose(5);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.answers.size(), 2u);
  // Key "E": the box of 238 shows 248.
  EXPECT_EQ(student.answers[0].boxes,
            (std::array<std::string, 6>{"", " 160", " 248", " 115", " 330", "None of the above"}));
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.dialogs.at(0).verdict, "Incorrect");
  EXPECT_EQ(student.dialogs.at(1).verdict, "Correct");
  EXPECT_EQ(gProblemSeed, -2);
  EXPECT_EQ(gReturnToMainMenu, 1);
}

// ---- Sweeps with the real generator -----------------------------------------------------------

// The next terms a shown sequence admits under the rules the problems use: s(n) = r·s(n-1) + d,
// or s(n) = r·s(n-1) + s(n-2).
std::set<double> NextTerms(const std::vector<double>& t) {
  std::set<double> next;
  auto fits = [&](auto rule) {
    for (size_t i = 2; i < t.size(); ++i)
      if (std::fabs(rule(i) - t[i]) > 1e-9) return false;
    return true;
  };
  if (t[1] != t[0]) {
    const double r = (t[2] - t[1]) / (t[1] - t[0]);
    const double d = t[1] - r * t[0];
    if (fits([&](size_t i) { return r * t[i - 1] + d; })) next.insert(r * t[4] + d);
  } else if (fits([&](size_t i) { return t[i - 1]; })) {
    next.insert(t[4]);
  }
  for (size_t j = 1; j + 1 < t.size(); ++j)
    if (t[j] != 0) {
      const double r = (t[j + 1] - t[j - 1]) / t[j];
      if (fits([&](size_t i) { return r * t[i - 1] + t[i - 2]; })) next.insert(r * t[4] + t[3]);
      break;
    }
  return next;
}

// The correct wage, weeks or average of a type-10 question, read from what it says.
double WageAnswer(const std::string& lesson) {
  std::string text = lesson;
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  static const std::regex period(R"(\$(\d+) per week during the (first|next) (\d+) weeks)");
  std::vector<std::pair<double, double>> periods;  // wage, weeks
  for (std::sregex_iterator it(text.begin(), text.end(), period), end; it != end; ++it)
    periods.emplace_back(std::stod((*it)[1]), std::stod((*it)[3]));
  std::smatch m;
  double earned = 0, weeks = 0;
  if (std::regex_search(text, m, std::regex(R"(average wage for the last (\d+) weeks)"))) {
    const auto [average, allWeeks] = periods.back();
    periods.pop_back();
    for (auto [w, n] : periods) earned += w * n;
    return (average * allWeeks - earned) / std::stod(m[1]);
  }
  for (auto [w, n] : periods) {
    earned += w * n;
    weeks += n;
  }
  if (std::regex_search(text, m, std::regex(R"(raise of \$(\d+) per week)"))) {
    const double raised = periods.back().first + std::stod(m[1]);
    std::smatch all;
    EXPECT_TRUE(std::regex_search(text, all, std::regex(R"(during the first (\d+) weeks on the job\?)")));
    const double total = std::stod(all[1]);
    return (earned + raised * (total - weeks)) / total;
  }
  std::smatch rest, target;
  EXPECT_TRUE(std::regex_search(text, rest, std::regex(R"(\$(\d+) per week during the remaining)")));
  EXPECT_TRUE(std::regex_search(text, target, std::regex(R"(average \$(\d+) per week during the entire)")));
  const double w3 = std::stod(rest[1]), w4 = std::stod(target[1]);
  return (w3 * weeks - earned) / (w3 - w4);
}

// Problems of a type drawn by the real generator, clicking the boxes in turn; every letter is the
// key now and then.
using Vnk11Sweep = Vnk11;

void ExpectEveryLetterKeyed(int type, const std::function<int(const kwtest::Shown&)>& right) {
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(type),
                                                  .seed = 20110303 + static_cast<std::uint64_t>(type),
                                                  .right = right,
                                                  .typeText = std::to_string(type)});
  kwtest::ExpectEveryBoxRight(keys);
}

TEST_F(Vnk11Sweep, EverySequenceHasDistinctBoxesAndOneRightAnswer) {
  ExpectEveryLetterKeyed(11, [](const kwtest::Shown& seen) {
    const Lines q = QuestionLines(seen.lesson);
    std::vector<double> terms;
    for (size_t i = 2; i < 7; ++i) terms.push_back(platform::Val(q.at(i).substr(3)));
    const std::set<double> next = NextTerms(terms);
    EXPECT_EQ(next.size(), 1u);
    return kwtest::OnlyRightBoxOrNone(seen, [&](const std::string& box) { return next.count(platform::Val(box)) > 0; });
  });
}

TEST_F(Vnk11Sweep, EveryWageProblemHasDistinctBoxesAndOneRightAnswer) {
  ExpectEveryLetterKeyed(10, [](const kwtest::Shown& seen) {
    const double answer = WageAnswer(seen.lesson);
    EXPECT_GE(answer, 0);
    return kwtest::OnlyRightBoxOrNone(
        seen, [answer](const std::string& box) { return std::fabs(platform::Val(box) - answer) < 0.0006; });
  });
}

// ---- Whole runs through the real windows ----------------------------------------------------

class Vnk11Runs : public kwtest::AppRunTest {};

// Type 11: a wrong answer, a right retry (not counted), a new problem answered right, its
// explanation and back to the practice menu; then type 10, right, and back to the main menu.
TEST_F(Vnk11Runs, PracticeOfBothTypes) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  random.Push(Join({SequenceDraws({1, 3, -4}), PermutationDraws({2, 3, 1, 4}, 4),          // key C
                    SequenceDraws({4, 5, 2, 2, 2}), PermutationDraws({1, 2, 3, 4}, 4)}));  // key A
  kwtest::ScriptedStudent student;
  Lines page;
  student.When([] { return true; }, [&menu] { menu.chkProblem[11]->click(); })
      .When([] { return true; }, [&menu] { menu.cmdDoProblem->click(); })
      .AnswerBox(1)
      .Choose(1)
      .AnswerBox(3)
      .Choose(2)
      .AnswerBox(1)
      .Choose(3)
      .AtExplanation([&] { page = TranscriptLines(*display::frmVNK().picExpWindowScrolling); })
      .Proceed()
      .Choose(4);
  // Back at the practice menu the module left -3, so type 10 draws once to seed.
  student
      .When(
          [&menu] { return menu.isVisible() && !display::FrmVNKLoaded(); },
          [&, this] {
            random.Push(Join(
                {{0.5f}, WageDraws({4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}}), PermutationDraws({1, 2, 3, 4}, 4)}));
            menu.chkProblem[10]->click();
          })
      .When([] { return true; }, [&menu] { menu.cmdDoProblem->click(); })
      .AnswerBox(1)
      .Choose(5);
  RunUntilDone(student);
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.dialogs.size(), 5u);
  const std::vector<std::string> verdicts = {"Incorrect", "Correct", "Correct", "", "Correct"};
  for (size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(student.dialogs[i].verdict, verdicts[i]) << i;
  EXPECT_EQ(student.answers.at(1).boxes, student.answers.at(0).boxes);
  EXPECT_EQ(student.answers.at(2).boxes[1], " 4096");
  EXPECT_EQ(student.answers.at(3).boxes[1], " 238");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.back(), " 4, 16, 64, 256, 1024, 4096, etc.");
  ASSERT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119911002001001");
  EXPECT_EQ(gSessionRecords[2].Format(), "O499050303119910001001001");
  EXPECT_EQ(RecordsFile(), QByteArray("O499050303119911002001001O499050303119910001001001"));
  EXPECT_TRUE(MainMenuLoaded() && frmMainMenu().isVisible());
  EXPECT_EQ(gProblemSeed, -2);
}

// A test of types 10 and 11: the first answer right, the second wrong.
TEST_F(Vnk11Runs, TestOfBothTypes) {
  random.Push(kwtest::TestTypeDraws({10, 11}));
  random.Push(Join({WageDraws({4, false, {3, 5, 6, 7, 8}, {2, 3, 1, 3, 1}}), PermutationDraws({1, 2, 3, 4}, 4),
                    SequenceDraws({1, 3, -4}), PermutationDraws({2, 3, 1, 4}, 4)}));
  kwtest::ScriptedStudent student;
  StartTest(student, 2);
  student.AnswerBox(1).AnswerBox(2);
  LeaveTestResults(student);
  RunUntilDone(student);
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_NE(student.answers.at(1).lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
  EXPECT_EQ((std::vector<std::string>{std::to_string(gTestProblemTypes[1]), gTestAnswers[1], gTestCorrectAnswers[1]}),
            (std::vector<std::string>{"10", "A", "A"}));
  EXPECT_EQ((std::vector<std::string>{std::to_string(gTestProblemTypes[2]), gTestAnswers[2], gTestCorrectAnswers[2]}),
            (std::vector<std::string>{"11", "B", "C"}));
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119800002001001");
  EXPECT_EQ(RecordsFile(), QByteArray("O499050303119800002001001"));
  EXPECT_EQ(gProblemSeed, -1);
}

}  // namespace

}  // namespace vnk11_test
