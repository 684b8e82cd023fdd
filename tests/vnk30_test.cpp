// Problem type 30: the worked problems with scripted draws, the prices in whole cents, the
// redraws, a sweep of drawn problems judged by working the price out from what the lesson says,
// and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/word/VNK30.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vnk30_test {

using namespace shell;
using kwtest::DrawFor;

namespace {

// The draws of one problem.
struct Draws {
  int racketCents, k, ballCents, variant;
  bool noneIsRight;           // the key draw falls below 0.2
  std::vector<int> firstTwo;  // g1, g2 drawn from 1..3
  int third;                  // g3 as drawn, 1 or 2
  int coin;                   // 0: g3 becomes a ball fact; 1: g1 and g2 move to facts 3..5
  int askedPlace;             // 0 or 1: which of the two facts not given is asked
};

std::vector<float> Script(const Draws& d) {
  return kwtest::Join({{DrawFor(d.racketCents - 101, 399), DrawFor(d.k - 1, 10), DrawFor(d.ballCents - 5, 16),
                        DrawFor(d.variant - 1, 3), d.noneIsRight ? 0.1f : 0.5f},
                       kwtest::ArrangementDraws(d.firstTwo, 3),
                       {DrawFor(d.third - 1, 2), DrawFor(d.coin, 2), DrawFor(d.askedPlace, 2)}});
}

using Vnk30 = kwtest::TypeTest<30>;

TEST(Vnk30Prices, CentsAreWrittenWithTwoDecimalsAndNoLeadingZero) {
  const std::vector<std::pair<long, const char*>> cases = {{1400, "$14.00"}, {75, "$.75"},     {25, "$.25"},
                                                           {5, "$.05"},      {2020, "$20.20"}, {350, "$3.50"},
                                                           {9980, "$99.80"}, {100, "$1.00"}};
  for (const auto& [cents, text] : cases) EXPECT_EQ(problems::CentsPriceText(cents), text) << cents;
}

struct WorkedCase {
  const char* what;
  Draws draws;
  std::vector<int> order;  // box order of choices 1..4
  std::vector<std::string> question;
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;  // lines the page shows, in this order
};

const std::vector<WorkedCase>& WorkedCases() {
  static const std::vector<WorkedCase> cases = {
      // r $4.97, k 9 (45%): 9r cut to the cent is $44.73 exactly, which binary doubles make
      // $44.72.
      {"percentage given, reduced racket price asked",
       {497, 9, 10, 1, false, {1, 3}, 1, 0, 0},
       {3, 1, 4, 2},
       {"Tennis rackets and balls are on sale.", "Both are reduced by the same percentage.",
        "The original price of the", "tennis rackets is $99.40.", "The prices are reduced by 45%.",
        "The original price of the", "tennis balls is $2.00.", "What is the reduced price of the", "tennis rackets?"},
       {"", "$44.73", "$54.67", "$34.79", "$29.82", "None of the above"},
       2,
       {"For this explanation let", "P = Percentage reduced.", "You were asked:", "What is the reduced price of the",
        "tennis rackets?", "So you are looking for R.", "Were you given P?", "Yes.", "P = 45%.",
        "The final answer is R = $54.67."}},
      // The reduced ball price $.65 and 12b = $.60 lie exactly 5 cents apart: the problem stands.
      // "None of the above" is right, so box 1 shows $.60 in its place.
      {"percentage worked out from the rackets, none of the above",
       {200, 7, 5, 1, true, {1, 2}, 1, 0, 1},
       {1, 2, 3, 4},
       {"Tennis rackets and balls are on sale.", "Both are reduced by the same percentage.",
        "The original price of the", "tennis rackets is $40.00.", "The reduced price of the",
        "tennis rackets is $26.00.", "The original price of the", "tennis balls is $1.00.",
        "What is the reduced price of the", "tennis balls?"},
       {"", "$.60", "$16.00", "$.35", "$14.00", "None of the above"},
       5,
       {"So you are looking for R.", "Were you given P?", "No.  But S and R of rackets", "were given:", "S = $40.00",
        "R = $26.00.  So", "P = (100%)($40.00-$26.00)/$40.00", "= 35%.", "Using the equations above, continue",
        "The final answer is R = $.65."}},
      // Variant 3: the percentage text of two thirds, an original ball price asked.
      {"two thirds off, original ball price asked",
       {150, 4, 12, 3, false, {3, 2}, 2, 0, 1},
       {4, 3, 2, 1},
       {"Tennis rackets and balls are on sale.", "Both are reduced by the same percentage.",
        "The prices are reduced by 66 & 2/3 %.", "The reduced price of the", "tennis rackets is $7.50.",
        "The reduced price of the", "tennis balls is $.60.", "What is the original price of the", "tennis balls?"},
       {"", "$10.50", "$3.49", "$16.50", "$1.80", "None of the above"},
       4,
       {"So you are looking for S.", "Were you given P?", "Yes.", "P = 66 & 2/3 %.", "The final answer is S = $1.80."}},
      // Both ball prices and the original racket price given: P comes from the balls, and the
      // asked reduced racket price is no given fact.
      {"percentage worked out from the balls, reduced racket price asked",
       {101, 5, 5, 1, false, {2, 3}, 1, 1, 0},
       {2, 4, 1, 3},
       {"Tennis rackets and balls are on sale.", "Both are reduced by the same percentage.",
        "The original price of the", "tennis balls is $1.00.", "The reduced price of the", "tennis balls is $.75.",
        "The original price of the", "tennis rackets is $20.20.", "What is the reduced price of the",
        "tennis rackets?"},
       {"", "$10.10", "$7.07", "$15.15", "$5.05", "None of the above"},
       3,
       {"So you are looking for R.", "Were you given P?", "No.  But S and R of balls", "were given:", "S = $1.00",
        "R = $.75.  So", "P = (100%)($1.00-$.75)/$1.00", "= 25%.", "Using the equations above, continue",
        "The final answer is R = $15.15."}},
      // The same with the reduced racket price given and the original one asked.
      {"percentage worked out from the balls, original racket price asked, none of the above",
       {300, 3, 20, 2, true, {3, 2}, 2, 1, 0},
       {1, 2, 3, 4},
       {"Tennis rackets and balls are on sale.", "Both are reduced by the same percentage.", "The reduced price of the",
        "tennis balls is $2.00.", "The original price of the", "tennis balls is $3.00.", "The reduced price of the",
        "tennis rackets is $30.00.", "What is the original price of the", "tennis rackets?"},
       {"", "$2.40", "$36.00", "$22.16", "$21.00", "None of the above"},
       5,
       {"So you are looking for S.", "Were you given P?", "No.  But S and R of balls", "were given:", "S = $3.00",
        "R = $2.00.  So", "P = (100%)($3.00-$2.00)/$3.00", "= 33 & 1/3 %.", "Using the equations above, continue",
        "The final answer is S = $45.00."}},
  };
  return cases;
}

TEST_F(Vnk30, WorkedProblemsShowTheirQuestionBoxesKeyAndExplanation) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    random.Push(Script(c.draws));
    random.Push(kwtest::ArrangementDraws(c.order, 4));
    const std::string shot = "vnk30-" + std::to_string(&c - WorkedCases().data() + 1);
    const kwtest::WorkedRun run = kwtest::ExpectWorked(random, kwtest::ModuleOfType(30), c.keyBox, shot,
                                                       c.question, c.boxes, c.explanation);
    EXPECT_NE(kwtest::Joined(run.pages.back()).find("P = 100\xF8(S - R)/S.  Since P is the same for both rackets"),
              std::string::npos)
        << run.pages.back();
  }
}

