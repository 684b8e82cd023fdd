// Type 28 (people at a party), module VNK28: parties of every form and asked quantity with
// scripted draws, every party's boxes checked, a sweep with the real generator, and whole runs
// through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/word/VNK28.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/Frames.h"

#include <QPushButton>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vnk28_test {

using namespace shell;
using kwtest::Join;
using kwtest::NumbersDraws;
using kwtest::PermutationDraws;
using kwtest::QuestionLines;
using Lines = std::vector<std::string>;

namespace {

// The draws of one party (after the seeding step), by the values they give: kM and kW, the two
// values q1, q2 that give the children 5 (q1 - 1) + q2 + 1, the form, the asked quantity, the
// "None of the above" draw (0 makes the key "E") and the box order.
struct PartyDraws {
  int kM, kW, q1, q2, form, asked, none;
  std::vector<int> order;
};
std::vector<float> Draws(const PartyDraws& p) {
  return Join({NumbersDraws({p.kM - 2, p.kW - 2, 0, 0, 0}, 5), PermutationDraws({p.q1, p.q2}, 6),
               PermutationDraws({p.form}, 4), PermutationDraws({p.asked}, 4), NumbersDraws({p.none, 0, 0, 0, 0}, 9),
               PermutationDraws(p.order, 4)});
}

using Vnk28 = kwtest::TypeTest<28>;

const Lines kIntro = {"The guests at a party consist of a", "number of men, women, and children."};

struct PartyCase {
  const char* name;
  PartyDraws draws;
  Lines facts;  // the question below its first two lines
  std::array<std::string, 6> boxes;
  int keyBox;
  Lines page;  // the explanation after its given facts
};

TEST_F(Vnk28, PartiesOfEveryFormAndAskedQuantity) {
  const PartyCase cases[] = {
      // W = 10, M = 30, N = 45; V3 = |10 - 10| = 0.
      {"times and times, women asked",
       {3, 2, 1, 4, 1, 3, 3, {2, 1, 3, 4}},
       {"There are 45 people at the party.", "There are 3 times as many men as", "women.",
        "There are 5 children at the party.", "How many women are at the party?"},
       {"", "20", "10", "0", "60", "None of the above"},
       2,
       {"Let W = number of women.", "The number of men is 3W.", "The total number of people is: 45 =", "W + 3W + 5",
        "Solving for W, there are 10 women."}},
      // Children 5: |5 - 10| is 5 again and moves to 9; key "E" moves the true 5 to 9 and the
      // 9 on to 13.
      {"times and times, children asked, none of the above",
       {3, 2, 1, 4, 1, 4, 0, {1, 2, 3, 4}},
       {"There are 45 people at the party.", "There are 3 times as many men as", "women.",
        "There are 2 times as many women as", "children.", "How many children are at the party?"},
       {"", "9", "15", "13", "55", "None of the above"},
       5,
       {"Let C = number of children.", "The number of women is 2C.", "The number of men is 6C.",
        "The total number of people is: 45 =", "( 2 + 6 + 1 )C.", "Solving for C, there are 5 children."}},
      // N = 6 (1 + 8) + 3 = 57; the total line has two blanks after "=".
      {"more and times, children asked",
       {3, 4, 1, 5, 4, 4, 1, {4, 3, 2, 1}},
       {"There are 57 people at the party.", "There are 3 more men than women.", "There are 4 times as many women as",
        "children.", "How many children are at the party?"},
       {"", "56", "4", "16", "6", "None of the above"},
       4,
       {"Let C = number of children.", "The number of women is 4C.", "The number of men is 3 + 4C.",
        "The total number of people is: 57 = ", "4C + ( 3 + 4C ) + C.", "Solving for C, there are 6 children."}},
      // kM = kW; W = 5, M = 7, N = 15.
      {"more and more, people asked",
       {2, 2, 1, 2, 2, 1, 5, {3, 4, 1, 2}},
       {"There are 2 more men than women.", "There are 2 more women than children.",
        "There are 3 children at the party.", "How many people are at the party?"},
       {"", "5", "65", "15", "25", "None of the above"},
       3,
       {"There are 5 women and 7 men.", "Adding up the number of men, women", "and children at the party, there are",
        " 15 people at the party."}},
      // W = 13, M = 4 * 13 = 52, N = 75.
      {"times and more, men asked",
       {4, 3, 2, 4, 3, 2, 8, {1, 3, 2, 4}},
       {"There are 75 people at the party.", "There are 3 more women than children.",
        "There are 10 children at the party.", "How many men are at the party?"},
       {"", "52", "42", "62", "102", "None of the above"},
       1,
       {"There are 13 women.", "Adding up the number of women and", "children at the party, then", "subtracting",
        "from the total number of people at", "the party, there are 52 men."}},
  };
  for (const PartyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random, {.entry = kwtest::ModuleOfType(28), .draws = Draws(c.draws), .box = c.keyBox, .shot = "vnk28"});
    ASSERT_TRUE(run.finished);
    Lines question = kIntro;
    question.insert(question.end(), c.facts.begin(), c.facts.end());
    EXPECT_EQ(QuestionLines(run.lesson), question);
    EXPECT_EQ(run.boxes, c.boxes);
    EXPECT_EQ(run.verdict, "Correct");
    ASSERT_EQ(run.pages.size(), 1u);
    // The given facts again, then the derivation.
    Lines page = {"It is given that:"};
    page.insert(page.end(), c.facts.begin(), c.facts.end() - 1);
    page.push_back("Therefore:");
    page.insert(page.end(), c.page.begin(), c.page.end());
    EXPECT_EQ(kwtest::Lines(run.pages[0]), page);
  }
}

