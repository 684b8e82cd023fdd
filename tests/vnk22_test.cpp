// Types 20 (salt-water mixtures) and 22 (factory workers), module VNK22: problems with scripted
// draws, the choice values kept between problems and between the two types, sweeps with the real
// generator checked against the question, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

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

namespace vnk22_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::NumbersDraws;
using kwtest::PermutationDraws;
using kwtest::QuestionLines;
using kwtest::TranscriptLines;
using Lines = std::vector<std::string>;

namespace {

const std::string kDot = "\xF8";
// A box number: plain, rounded to three places.
const std::string kPlain = R"(\d+(\.\d{1,3})?)";

// The draws of one type-20 problem after the seeding step: the "None of the above" draw (0 makes
// the key "E"), the variant, the first three of six percentages (ordered by the module), the
// two weights' fifths and the box order.
struct Mixture {
  int none;
  int variant;
  std::vector<int> percents;
  int w1, w2;
  std::vector<int> order = {1, 2, 3, 4};
};
std::vector<float> MixtureDraws(const Mixture& x) {
  return Join({NumbersDraws({x.none, 0, 0, 0, 0}, 9), PermutationDraws({x.variant}, 4), PermutationDraws(x.percents, 6),
               PermutationDraws({x.w1, x.w2}, 5), PermutationDraws(x.order, 4)});
}

// The draws of one type-22 problem after the seeding step: the "None of the above" draw, the
// fact set, nU and nW, dW (4 or 5), m, the asked fact and the box order.
struct Workers {
  int none;
  int set, nU, nW, dW, m, asked;
  std::vector<int> order = {1, 2, 3, 4};
};
std::vector<float> WorkersDraws(const Workers& w) {
  return Join({NumbersDraws({w.none, 0, 0, 0, 0}, 9), PermutationDraws({w.set}, 2), PermutationDraws({w.nU, w.nW}, 3),
               PermutationDraws({w.dW - 3}, 2), PermutationDraws({w.m}, 6),
               PermutationDraws({w.asked}, w.set == 1 ? 4 : 3), PermutationDraws(w.order, 4)});
}

using Vnk22 = kwtest::TypeTest<22>;

// The page's lines read as one text with single blanks, so that sentences compare whatever the
// wrapping.
std::string PageText(const Lines& page) {
  std::string all;
  for (const std::string& l : page) all += " " + l;
  return std::regex_replace(kwtest::TrimBlanks(all), std::regex(" +"), " ");
}
std::string Sentences(const Lines& paragraphs) { return PageText(paragraphs); }

struct Shown {
  Lines question;
  std::array<std::string, 6> boxes;
  Lines page;
  std::string verdict;
};

// One problem of type: the student clicks box, asks for the explanation and leaves.
Shown Practise(kwtest::ScriptedRandom& random, int type, const std::vector<float>& draws, int box,
               const std::string& screenshot = "") {
  gProblemSeed = 0;  // the seeding step draws nothing
  random.Push(draws);
  kwtest::ScriptedStudent student;
  Shown shown;
  student.AnswerBox(box)
      .Choose(3)
      .AtExplanation([&] {
        shown.page = TranscriptLines(*display::frmVNK().picExpWindowScrolling);
        if (!screenshot.empty()) kwtest::SaveScreenshot(screenshot);
      })
      .Proceed()
      .Choose(4);
  kwtest::RunModuleOfType(type);
  EXPECT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  if (student.answers.empty() || student.dialogs.empty()) return shown;
  shown.question = QuestionLines(student.answers[0].lesson);
  shown.boxes = student.answers[0].boxes;
  shown.verdict = student.dialogs[0].verdict;
  return shown;
}

const Lines kFormula = {"The general formula for problems of",
                        "this sort is:", "(amt1 " + kDot + " % of salt)+(amt2 " + kDot + " % of salt)",
                        "= (amt1 + amt2) " + kDot + " % of salt in result"};

Lines WithFormula(const Lines& rest) {
  Lines all = kFormula;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// The four variants in this order, each after the one before in the same run of the program:
// the first choice of an amount question is worked out from the first choice of the problem
// before it (the combined percentage 4.4, then 6.5708.., then 0.4161..).
TEST_F(Vnk22, MixturesOfEachVariantCarryTheFirstChoice) {
  struct Case {
    const char* name;
    Mixture draws;
    Lines question;
    std::array<std::string, 4> boxes;  // A..D
    int keyBox;
    Lines page;
  };
  const Case cases[] = {
      {"combined percentage",
       {3, 1, {6, 2, 4}, 3, 2},
       {"A mixture of salt water is 6% salt.", "A second mixture is 2% salt.", "If 10 lbs. of the second mixture are",
        "added to 15 lbs. of the first mixture", "what % salt will the combined mixture", "be?"},
       {"4.4", "0.044", "3.6", "1.1"},
       1,
       WithFormula({"First mixture: 15 pounds with 6% salt.", "Second mixture: 10 pounds with 2%", "salt.",
                    "Let X = % of salt in the resultant", "mixture.",
                    "(15 " + kDot + " 6)+(10 " + kDot + " 2) = (15 + 10) " + kDot + " X",
                    "Solving for X, the % of salt in the", "resultant mixture is 4.4%."})},
      // (4.4 + 15 + 0.3125) / 3.
      {"amount of the second mixture",
       {3, 2, {2, 4, 6}, 3, 2, {2, 1, 3, 4}},
       {"A mixture of salt water is 6% salt.", "A second mixture is 2% salt.", "How much of the second mixture must be",
        "added to 15 lbs. of the first mixture", "to obtain a mixture that is 4% salt?"},
       {"15", "6.571", "0.313", "7.5"},
       1,
       WithFormula({"First mixture: 15 pounds with 6% salt.", "Second mixture: 2% salt.",
                    "The resulting mixture will be 4% salt.", "Let X = pounds of the second mixture", "to add.",
                    "(15 " + kDot + " 6)+(X " + kDot + " 2) = (15 + X) " + kDot + " 4",
                    "Solving for X, the pounds of the", "second mixture to add is 15."})},
      // The largest percentage is the target; every value is taken absolute, the first
      // |(6.5708.. - 7.5 - 0.3191..) / 3|. Key "E": the true 0.319 is shown raised by 1.
      {"pure salt, none of the above",
       {0, 3, {4, 6, 2}, 3, 2, {3, 4, 1, 2}},
       {"A mixture of salt water is 4% salt.", "A second mixture is 2% salt.", "How many lbs. of pure salt must be",
        "added to 15 lbs. of the first mixture", "to obtain a mixture that is 6% salt?"},
       {"1.319", "5", "0.416", "7.5"},
       5,
       WithFormula({"First mixture: 15 pounds with 4% salt.", "Second mixture: not used.",
                    "100% pure salt will be added.", "The resulting mixture will be 6% salt.",
                    "Let X = pounds of pure salt to be", "added.",
                    "(15 " + kDot + " 4)+(X " + kDot + " 100) = (15 + X) " + kDot + " 6",
                    "Solving for X, the pounds of pure", "salt to add is 0.319."})},
      // (0.4161.. + 20 + 0.4166..) / 3.
      {"salt-free water",
       {3, 4, {6, 4, 2}, 4, 1, {4, 3, 2, 1}},
       {"A mixture of salt water is 6% salt.", "A second mixture is 2% salt.", "How many lbs. of salt-free water must",
        "be added to 20 lbs. of the first", "mixture to obtain a mixture that is 4%", "salt?"},
       {"10", "0.417", "20", "6.944"},
       1,
       WithFormula({"First mixture: 20 pounds with 6% salt.", "Second mixture: not used.",
                    "Salt-free water is added, which has", "0% salt.", "The resulting mixture will be 4% salt.",
                    "Let X = pounds of salt-free water to", "add.",
                    "(20 " + kDot + " 6)+(X " + kDot + " 0) = (20 + X) " + kDot + " 4",
                    "Solving for X, the pounds of salt", "free water to be added to the first", "mixture is 10."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shown shown = Practise(random, 20, MixtureDraws(c.draws), c.keyBox, "vnk22-type20-explanation.png");
    EXPECT_EQ(shown.question, c.question);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(shown.boxes[k + 1], c.boxes[k]) << "box " << k + 1;
    EXPECT_EQ(shown.boxes[5], "None of the above");
    EXPECT_EQ(shown.verdict, "Correct");
    EXPECT_EQ(shown.page, c.page);
  }
}

// m 6, dW 4, dU 5, nU 2, nW 1: 120 workers, 54 men 30 or over, 25% women, 40% of the men under
// 30; in fact set 2, 54 men of 72 workers.
TEST_F(Vnk22, FactoryProblemsOfEachCase) {
  struct Case {
    const char* name;
    Workers draws;
    Lines question;
    std::array<std::string, 4> boxes;  // A..D
    int keyBox;
    Lines explanation;  // paragraphs, compared as one text
  };
  const Case cases[] = {
      {"set 1, women asked",
       {3, 1, 2, 1, 4, 6, 1},
       {"You know the following about the men", "and women who work in a factory:", " 54 of the men are 30 or over.",
        " 120 is the total number of workers.", " 40% of the men are under 30.", "What % of the workers are women?"},
       {"25", "54", "120", "40"},
       1,
       {"It is given that 54 men are 30 or over,  40% of the men are under 30, and 120 is the total number of "
        "workers.",
        "The percent of women workers is 100 less the percent of men workers.", "The percent of men 30 or over is 60%.",
        "Since 54 is 60% of the number of men workers, there must be 90 men.",
        "This leaves 120 - 90 or 30 women, or 25% of the total number of workers."}},
      {"set 2, women asked",
       {3, 2, 2, 1, 4, 6, 1, {4, 3, 2, 1}},
       {"You know the following about the men", "and women who work in a factory:", " 54 of the workers are men.",
        " 72 is the total number of workers.", "What % of the workers are women?"},
       {"40", "72", "54", "25"},
       4,
       {"It is given that there are 72 workers, of which 54 are men.",
        "Therefore, there are 18 women or 25% of the workers are women."}},
      {"set 1, men 30 or over asked",
       {3, 1, 2, 1, 4, 6, 2, {2, 1, 3, 4}},
       {"You know the following about the men", "and women who work in a factory:", " 25% of the workers are women.",
        " 120 is the total number of workers.", " 40% of the men are under 30.", "How many of the men are 30 or over?"},
       {"54", "25", "120", "40"},
       1,
       {"It is given that there are 120 workers of which 25% are women and 40% of the men are workers that are "
        "under 30.",
        "75% of the workers (or 90) are men.", "The number of men 30 or over is 60% of the total number of men.",
        "Therefore, the number of men 30 or over is 60% of 90, or 54."}},
      {"set 2, men asked",
       {3, 2, 2, 1, 4, 6, 2},
       {"You know the following about the men", "and women who work in a factory:", " 25% of the workers are women.",
        " 72 is the total number of workers.", "How many of the workers are men?"},
       {"25", "54", "72", "40"},
       2,
       {"It is given that there are 72 workers of which 25% are women.", "Therefore, 75% (or 54) are men."}},
      // m 5, dU 5, dW 4, nU 1, nW 3: 20 men 30 or over and 20% under 30. The wrong 20 of slot 2
      // repeats slot 4's and moves up by 5.
      {"set 1, total asked, a repeated wrong value",
       {3, 1, 1, 3, 4, 5, 3},
       {"You know the following about the men", "and women who work in a factory:", " 75% of the workers are women.",
        " 20 of the men are 30 or over.", " 20% of the men are under 30.", "What is the total number of workers?"},
       {"75", "25", "100", "20"},
       3,
       {"It is given that 75% of the workers are women, 20 are men 30 or over, and 20% of the men are under 30.",
        "The percent of men 30 or over is 80%.", "Since 20 is 80% of the number of men workers, there must be 25 men.",
        "Also, since 75% of the workers are women, then 25% of the workers must be men.",
        "Since 25 men are 25% of the workers, there must be 100 workers."}},
      // The same, the men 30 or over asked: the wrong 20% equals the true 20 and moves up.
      {"set 1, men asked, a wrong value equal to the true one",
       {3, 1, 1, 3, 4, 5, 2},
       {"You know the following about the men", "and women who work in a factory:", " 75% of the workers are women.",
        " 100 is the total number of workers.", " 20% of the men are under 30.", "How many of the men are 30 or over?"},
       {"75", "20", "100", "25"},
       2,
       {}},
      // Key "E": the true 72 is shown raised by 5.
      {"set 2, total asked, none of the above",
       {0, 2, 2, 1, 4, 6, 3},
       {"You know the following about the men", "and women who work in a factory:", " 25% of the workers are women.",
        " 54 of the workers are men.", "What is the total number of workers?"},
       {"25", "54", "77", "40"},
       5,
       {"It is given that 25% of the workers are women and that 54 workers are men.",
        "Since 75% of the workers are men, there must be 72 workers."}},
      {"set 1, under 30 asked",
       {3, 1, 2, 1, 4, 6, 4},
       {"You know the following about the men", "and women who work in a factory:", " 25% of the workers are women.",
        " 54 of the men are 30 or over.", " 120 is the total number of workers.", "What % of the men are under 30?"},
       {"25", "54", "120", "40"},
       4,
       {"It is given that there are 120 workers of which 25% are women and 54 of the men are 30 or over.",
        "There are 90 men. Of these, 54 are 30 or over, and 36 are under 30.",
        "Therefore, 40% of the men are under 30."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shown shown = Practise(random, 22, WorkersDraws(c.draws), c.keyBox);
    EXPECT_EQ(shown.question, c.question);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(shown.boxes[k + 1], c.boxes[k]) << "box " << k + 1;
    EXPECT_EQ(shown.boxes[5], "None of the above");
    EXPECT_EQ(shown.verdict, "Correct");
    if (!c.explanation.empty()) {
      EXPECT_EQ(PageText(shown.page), Sentences(c.explanation));
    }
  }
}

// The paragraphs wrap at 37 columns; the blank-led numbers keep their blank after a blank.
TEST_F(Vnk22, FactoryExplanationWrapsAtThirtySevenColumns) {
  const Shown shown = Practise(random, 22, WorkersDraws({3, 1, 2, 1, 4, 6, 1}), 1, "vnk22-type22-explanation.png");
  EXPECT_EQ(shown.page, (Lines{"It is given that 54 men are 30 or", "over,  40% of the men are under 30,",
                               "and 120 is the total number of", "workers.", "The percent of women workers is 100",
                               "less the percent of men workers.", "The percent of men 30 or over is 60%.",
                               "Since 54 is 60% of the number of men", "workers, there must be 90 men.",
                               "This leaves 120 - 90 or 30 women, or", "25% of the total number of workers."}));
}

// A factory problem leaves the women's percentage as the first choice, which the next amount
// question of type 20 reads; a factory problem after a mixture problem sets all four values
// itself.
TEST_F(Vnk22, FirstChoiceCarriesBetweenTheTwoTypes) {
  const Workers women = {3, 1, 2, 1, 4, 6, 1};
  EXPECT_EQ(Practise(random, 22, WorkersDraws(women), 1).verdict, "Correct");
  // (25 + 15 + 0.3125) / 3 = 13.4375.
  const Shown mixture = Practise(random, 20, MixtureDraws({3, 2, {6, 2, 4}, 3, 2}), 2);
  EXPECT_EQ(mixture.boxes, (std::array<std::string, 6>{"", "13.438", "15", "0.313", "7.5", "None of the above"}));
  EXPECT_EQ(mixture.verdict, "Correct");
  const Shown again = Practise(random, 22, WorkersDraws(women), 1);
  EXPECT_EQ(again.boxes, (std::array<std::string, 6>{"", "25", "54", "120", "40", "None of the above"}));
}

// The values outlive a call only within one run of the program: a fresh run starts from 0, so
// the first amount question shows (0 + 15 + 0.3125) / 3.
TEST_F(Vnk22, FirstAmountQuestionOfARunStartsFromZero) {
  const Shown shown = Practise(random, 20, MixtureDraws({3, 2, {6, 2, 4}, 3, 2}), 2);
  EXPECT_EQ(shown.boxes[1], "5.104");
}

// ---- Sweeps with the real generator --------------------------------------------------------

// The amount or percentage a mixture question asks for, from the question alone.
double MixtureAnswer(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  auto number = [&](const std::string& pattern) {
    EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern;
    return m.empty() ? 0.0 : std::stod(m[1]);
  };
  const double p1 = number(R"(A mixture of salt water is (\d)% salt\.)");
  const double p2 = number(R"(A second mixture is (\d)% salt\.)");
  const double a1 = number(R"(added to (\d+) lbs\. of the first mixture)");
  if (text.find("what % salt will the combined mixture be?") != std::string::npos) {
    const double a2 = number(R"(If (\d+) lbs\. of the second mixture are)");
    EXPECT_NE(a1, a2);
    return (p1 * a1 + p2 * a2) / (a1 + a2);
  }
  const double t = number(R"(to obtain a mixture that is (\d)% salt\?)");
  // a1 p1 + X q = (a1 + X) t, with q the added part's percentage.
  const double q = text.find("pure salt") != std::string::npos         ? 100
                   : text.find("salt-free water") != std::string::npos ? 0
                                                                       : p2;
  EXPECT_TRUE(q == p2 ? p1 > t && t > p2 : q == 100 ? t > p1 && p1 > p2 : p1 > t && t > p2);
  return a1 * (t - p1) / (q - t);
}

// The fact a factory question asks for, from the given facts alone.
double FactoryAnswer(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  auto fact = [&](const char* pattern) {
    return std::regex_search(text, m, std::regex(pattern)) ? std::stod(m[1]) : -1.0;
  };
  const double women = fact(R"( (\d+)% of the workers are women\.)");
  const double total = fact(R"( (\d+) is the total number of workers\.)");
  const bool set1 = text.find("30 or over") != std::string::npos || text.find("under 30") != std::string::npos;
  if (!set1) {
    const double men = fact(R"( (\d+) of the workers are men\.)");
    if (women < 0) return 100 * (total - men) / total;
    if (men < 0) return total * (100 - women) / 100;
    return men * 100 / (100 - women);
  }
  const double older = fact(R"( (\d+) of the men are 30 or over\.)");
  const double under = fact(R"( (\d+)% of the men are under 30\.)");
  // men = total (100 - women) / 100 and older = men (100 - under) / 100.
  if (women < 0) return 100 - 100 * older / (100 - under) * 100 / total;
  if (older < 0) return total * (100 - women) / 100 * (100 - under) / 100;
  if (total < 0) return older * 100 / (100 - under) * 100 / (100 - women);
  return 100 - 100 * older / (total * (100 - women) / 100);
}

TEST_F(Vnk22, EveryMixtureHasDistinctBoxesAndOneRightAnswer) {
  moduleType = 20;
  auto right = [](const kwtest::Shown& shown) {
    return kwtest::BoxShowingNumber(shown, MixtureAnswer(shown.lesson), 0.0006, kPlain);
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = Module(), .seed = 20200520, .right = right, .typeText = "20"});
  kwtest::ExpectEveryBoxRight(keys);
}

TEST_F(Vnk22, EveryFactoryProblemHasDistinctBoxesAndOneRightAnswer) {
  moduleType = 22;
  auto right = [](const kwtest::Shown& shown) {
    return kwtest::BoxShowingNumber(shown, FactoryAnswer(shown.lesson), 0.0006, kPlain);
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = Module(), .seed = 22220522, .right = right, .typeText = "22"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk22Runs = kwtest::WithRealDrivers<Vnk22>;

// Type 20: a right answer, a wrong one on the retry, the explanation, a new problem answered
// wrong, and back to the practice menu; then type 22 the same way.
TEST_F(Vnk22Runs, PracticeOfBothTypes) {
  random.Push(MixtureDraws({3, 1, {6, 2, 4}, 3, 2}));
  random.Push(MixtureDraws({3, 2, {6, 2, 4}, 3, 2}));
  kwtest::ScriptedStudent mixtures;
  kwtest::ExplanationSeen seen;
  mixtures.When([] { return kwtest::AnswerAwaited(); }, [] { kwtest::SaveScreenshot("vnk22-type20-question.png"); });
  kwtest::QueueExplainedTour(mixtures, 1, 2, 1, seen);
  RunPractice(20);
  ASSERT_TRUE(mixtures.Finished());
  kwtest::ExpectRightWrongTourDialogs(mixtures);
  // (4.4 + 15 + 0.3125) / 3 in the second problem's first box.
  kwtest::ExpectRetriedThenNewAnswers(mixtures, {"", "4.4", "0.044", "3.6", "1.1", "None of the above"},
                                      {"", "6.571", "15", "0.313", "7.5", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 20"), std::string::npos);
  EXPECT_NE(seen.page.find("resultant mixture is 4.4%."), std::string::npos);

  // The seed -3 that the first run left restarts nothing but takes a draw before each problem.
  random.Push(Join({{0.5f}, WorkersDraws({3, 1, 2, 1, 4, 6, 1}), {0.5f}, WorkersDraws({3, 2, 2, 1, 4, 6, 2})}));
  kwtest::ScriptedStudent workers;
  workers.When([] { return kwtest::AnswerAwaited(); }, [] { kwtest::SaveScreenshot("vnk22-type22-question.png"); });
  kwtest::QueueExplainedTour(workers, 1, 2, 1, seen);
  RunPractice(22);
  ASSERT_TRUE(workers.Finished());
  kwtest::ExpectRightWrongTourDialogs(workers);
  kwtest::ExpectRetriedThenNewAnswers(workers, {"", "25", "54", "120", "40", "None of the above"},
                                      {"", "25", "54", "72", "40", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 22"), std::string::npos);
  EXPECT_NE(kwtest::Joined(seen.page).find("This leaves 120 - 90 or 30 women, or 25% of the total"), std::string::npos);
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9920002001");
  EXPECT_EQ(gSessionRecords[2].Format().substr(12, 10), "9922002001");
}

// One-problem tests of each type: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk22Runs, TestOfEachType) {
  kwtest::ExpectOneProblemTest(random, 20, MixtureDraws({0, 3, {4, 6, 2}, 3, 2, {3, 4, 1, 2}}), 5, "E");
  gProblemSeed = 0;  // as at start-up: the seeding step draws nothing
  kwtest::ExpectOneProblemTest(random, 22, WorkersDraws({3, 1, 1, 3, 4, 5, 3}), 2, "C");
}

}  // namespace

}  // namespace vnk22_test