// A problem that asks for the percentage, or whose candidates lie less than 5 cents apart, is
// drawn again from the prices on; the problem after it is the first worked one.
TEST_F(Vnk30, AskedPercentagesAndNearCandidatesDrawAgain) {
  const WorkedCase& kept = WorkedCases()[0];
  const std::vector<std::pair<const char*, Draws>> dropped = {
      {"the percentage asked", {497, 9, 10, 1, false, {1, 2}, 1, 0, 0}},
      // $2.24 and 12b = $2.28: 4 cents apart.
      {"two candidates 4 cents apart", {101, 2, 19, 1, false, {2, 3}, 2, 1, 0}},
      // 50% off: the candidate from the percentage is the price itself.
      {"half price, the percentage candidate equal to the key", {300, 10, 10, 1, false, {1, 3}, 1, 0, 0}},
  };
  for (const auto& [what, draws] : dropped) {
    SCOPED_TRACE(what);
    random.Push(Script(draws));
    random.Push(Script(kept.draws));
    random.Push(kwtest::ArrangementDraws(kept.order, 4));
    EXPECT_EQ(kwtest::AnswerTestProblem(kwtest::ModuleOfType(30), 5).boxes, kept.boxes);
    EXPECT_EQ(random.Remaining(), 0u);
  }
}

