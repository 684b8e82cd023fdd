// Problem type 3: the worked problems with scripted draws, the redraw of repeated fractions, a
// sweep of drawn problems judged by counting the balls the lesson names, and whole runs through
// the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vnk03_test {

using namespace shell;
using kwtest::DrawFor;

namespace {

// The draws of one problem: form, base colour, event, the counts (yellow only in form 1), the
// three offsets (-1 or 1) and the key draw.
struct Draws {
  int form, base, event, red, blue, yellow;
  std::array<int, 3> offsets;
  bool noneIsRight;
};

std::vector<float> Script(const Draws& d, bool withKey = true) {
  std::vector<float> r = {DrawFor(d.form - 1, 2), DrawFor(d.base - 1, 2), DrawFor(d.event - 1, 6),
                          DrawFor(d.red - 3, 4), DrawFor(d.blue - 3, 4)};
  if (d.form == 1) r.push_back(DrawFor(d.yellow - 3, 4));
  for (int o : d.offsets) r.push_back(o < 0 ? 0.75f : 0.25f);
  if (withKey) r.push_back(d.noneIsRight ? 0.1f : 0.5f);
  return r;
}

using Vnk03 = kwtest::TypeTest<3>;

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
      // Twice as many yellow balls as blue: 4 red, 3 blue, 6 yellow; not blue is 10 of 13.
      {"yellow twice blue, not blue",
       {2, 2, 5, 4, 3, 0, {-1, 1, 1}, false},
       {2, 4, 1, 3},
       {"A jar contains red balls, blue balls,", "and yellow balls.", "There are 4 red balls and 3 blue",
        "balls.  There are twice as many yellow", "balls as blue balls.", "If a ball is chosen at random from the",
        "jar, what is the probability that it", "is not blue?"},
       {"", "3\n13", "4\n13", "10\n13", "9\n13", "None of\nthe above"},
       3,
       {"There are 4 red balls and 3 blue", "balls.  The number of yellow balls", "is twice the number of blue balls.",
        "So there are 6 yellow balls.", "Total number of balls = 4+3+6 = 13", "number of successful outcomes",
        "total number of outcomes", "Any one of the 13 balls can be", "A \"successful outcome\" happens when",
        "the ball that is chosen is not blue.", "The number of balls that are not",
        "blue is 10 (4 red balls and 6 yellow", "balls).  So the number of successful", "outcomes is 10.", "10",
        "Probability =", "13"}},
      // 4 of 12 balls red: the probability reads 1/3, shown in no box since "None of the above"
      // is right; the explanation reduces the stacked 4/12 to 1/3.
      {"all counts given, red, reduced, none of the above",
       {1, 1, 1, 4, 3, 5, {-1, 1, -1}, true},
       {1, 2, 3, 4},
       {"A jar contains red balls, blue balls,", "and yellow balls.", "There are 4 red balls, 3 blue balls,",
        "and 5 yellow balls.", "If a ball is chosen at random from the", "jar, what is the probability that it",
        "is red?"},
       {"", "5\n12", "2\n3", "1\n4", "3\n4", "None of\nthe above"},
       5,
       {"There are 4 red balls, 3 blue balls,", "and 5 yellow balls.", "Total number of balls = 4+3+5 = 12",
        "A \"successful outcome\" happens when", "the ball that is chosen is red.", "Since there are 4 red balls, the",
        "number of successful outcomes is 4.", "4  1", "Probability =    =", "12  3"}},
  };
  return cases;
}

TEST_F(Vnk03, WorkedProblemsShowTheirQuestionBoxesKeyAndExplanation) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    random.Push(Script(c.draws));
    random.Push(kwtest::ArrangementDraws(c.order, 4));
    const std::string shot = "vnk03-" + std::to_string(&c - WorkedCases().data() + 1);
    kwtest::ExpectWorked(random, kwtest::ModuleOfType(3), c.keyBox, shot, c.question, c.boxes, c.explanation);
  }
}

// Two candidates with one reduced text throw the whole problem away, counts included: half the
// balls red (6 of 12) makes the key and its complement both 1/2; 3 of 9 red with the offsets
// +1 and -1 makes 4/9 twice.
TEST_F(Vnk03, RepeatedFractionsDrawTheWholeProblemAgain) {
  const WorkedCase& kept = WorkedCases()[0];
  const std::vector<Draws> dropped = {{1, 1, 1, 6, 3, 3, {1, 1, 1}, false}, {1, 2, 1, 3, 3, 3, {1, -1, 1}, false}};
  for (const Draws& d : dropped) {
    random.Push(Script(d, false));
    random.Push(Script(kept.draws));
    random.Push(kwtest::ArrangementDraws(kept.order, 4));
    EXPECT_EQ(kwtest::AnswerTestProblem(kwtest::ModuleOfType(3), 1).boxes, kept.boxes);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(gTestCorrectAnswers[1], "3");
    EXPECT_EQ(gTestProblemTypes[1], 3);
  }
}