// A retry shows the same question and boxes without drawing; the key stays "E".
TEST_F(Vnk28, RetryKeepsTheProblemAndItsKey) {
  random.Push(Draws({3, 2, 1, 4, 1, 4, 0, {4, 1, 3, 2}}));
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(1).AnswerBox(5).Choose(4);
  kwtest::RunModuleOfType(28);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.answers.size(), 2u);
  EXPECT_EQ(student.answers[0].boxes, (std::array<std::string, 6>{"", "55", "9", "13", "15", "None of the above"}));
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.dialogs.at(0).verdict, "Incorrect");
  EXPECT_EQ(student.dialogs.at(1).verdict, "Correct");
}

// Every party the draws can make (kM, kW, the children's two values, form, asked quantity, with
// and without "None of the above"): once moved apart, four different box texts, the true value
// in slot 1 alone, or in no box under "E".
TEST(Vnk28Choices, EveryPartyLeavesFourDifferentBoxesAndOneRightAnswer) {
  int parties = 0;
  for (int kM = 2; kM <= 6; ++kM)
    for (int kW = 2; kW <= 6; ++kW)
      for (int q1 = 1; q1 <= 6; ++q1)
        for (int q2 = 1; q2 <= 6; ++q2) {
          if (q1 == q2) continue;
          const int C = 5 * (q1 - 1) + q2 + 1;
          for (int form = 1; form <= 4; ++form) {
            const bool menTimes = form == 1 || form == 3, womenTimes = form == 1 || form == 4;
            const int W = womenTimes ? kW * C : kW + C;
            const int M = menTimes ? kM * W : kM + W;
            const std::array<int, 5> asked = {0, W + M + C, M, W, C};
            for (int a = 1; a <= 4; ++a)
              for (bool none : {false, true}) {
                ++parties;
                std::array<double, 6> V = problems::PartyChoiceValues({kM, kW, C, form, a});
                const double truth = asked[static_cast<size_t>(a)];
                ASSERT_EQ(V[1], truth);
                SeparateChoiceValues(LetterAnswerFrame::Generation::B, V, 1, none, 4);
                std::set<std::string> texts;
                for (size_t i = 1; i <= 4; ++i) texts.insert(platform::Format(V[i]));
                ASSERT_EQ(texts.size(), 4u) << kM << " " << kW << " " << C << " " << form << " " << a << " " << none;
                for (size_t i = 1; i <= 4; ++i)
                  ASSERT_EQ(std::fabs(V[i] - truth) < 1e-9, i == 1 && !none)
                      << kM << " " << kW << " " << C << " " << form << " " << a << " " << none << " slot " << i;
              }
          }
        }
  EXPECT_EQ(parties, 24000);
}