// In a test the answers are box numbers; with "None of the above" right the key is box 5.
TEST_F(Vnk30, TestRecordsBoxNumbersAndTheType) {
  struct Case {
    int worked;
    std::vector<int> order;
    int click;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{0, {2, 4, 1, 3}, 5, "3"}, {1, {4, 3, 2, 1}, 2, "5"}}) {
    random.Push(Script(WorkedCases()[static_cast<size_t>(c.worked)].draws));
    random.Push(kwtest::ArrangementDraws(c.order, 4));
    const kwtest::TestProblemSeen seen = kwtest::AnswerTestProblem(kwtest::ModuleOfType(30), c.click, 2);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 30);
    EXPECT_NE(seen.lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
  }
}

TEST_F(Vnk30, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(30)(3), platform::ProgramEnded);
}

// ---- Working the price out from what the lesson says ---------------------------------------

// The cents of a price text "$12.34" or "$.05"; -1 when the text is not one.
long Cents(const std::string& text) {
  if (text.size() < 4 || text[0] != '$' || text[text.size() - 3] != '.') return -1;
  const std::string dollars = text.substr(1, text.size() - 4), cents = text.substr(text.size() - 2);
  return (dollars.empty() ? 0 : std::stol(dollars)) * 100 + std::stol(cents);
}

// The price a statement gives, or -1: the statement's words, a blank, a price and a period.
long StatedPrice(const std::string& lesson, const std::string& words) {
  const size_t at = lesson.find(words + " $");
  if (at == std::string::npos) return -1;
  const size_t start = at + words.size() + 1, end = lesson.find(". ", start);
  return Cents(lesson.substr(start, (end == std::string::npos ? lesson.size() - 1 : end) - start));
}

// The right answer in cents, worked out as a student would: the fraction of the price that is
// left from the percentage, or from the original and reduced prices of one kind, applied to the
// given price of the asked kind.
long RightPrice(const std::string& lessonTranscript) {
  const std::string lesson = kwtest::Joined(lessonTranscript) + " ";
  const std::array<std::string, 5> words = {
      "The original price of the tennis rackets is", "The reduced price of the tennis rackets is",
      "The original price of the tennis balls is", "The reduced price of the tennis balls is", ""};
  std::array<long, 4> price{};
  for (size_t i = 0; i < 4; ++i) price[i] = StatedPrice(lesson, words[i]);
  long num = 0, den = 1;  // the fraction left
  const size_t p = lesson.find("The prices are reduced by ");
  if (p != std::string::npos) {
    const std::string pct = lesson.substr(p + 26, lesson.find('.', p) - p - 26);
    if (pct == "33 & 1/3 %")
      num = 2, den = 3;
    else if (pct == "66 & 2/3 %")
      num = 1, den = 3;
    else
      num = 100 - std::stol(pct), den = 100;
  } else if (price[0] > 0 && price[1] > 0) {
    num = price[1], den = price[0];
  } else {
    num = price[3], den = price[2];
  }
  const bool rackets = lesson.find("tennis rackets?") != std::string::npos;
  const bool original = lesson.find("What is the original price") != std::string::npos;
  const long from = price[(rackets ? 0 : 2) + (original ? 1 : 0)];
  const long top = original ? from * den : from * num, bottom = original ? num : den;
  EXPECT_EQ(top % bottom, 0) << lessonTranscript;
  return top / bottom;
}

// The box the worked-out price is shown in (5 when none), checking the boxes on the way: five
// distinct texts, four prices, none less than 5 cents from another or from the right price.
int RightBoxShown() {
  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  const long right = RightPrice(display::frmVNK().pnlLesson->Transcript().Text());
  EXPECT_EQ(boxes[5], "None of the above");
  EXPECT_EQ(std::set<std::string>(boxes.begin() + 1, boxes.end()).size(), 5u);
  int box = 5;
  for (size_t i = 1; i <= 4; ++i) {
    const long a = Cents(boxes[i]);
    EXPECT_GT(a, 0) << boxes[i];
    if (a == right)
      box = static_cast<int>(i);
    else
      EXPECT_GE(std::labs(a - right), 5) << boxes[i] << " near " << right;
    for (size_t j = i + 1; j <= 4; ++j) EXPECT_GE(std::labs(a - Cents(boxes[j])), 5) << boxes[i] << " " << boxes[j];
  }
  return box;
}