TEST_F(Vnk03, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(3)(30), platform::ProgramEnded);
}

// The number after words in text, or -1.
int NumberAfter(const std::string& text, const std::string& words) {
  const size_t at = text.find(words);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + words.size());
}

// The box that shows the probability the lesson asks for, counted from its balls (5 when none),
// checking the boxes on the way: five distinct texts, four fractions in lowest terms.
int RightBoxShown() {
  // Lines joined with every run of blanks made one, whatever the wrapping left at line ends.
  std::string lesson;
  for (char ch : kwtest::Joined(display::frmVNK().pnlLesson->Transcript().Text()))
    if (ch != ' ' || lesson.empty() || lesson.back() != ' ') lesson += ch;
  lesson = lesson.substr(lesson.find("There are "));
  const int red = NumberAfter(lesson, "There are ");
  const int blue = NumberAfter(lesson, " red balls, ") > 0 ? NumberAfter(lesson, " red balls, ")
                                                           : NumberAfter(lesson, " red balls and ");
  int yellow = NumberAfter(lesson, " blue balls, and ");
  if (lesson.find("twice as many yellow balls as red") != std::string::npos) yellow = 2 * red;
  if (lesson.find("twice as many yellow balls as blue") != std::string::npos) yellow = 2 * blue;
  EXPECT_TRUE(red >= 3 && red <= 6 && blue >= 3 && blue <= 6 && yellow >= 3 && yellow <= 12) << lesson;
  const int total = red + blue + yellow;
  const size_t q = lesson.find("that it is ");
  const std::string event = lesson.substr(q + 11, lesson.find('?', q) - q - 11);
  const std::map<std::string, int> favourable = {{"red", red},
                                                 {"blue", blue},
                                                 {"yellow", yellow},
                                                 {"not red", total - red},
                                                 {"not blue", total - blue},
                                                 {"not yellow", total - yellow}};
  EXPECT_EQ(favourable.count(event), 1u) << event;
  const int f = favourable.count(event) ? favourable.at(event) : 0, g = std::gcd(f, total);
  const std::string right = std::to_string(f / g) + "\n" + std::to_string(total / g);

  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  EXPECT_EQ(boxes[5], "None of\nthe above");
  EXPECT_EQ(std::set<std::string>(boxes.begin() + 1, boxes.end()).size(), 5u);
  int box = 5;
  for (size_t i = 1; i <= 4; ++i) {
    int n = 0, d = 0;
    EXPECT_EQ(std::sscanf(boxes[i].c_str(), "%d\n%d", &n, &d), 2) << boxes[i];
    EXPECT_TRUE(n > 0 && d > 0 && std::gcd(n, d) == 1 && total % d == 0) << boxes[i] << " of " << total;
    if (boxes[i] == right) box = static_cast<int>(i);
  }
  return box;
}

// Problems drawn by the real generator: the box a test records as the key and the box the
// verdict calls right are the box that shows the probability counted from the lesson.
TEST_F(Vnk03, EveryDrawnProblemKeysTheProbabilityOfTheLesson) {
  std::set<std::string> events;
  auto right = [&](const kwtest::Shown& shown) {
    const std::string lesson = kwtest::Joined(shown.lesson);
    events.insert(lesson.substr(lesson.find("that it is ")));
    return RightBoxShown();
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(3), .seed = 3031, .right = right});
  EXPECT_EQ(events.size(), 6u);
  // "None of the above" is right about one time in five.
  EXPECT_GT(keys[5], 300);
  EXPECT_LT(keys[5], 500);
}

class Vnk03Runs : public kwtest::WithRealDrivers<Vnk03> {};

// Practice through the practice driver: right, the same problem again answered wrong, its
// explanation, a new problem, and back to the practice menu.
TEST_F(Vnk03Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& cases = WorkedCases();
  random.Push(Script(cases[0].draws));
  random.Push(kwtest::ArrangementDraws(cases[0].order, 4));
  random.Push(Script(cases[1].draws));
  random.Push(kwtest::ArrangementDraws(cases[1].order, 4));
  const kwtest::ExplanationSeen seen = kwtest::ExpectPracticeTour(random, 3, 3, 1, 2, cases[0].boxes, cases[1].boxes);
  EXPECT_NE(kwtest::Joined(seen.page).find("Total number of balls = 4+3+6 = 13"), std::string::npos);
}

// A one-problem test through the test driver: "None of the above" right, the key box 5.
TEST_F(Vnk03Runs, TestRunThroughTheRealWindows) {
  kwtest::ExpectOneProblemTest(
      random, 3, kwtest::Join({Script(WorkedCases()[1].draws), kwtest::ArrangementDraws({3, 1, 4, 2}, 4)}), 2, "5");
}

}  // namespace

}  // namespace vnk03_test
