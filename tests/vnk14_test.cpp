// Problem type 14: the worked problems with scripted draws, the replacing of repeated
// candidates, a sweep of drawn problems judged by adding up the moves the lesson tells, the
// explanation's move-by-move column, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/Engine.h"
#include "display/Surfaces.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vnk14_test {

using namespace shell;
using kwtest::DrawFor;

namespace {

// The draws of one problem: directions, units, the four actions, the key draw, the signed
// moves (their count is n), and the numbers that replace repeated candidates.
struct Draws {
  bool eastWest, meters;
  std::vector<int> actions;
  bool noneIsRight;
  std::vector<int> moves;  // signed distances
  std::vector<int> replacements;
};

std::vector<float> Script(const Draws& d) {
  std::vector<float> r = {d.eastWest ? 0.3f : 0.7f, DrawFor(static_cast<int>(d.moves.size()) - 3, 2),
                          d.meters ? 0.3f : 0.7f};
  for (float a : kwtest::ArrangementDraws(d.actions, 10)) r.push_back(a);
  r.push_back(d.noneIsRight ? 0.1f : 0.5f);
  for (int m : d.moves) {
    r.push_back(DrawFor(std::abs(m) - 2, 19));
    r.push_back(DrawFor(m > 0 ? 1 : 0, 2));
  }
  for (int v : d.replacements) r.push_back(DrawFor(v + 24, 50));
  return r;
}

using Vnk14 = kwtest::TypeTest<14>;

struct WorkedCase {
  const char* what;
  Draws draws;
  std::vector<int> order;  // box order of choices 1..4
  std::vector<std::string> question;
  std::array<std::string, 6> boxes;
  int keyBox;
  std::string sum;  // the sum under the column, as written
  // Per "Click to Proceed": lines the page shows then, in this order.
  std::vector<std::vector<std::string>> pages;
};

const std::vector<WorkedCase>& WorkedCases() {
  static const std::vector<WorkedCase> cases = {
      // +12, -7, +5: 10 feet north; the alternating sums are -24 and 24.
      {"three moves north and south",
       {false, false, {7, 2, 9, 1}, false, {12, -7, 5}, {}},
       {2, 4, 1, 3},
       {"A dog is sleeping in a field.", "He digs then runs 12 feet north.", "He jumps up then runs 7 feet south.",
        "He barks then runs 5 feet north.", "Where is the dog now?"},
       {"", "24 feet south of where he started", "10 feet south of where he started",
        "10 feet north of where he started", "24 feet north of where he started", "None of the above"},
       3,
       "+10",
       {{"Moving north and south is similar to", "moving on a number line.  Let north",
         "be positive and south be negative.",
         "Keep track of the dog as follows:", "1) He moves 12 feet north:", "First movement:+12"},
        {"2) He moves 7 feet south:", "First movement:+12", "Second movement:-7"},
        {"3) He moves 5 feet north:", "First movement:+12", "Second movement:-7", "Third movement:+5"},
        {"Third movement:+5", "+10", "So the dog's final position is", "10 feet north of where he started."}}},
      // +5, -3, -2 brings the dog back: 0 meters west. The reversed sum and the fifth candidate
      // repeat the 0 and are replaced in turn by 1 and -1: 1 meter east, 1 meter west.
      {"back to the start, repeats replaced",
       {true, true, {10, 3, 5, 6}, false, {5, -3, -2}, {1, -1}},
       {1, 2, 3, 4},
       {"A dog is sleeping in a field.", "He sneezes then runs 5 meters east.", "He listens then runs 3 meters west.",
        "He drools then runs 2 meters west.", "Where is the dog now?"},
       {"", "0 meters west of where he started", "6 meters west of where he started",
        "6 meters east of where he started", "1 meter east of where he started", "None of the above"},
       1,
       " 0",
       {{"Moving east and west is similar to", "1) He moves 5 meters east:", "First movement:+5"},
        {"2) He moves 3 meters west:", "Second movement:-3"},
        {"3) He moves 2 meters west:", "Third movement:-2"},
        {"Third movement:-2", "0", "So the dog's final position is", "0 meters west of where he started."}}},
      // +8, +3, -6, +2: 7 feet north, which no box shows; the last move counted twice and
      // reversed take its place: 9 feet north and 9 feet south.
      {"four moves, none of the above",
       {false, false, {4, 8, 1, 2}, true, {8, 3, -6, 2}, {}},
       {3, 1, 4, 2},
       {"A dog is sleeping in a field.", "He sits down then runs 8 feet north.", "He sniffs then runs 3 feet north.",
        "He rests then runs 6 feet south.", "He jumps up then runs 2 feet north.", "Where is the dog now?"},
       {"", "3 feet south of where he started", "9 feet north of where he started", "9 feet south of where he started",
        "3 feet north of where he started", "None of the above"},
       5,
       "+7",
       {{"1) He moves 8 feet north:", "First movement:+8"},
        {"2) He moves 3 feet north:"},
        {"3) He moves 6 feet south:"},
        {"4) He moves 2 feet north:", "Fourth movement:+2"},
        {"Fourth movement:+2", "+7", "So the dog's final position is", "7 feet north of where he started."}}},
      // +5, +2, -4: 3 feet north; turning moves 1 and 3 round gives 1 foot either way.
      {"a foot either way",
       {false, false, {3, 6, 9, 2}, false, {5, 2, -4}, {}},
       {1, 2, 3, 4},
       {"A dog is sleeping in a field.", "He listens then runs 5 feet north.", "He scratches then runs 2 feet north.",
        "He barks then runs 4 feet south.", "Where is the dog now?"},
       {"", "3 feet north of where he started", "1 foot north of where he started", "1 foot south of where he started",
        "3 feet south of where he started", "None of the above"},
       1,
       "+3",
       {{"1) He moves 5 feet north:"},
        {"2) He moves 2 feet north:"},
        {"3) He moves 4 feet south:", "Third movement:-4"},
        {"Third movement:-4", "+3", "So the dog's final position is", "3 feet north of where he started."}}},
  };
  return cases;
}

TEST_F(Vnk14, WorkedProblemsShowTheirQuestionBoxesKeyAndExplanation) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    random.Push(Script(c.draws));
    random.Push(kwtest::ArrangementDraws(c.order, 4));
    const std::string shot = "vnk14-" + std::to_string(&c - WorkedCases().data() + 1);
    const kwtest::WorkedRun run = kwtest::ExpectWorked(random, kwtest::ModuleOfType(14), c.keyBox, shot,
                                                       c.question, c.boxes, c.pages.back(),
                                                       static_cast<int>(c.pages.size()));
    ASSERT_EQ(run.pages.size(), c.pages.size());
    for (size_t p = 0; p + 1 < c.pages.size(); ++p) {
      std::vector<std::string> lines = kwtest::TrimmedLines(run.pages[p]);
      // The line of the move at hand is written over the one before: its last words show.
      for (std::string& l : lines)
        if (const size_t at = l.rfind(") He moves "); at != std::string::npos && at > 0) l = l.substr(at - 1);
      EXPECT_TRUE(kwtest::LinesInOrder(lines, c.pages[p])) << "page " << p + 1 << ":\n" << run.pages[p];
    }
    const std::vector<std::string> last = kwtest::Lines(run.pages.back());
    EXPECT_NE(std::find(last.begin(), last.end(), c.sum), last.end()) << run.pages.back();
  }
}