// Problems drawn by the real generator: the box a test records as the key and the box the
// verdict calls right are the box that shows the price worked out from the lesson.
TEST_F(Vnk30, EveryDrawnProblemKeysThePriceTheLessonGives) {
  std::set<std::string> asked;
  auto right = [&](const kwtest::Shown& shown) {
    const std::vector<std::string> q = kwtest::QuestionLines(shown.lesson);
    asked.insert(q[q.size() - 2] + " " + q.back());
    return RightBoxShown();
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(30), .seed = 20261213, .right = right});
  // The four prices are asked, never the percentage; "None of the above" about one time in five.
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_GT(keys[5], 300);
  EXPECT_LT(keys[5], 500);
}

// Problems drawn by the real generator, each explained: without the percentage, P is worked out
// from the kind whose original and reduced prices the lesson gives, so the asked price never
// shows as a given one.
TEST_F(Vnk30, EveryExplanationWorksPOutFromAKindWhosePricesAreGiven) {
  platform::DefaultRandom rng(20260106);
  platform::SetRandomSource(&rng);
  constexpr size_t kProblems = 200;
  kwtest::ScriptedStudent student;
  std::vector<std::string> pages;
  for (size_t i = 1; i <= kProblems; ++i)
    student.AnswerBox(1)
        .Choose(3)
        .AtExplanation([&pages] { pages.push_back(display::frmVNK().picExpWindowScrolling->Transcript().Text()); })
        .Proceed()
        .Choose(i < kProblems ? 2 : 4);
  kwtest::RunModuleOfType(30);
  platform::SetRandomSource(&random);
  ASSERT_TRUE(student.Finished());
  ASSERT_EQ(pages.size(), kProblems);
  ASSERT_EQ(student.answers.size(), kProblems);
  std::map<std::string, int> kinds;
  for (size_t i = 0; i < kProblems; ++i) {
    const std::string lesson = kwtest::Joined(student.answers[i].lesson) + " ";
    const std::vector<std::string> lines = kwtest::TrimmedLines(pages[i]);
    SCOPED_TRACE(lesson + "\n" + pages[i]);
    const auto no = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("No.  But S and R of ", 0) == 0; });
    if (lesson.find("The prices are reduced by") != std::string::npos) {
      EXPECT_TRUE(no == lines.end());
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Yes."), lines.end());
      continue;
    }
    ASSERT_TRUE(no != lines.end() && lines.end() - no > 3);
    const std::string kind = no->substr(20);
    ++kinds[kind];
    ASSERT_TRUE(kind == "rackets" || kind == "balls") << kind;
    EXPECT_EQ(lesson.find("tennis " + kind + "?"), std::string::npos) << "the kind asked about";
    const long original = StatedPrice(lesson, "The original price of the tennis " + kind + " is");
    const long reduced = StatedPrice(lesson, "The reduced price of the tennis " + kind + " is");
    EXPECT_GT(original, 0);
    EXPECT_GT(reduced, 0);
    EXPECT_EQ(no[1], "were given:");
    EXPECT_EQ(no[2].substr(0, 4), "S = ");
    EXPECT_EQ(Cents(no[2].substr(4)), original);
    EXPECT_EQ(no[3].substr(0, 4), "R = ");
    EXPECT_EQ(Cents(no[3].substr(4, no[3].find(".  So") - 4)), reduced);
  }
  // Both kinds come up, and most problems give the percentage.
  EXPECT_GT(kinds["rackets"], 5);
  EXPECT_GT(kinds["balls"], 5);
}

class Vnk30Runs : public kwtest::WithRealDrivers<Vnk30> {};

// Practice through the practice driver: right, the same problem again answered wrong, its
// explanation, a new problem, and back to the practice menu.
TEST_F(Vnk30Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& cases = WorkedCases();
  random.Push(Script(cases[0].draws));
  random.Push(kwtest::ArrangementDraws(cases[0].order, 4));
  random.Push(Script(cases[2].draws));
  random.Push(kwtest::ArrangementDraws(cases[2].order, 4));
  const kwtest::ExplanationSeen seen = kwtest::ExpectPracticeTour(random, 30, 2, 5, 1, cases[0].boxes, cases[2].boxes);
  EXPECT_NE(kwtest::Joined(seen.page).find("The final answer is R = $54.67."), std::string::npos);
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk30Runs, TestRunThroughTheRealWindows) {
  const auto& c = WorkedCases()[1];
  kwtest::ExpectOneProblemTest(random, 30, kwtest::Join({Script(c.draws), kwtest::ArrangementDraws(c.order, 4)}), 5,
                               "5");
}

}  // namespace

}  // namespace vnk30_test