// ---- Sweep with the real generator ---------------------------------------------------------

// The asked number worked out from the facts the question gives.
double PartyAnswer(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  auto given = [&](const char* pattern, double& out) {
    if (!std::regex_search(text, m, std::regex(pattern))) return false;
    out = std::stod(m[1]);
    return true;
  };
  double N = 0, C = 0, kM = 0, kW = 0;
  const bool hasN = given(R"(There are (\d+) people at the party\.)", N);
  const bool hasC = given(R"(There are (\d+) children at the party\.)", C);
  const bool hasM = given(R"(There are (\d+) (?:times as many men as women|more men than women)\.)", kM);
  const bool menTimes = text.find("times as many men") != std::string::npos;
  const bool hasW = given(R"(There are (\d+) (?:more women than children|times as many women as children)\.)", kW);
  const bool womenTimes = text.find("times as many women") != std::string::npos;
  EXPECT_EQ(hasN + hasC + hasM + hasW, 3);
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(How many (people|men|women|children) are at the party\?)")));
  const std::string asked = m[1];
  auto women = [&](double c) { return womenTimes ? kW * c : kW + c; };
  auto men = [&](double w) { return menTimes ? kM * w : kM + w; };
  if (asked == "people") return C + women(C) + men(women(C));
  if (asked == "men") return N - C - women(C);
  // The total grows with the unknown: find the one that makes it.
  for (int x = 0; x <= 1000; ++x) {
    if (asked == "women" && x + men(x) + C == N) return x;
    if (asked == "children" && x + women(x) + men(women(x)) == N) return x;
  }
  ADD_FAILURE() << "no whole number solves it";
  return -1;
}

TEST_F(Vnk28, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    return kwtest::BoxShowingNumber(shown, PartyAnswer(shown.lesson), 1e-9, R"(\d+)");
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(28), .seed = 28280628, .right = right, .practice = 0, .typeText = "28"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk28Runs = kwtest::WithRealDrivers<Vnk28>;

// A right answer, a wrong one on the retry, the explanation, a new problem answered wrong, and
// back to the practice menu.
TEST_F(Vnk28Runs, Practice) {
  random.Push(Draws({3, 4, 1, 5, 4, 4, 1, {4, 3, 2, 1}}));
  random.Push(Draws({2, 2, 1, 2, 2, 1, 5, {3, 4, 1, 2}}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When(kwtest::AnswerAwaited, [] { kwtest::SaveScreenshot("vnk28-practice-question.png"); });
  kwtest::QueueExplainedTour(student, 4, 1, 1, seen);
  RunPractice(28);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  kwtest::ExpectRightWrongTourDialogs(student);
  kwtest::ExpectRetriedThenNewAnswers(student, {"", "56", "4", "16", "6", "None of the above"},
                                      {"", "5", "65", "15", "25", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 28"), std::string::npos);
  EXPECT_NE(kwtest::Joined(seen.page).find("Solving for C, there are 6 children."), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9928002001");
}

// A one-problem test: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk28Runs, Test) {
  kwtest::ExpectOneProblemTest(random, 28, Draws({3, 2, 1, 4, 1, 4, 0, {1, 2, 3, 4}}), 5, "E");
}

}  // namespace

}  // namespace vnk28_test