// The line of the move at hand is written over the one before: nothing of the longer lines
// before it may stay, not even the tops of their tall letters.
TEST_F(Vnk14, TheMoveLineWrittenOverLeavesNothingOfTheOnesBefore) {
  const WorkedCase& c = WorkedCases().front();
  const kwtest::WorkedRun run =
      kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(14),
                                   .draws = kwtest::Join({Script(c.draws), kwtest::ArrangementDraws(c.order, 4)}),
                                   .box = c.keyBox,
                                   .shot = "vnk14-overwrite",
                                   .proceeds = static_cast<int>(c.pages.size())});
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.pageImages.size(), 4u);
  // Row 8 from the foot of row 7's band to the foot of its own, across the 40 columns, when the
  // third move is shown.
  const QRect band(8, 4 + 25 * 7 + 2, 16 * 40, 28);
  const QImage written = run.pageImages[2].copy(band);
  // The same line on a clean stretch of the page.
  platform::Surface& page = display::Page();
  page.FillRectPx(band.left(), band.top(), band.right() + 1, band.bottom() + 1, page.BackColor());
  display::ExpSetTextPos(8, 1);
  display::ExpPrintLine("3) He moves 5 feet north:");
  EXPECT_EQ(written, page.Image().copy(band));
}

// Only box 1 takes the layout's offset of -3 pixels: its text starts at y 9, the others at 12.
TEST_F(Vnk14, OnlyTheFirstBoxTextStandsThreePixelsHigher) {
  random.Push(Script(WorkedCases()[0].draws));
  random.Push(kwtest::ArrangementDraws(WorkedCases()[0].order, 4));
  std::array<int, 6> y{};
  kwtest::ScriptedStudent student;
  student
      .When(kwtest::AnswerAwaited,
            [&y] {
              for (size_t k = 1; k <= 5; ++k) {
                const auto& t = display::frmVNK().picAnswer[k]->Transcript().Printed();
                y[k] = t.empty() ? -1 : t.front().y;
              }
            })
      .AnswerBox(1)
      .Choose(4);
  kwtest::RunModuleOfType(14);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(y, (std::array<int, 6>{0, 9, 12, 12, 12, 12}));
}

// In a test the answers are box numbers; with "None of the above" right the key is box 5.
TEST_F(Vnk14, TestRecordsBoxNumbersAndTheType) {
  struct Case {
    int worked;
    int click;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{0, 3, "3"}, {2, 2, "5"}}) {
    const WorkedCase& w = WorkedCases()[static_cast<size_t>(c.worked)];
    random.Push(Script(w.draws));
    random.Push(kwtest::ArrangementDraws(w.order, 4));
    const kwtest::TestProblemSeen seen = kwtest::AnswerTestProblem(kwtest::ModuleOfType(14), c.click, 2);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(seen.boxes, w.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 14);
    EXPECT_NE(seen.lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
  }
}

TEST_F(Vnk14, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(14)(13), platform::ProgramEnded);
}

// The box that shows where the moves the lesson tells leave the dog (5 when none), checking the
// boxes on the way: five distinct texts, four positions written as the program writes them.
int RightBoxShown() {
  int sum = 0, moves = 0;
  std::string unit;
  for (const std::string& line : kwtest::QuestionLines(display::frmVNK().pnlLesson->Transcript().Text())) {
    const size_t at = line.find(" then runs ");
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + 11));
    int d = 0;
    std::string dir;
    in >> d >> unit >> dir;
    EXPECT_TRUE(d >= 2 && d <= 20) << line;
    sum += dir == "north." || dir == "east." ? d : -d;
    ++moves;
  }
  EXPECT_TRUE(moves == 3 || moves == 4);
  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  const std::string negative =
      boxes[1].find("north") != std::string::npos || boxes[1].find("south") != std::string::npos ? "south" : "west";
  const std::string positive = negative == "south" ? "north" : "east";
  auto text = [&](int c) {
    const int m = std::abs(c);
    const std::string u = m != 1 ? unit : unit == "feet" ? "foot" : "meter";
    return std::to_string(m) + " " + u + " " + (c > 0 ? positive : negative) + " of where he started";
  };
  EXPECT_EQ(boxes[5], "None of the above");
  EXPECT_EQ(std::set<std::string>(boxes.begin() + 1, boxes.end()).size(), 5u);
  int box = 5;
  for (size_t i = 1; i <= 4; ++i) {
    bool written = false;
    for (int c = -100; c <= 100 && !written; ++c) written = boxes[i] == text(c);
    EXPECT_TRUE(written) << boxes[i];
    if (boxes[i] == text(sum)) box = static_cast<int>(i);
  }
  return box;
}

// Problems drawn by the real generator: the box a test records as the key and the box the
// verdict calls right are the box that shows the sum of the moves.
TEST_F(Vnk14, EveryDrawnProblemKeysTheSumOfTheMoves) {
  std::set<std::string> kinds;
  auto right = [&](const kwtest::Shown&) {
    const std::string lesson = display::frmVNK().pnlLesson->Transcript().Text();
    kinds.insert(
        std::string(lesson.find("meters") != std::string::npos ? "meters" : "feet") +
        (lesson.find("east") != std::string::npos || lesson.find("west") != std::string::npos ? " east" : " north"));
    return RightBoxShown();
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(14), .seed = 1414, .right = right});
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_GT(keys[5], 300);
  EXPECT_LT(keys[5], 500);
}

class Vnk14Runs : public kwtest::WithRealDrivers<Vnk14> {};

// Practice through the practice driver: right, the same problem again answered wrong, its
// explanation move by move, a new problem, and back to the practice menu.
TEST_F(Vnk14Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& cases = WorkedCases();
  random.Push(Script(cases[0].draws));
  random.Push(kwtest::ArrangementDraws(cases[0].order, 4));
  random.Push(Script(cases[1].draws));
  random.Push(kwtest::ArrangementDraws(cases[1].order, 4));
  // Three moves: a "Click to Proceed" after each and one at the end.
  const kwtest::ExplanationSeen seen =
      kwtest::ExpectPracticeTour(random, 14, 3, 1, 2, cases[0].boxes, cases[1].boxes, 4);
  EXPECT_NE(kwtest::Joined(seen.page).find("10 feet north of where he started."), std::string::npos);
}

// A one-problem test through the test driver, ending at the results form.
TEST_F(Vnk14Runs, TestRunThroughTheRealWindows) {
  const auto& c = WorkedCases()[2];
  kwtest::ExpectOneProblemTest(random, 14, kwtest::Join({Script(c.draws), kwtest::ArrangementDraws(c.order, 4)}), 5,
                               "5");
}

}  // namespace

}  // namespace vnk14_test
