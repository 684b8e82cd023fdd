// Problem type 1, the area between two figures: worked problems with scripted draws, the given
// dimension never repeated across calls, the stored pictures and their copy in the explanation,
// an invariant sweep checked against areas worked out from the statement, and whole runs through
// the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/ProblemsState.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <cmath>

namespace vnk01_test {

using kwtest::ArrangementDraws;
using kwtest::Join;
using kwtest::NumbersDraws;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;

struct Draws {
  int pair;  // 1 circle about square, 3 square about circle, 4 square about triangle
  int step;  // 1..9
  int a;     // 1..4
  int coin;  // 1 names the inner figure first
};

// Each field is shifted to a zero-based draw, and the four choices are then placed by order, so
// {1, 1, 3, 0} yields the draws for a circle of radius 3 about a square, followed by the default
// arrangement.
std::vector<float> Script(const Draws& d, const std::vector<int>& order = {1, 2, 3, 4}) {
  return Join({NumbersDraws({d.pair - 1, d.step - 1}, 9), NumbersDraws({d.a - 1, 0}, 4),
               NumbersDraws({0, 0}, 9, {d.coin, 0, 0}), ArrangementDraws(order, 4)});
}

// Every test here runs problem type 1 as problem 1 of a one-problem test unless it sets
// gTestLength and gTestProblemNumber itself.
class Vnk01 : public kwtest::TypeTest<1> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
    // Cleared so that no dimension left by an earlier test can match a scripted one and trigger a
    // redraw that would use up draws the script never pushed.
    problems::gProblemsState.previousGivenDimension = 0;
  }
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 5) {
    // Cleared again on every call because loops answer several problems in one test, and the
    // previous problem's dimension would otherwise trigger a redraw.
    problems::gProblemsState.previousGivenDimension = 0;
    return kwtest::AnswerTestProblem(random, draws, box, kwtest::ModuleOfType(1));
  }
};

TEST_F(Vnk01, WorkedProblemsShowTheirStatementAndAreas) {
  struct Case {
    const char* name;
    Draws draws;
    std::vector<std::string> statement;
    Boxes boxes;
  };
  const std::string find = "Find the area between";
  const Case cases[] = {
      {"a circle of radius 3 about a square",
       {1, 1, 3, 0},
       {"A circle is circumscribed", "about a square.", "The radius of the circle", "is 3."},
       {"", "10.274", "41.097", "7.192", "1.879", "None of the above"}},
      {"a square of side 2 in a circle",
       {1, 1, 2, 1},
       {"A square is inscribed in", "a circle.", "The side of the square is", "2."},
       {"", "2.283", "9.133", "1.598", "0.886", "None of the above"}},
      {"a square of side 1 about a circle: four times the area moves off the perimeters'",
       {3, 3, 1, 0},
       {"A square is circumscribed", "about a circle.", "The side of the square is", "1."},
       {"", "0.215", "3.858", "0.15", "0.858", "None of the above"}},
      {"a circle of radius 2 in a square: the perimeters' difference moves off the area",
       {3, 2, 2, 1},
       {"A circle is inscribed in", "a square.", "The radius of the circle", "is 2."},
       {"", "3.434", "13.735", "2.404", "5.434", "None of the above"}},
      {"a square of side 1 about a triangle",
       {4, 1, 1, 0},
       {"A square is circumscribed", "about a triangle.", "The side of the square is", "1.", "A side of the square",
        "coincides with a side of", "the triangle."},
       {"", "0.5", "2", "0.35", "0.776", "None of the above"}},
      {"a triangle of side 1 in a square",
       {4, 1, 1, 1},
       {"A triangle is inscribed", "in a square.", "The side of the triangle", "is 1.", "A side of the square",
        "coincides with a side of", "the triangle."},
       {"", "0.5", "2", "0.35", "0.776", "None of the above"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Answer clicks box 5 by default, so every case records a wrong answer.
    const auto seen = Answer(Script(c.draws));
    std::vector<std::string> q = kwtest::NonBlankLines(seen.lesson);
    // The statement is compared from the second non-blank line on, after the heading; the size
    // check keeps that slice in range.
    ASSERT_GE(q.size(), c.statement.size() + 3);
    EXPECT_EQ(std::vector<std::string>(q.begin() + 1, q.begin() + 1 + static_cast<long>(c.statement.size())),
              c.statement);
    EXPECT_EQ(
        kwtest::Joined(seen.lesson).find("Find the area between the figures (the blue region).") != std::string::npos,
        true);
    // In the first case the circle has area pi times 9, or 28.274, and the square has side 3 times
    // root 2, or area 18; the key is their difference, 10.274, and box B holds four times that,
    // 41.097.
    EXPECT_EQ(seen.boxes, c.boxes);
    // "None of the above" is offered but never right.
    EXPECT_EQ(gTestCorrectAnswers[1], "A");
    // The key stays in box A because no arrangement was pushed beyond the default, while box 5 was
    // clicked.
    EXPECT_EQ(gTestAnswers[1], "E");
    EXPECT_EQ(gTestProblemTypes[1], 1);
    EXPECT_EQ(gProblemSeed, -2);
  }
}

// Every text of the boxes starts 9 pixels from the top of its box.
TEST_F(Vnk01, AllFiveBoxTextsSitThreePixelsHigher) {
  random.Push(Script({1, 1, 3, 0}));
  gTestResultCount = 0;
  std::vector<int> ys;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              // Collected only once the boxes accept clicks, so every printed entry in boxes 1 to
              // 5 is already there.
              for (size_t k = 1; k <= 5; ++k)
                for (const auto& e : display::frmVNK().picAnswer[k]->Transcript().Printed()) ys.push_back(e.y);
            })
      .AnswerBox(1);
  kwtest::RunModuleOfType(1);
  ASSERT_TRUE(student.Finished());
  // Without this check an empty capture would pass the loop below unchecked.
  ASSERT_FALSE(ys.empty());
  for (int y : ys) EXPECT_EQ(y, 9);
}

// A drawn dimension equal to the last problem's (of this call or an earlier one) starts the
// draws over from the pair, as does a pair other than 1, 3 or 4.
TEST_F(Vnk01, TheGivenDimensionNeverRepeats) {
  problems::gProblemsState.previousGivenDimension = 3;
  // With the previous dimension at 3, the first draws give pair 1 and dimension 3 and are thrown
  // away, and the next give pair 2 and are thrown away from the pair on; only then does the full
  // script give radius 2.
  random.Push(Join({NumbersDraws({0, 4}, 9), NumbersDraws({2, 0}, 4),  // pair 1, dimension 3: again
                    NumbersDraws({1, 4}, 9),                           // pair 2: again
                    Script({1, 1, 2, 0})}));
  gTestResultCount = 0;
  gProblemSeed = 0;
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  kwtest::RunModuleOfType(1);
  ASSERT_TRUE(student.Finished());
  // Nothing left over means exactly the two rejected attempts and the kept problem were drawn.
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_NE(kwtest::Joined(student.answers.at(0).lesson).find("The radius of the circle is 2."), std::string::npos);
  EXPECT_EQ(problems::gProblemsState.previousGivenDimension, 2);
}

// The problem shows its picture in gallery box 2; box 1 holds the explanation's picture, hidden,
// and the explanation copies it whole at row 3, column 27, also where the repeated problem's
// longest line reaches it.
TEST_F(Vnk01, ThePicturesAndTheExplanation) {
  random.Push(Script({1, 1, 3, 0}));
  // A length of 0 runs practice, so the student can reach the explanation and its page.
  gTestLength = 0;
  bool problemPicture = false, explanationPicture = false, box1Hidden = false;
  QImage page;
  std::string text;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              display::FrmVNK& f = display::frmVNK();
              problemPicture = f.picGalleryImage[2]->Shown() &&
                               f.picGalleryImage[2]->Picture() ==
                                   display::GalleryPicture(22).convertToFormat(QImage::Format_RGB32);
              explanationPicture = f.picGalleryImage[1]->Picture() ==
                                   display::GalleryPicture(25).convertToFormat(QImage::Format_RGB32);
              box1Hidden = !f.picGalleryImage[1]->Shown();
              kwtest::SaveScreenshot("vnk01-question.png");
            })
      .AnswerBox(1)
      .Choose(3)
      .AtExplanation([&] {
        page = display::frmVNK().picExpWindowScrolling->Image();
        text = display::frmVNK().picExpWindowScrolling->Transcript().Text();
        kwtest::SaveScreenshot("vnk01-explanation.png");
      })
      .Proceed()
      .Choose(4);
  kwtest::RunModuleOfType(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_TRUE(problemPicture);
  EXPECT_TRUE(explanationPicture);
  EXPECT_TRUE(box1Hidden);
  const QImage picture = display::GalleryPicture(25).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      differing += kwtest::ColorAt(page, 16 * 26 + x, 50 + y) != kwtest::ColorAt(picture, x, y);
  EXPECT_EQ(differing, 0);
  const std::vector<std::string> lines = kwtest::NonBlankLines(text);
  ASSERT_GE(lines.size(), 2u);
  // The circle's 28.274 less the square's 18 gives the key 10.274.
  EXPECT_EQ(lines[lines.size() - 2], "= 28.274 - 18");
  EXPECT_EQ(lines.back(), "= 10.274");
  EXPECT_EQ(gProblemSeed, -1);
}

// The last two rows of each worked text.
TEST_F(Vnk01, EachWorkedTextEndsWithTheKey) {
  struct Case {
    Draws draws;
    const char* difference;
    const char* result;
  };
  const Case cases[] = {
      {{1, 1, 2, 1}, "= 6.283 - 4", "= 2.283"},   {{3, 3, 1, 0}, "= 1 - 0.785", "= 0.215"},
      {{3, 3, 2, 1}, "= 16 - 12.566", "= 3.434"}, {{4, 1, 3, 0}, "= 9 - 4.5", "= 4.5"},
      {{4, 1, 3, 1}, "= 9 - 4.5", "= 4.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    random.Push(Script(c.draws));
    gTestLength = 0;
    // Each case must start with both of these cleared, because the previous case's run set them.
    gProblemSeed = 0;
    problems::gProblemsState.previousGivenDimension = 0;
    std::string text;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1)
        .Choose(3)
        .AtExplanation([&] { text = display::frmVNK().picExpWindowScrolling->Transcript().Text(); })
        .Proceed()
        .Choose(4);
    kwtest::RunModuleOfType(1);
    ASSERT_TRUE(student.Finished());
    const std::vector<std::string> lines = kwtest::NonBlankLines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.difference);
    EXPECT_EQ(lines.back(), c.result);
  }
}

// The area asked, worked out from the statement with pi as 3.14159.
double AreaSeen(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  // The given value is read from the first " is " after "The ", as in "The radius of the circle is
  // 3.".
  const double a = platform::Val(text.substr(text.find(" is ", text.find("The ")) + 4));
  const double pi = 3.14159;
  // The triangle shares a side with the square, so the area between them is half the square, a * a
  // / 2, whichever figure is named as given.
  if (text.find("triangle") != std::string::npos) return a * a / 2;
  // The circle is the outer figure in both of these wordings, so the blue region is the circle
  // less the square.
  const bool circleOutside = text.find("circle is circumscribed") != std::string::npos ||
                             text.find("square is inscribed") != std::string::npos;
  const bool radius = text.find("The radius") != std::string::npos;
  if (circleOutside) {
    // Given a radius a, the square's side is a times root 2; given a side a, the radius is a over
    // root 2. For radius 3 this gives 28.274 - 18 = 10.274.
    const double r = radius ? a : a / std::sqrt(2.0), s = radius ? a * std::sqrt(2.0) : a;
    return pi * r * r - s * s;
  }
  // The square is outside here, with side 2r; for a side of 1, r = 0.5 and the area is 1 - 0.785 =
  // 0.215.
  const double r = radius ? a : a / 2;
  return 4 * r * r - pi * r * r;
}

TEST_F(Vnk01, EveryDrawnProblemHasOneRightBoxAndANewDimension) {
  double last = 0;
  auto right = [&last](const kwtest::Shown& shown) {
    const std::string text = kwtest::Joined(shown.lesson);
    const double given = platform::Val(text.substr(text.find(" is ", text.find("The ")) + 4));
    // Only neighbouring problems in the sweep are compared, which matches the rule that a
    // dimension must differ from the last problem's.
    EXPECT_NE(given, last);
    last = given;
    const double area = AreaSeen(shown.lesson);
    // Boxes show three decimals, and pi is taken as 3.14159, so a tolerance of 0.0015 accepts the
    // rounded key while rejecting the other choices shown.
    return kwtest::OnlyRightBoxOrNone(
        shown, [&](const std::string& box) { return std::fabs(platform::Val(box) - area) < 0.0015; });
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(1), .seed = 101, .right = right, .practice = 0, .typeText = "1"});
  // Boxes 1 to 4 each hold the key somewhere in the sweep, and box 5 never does.
  kwtest::ExpectEveryBoxRight(keys, 4);
  EXPECT_EQ(keys[5], 0);
}

TEST_F(Vnk01, PracticeRunThroughTheRealWindows) {
  // The form is unloaded and the real dispatch table installed so that practice opens the problem
  // through the same path the program uses.
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  random.Push(Script({1, 1, 3, 0}));
  // In the second problem a triangle of side 1 gives 1 * 1 / 2 = 0.5, and the order moves that key
  // into box D.
  random.Push(Script({4, 1, 1, 0}, {4, 3, 2, 1}));  // 0.5 in box D
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen);
  RunPractice(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  // The second answer is the same problem tried again, so its boxes must match the first; only the
  // third is new.
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[2].boxes[4], "0.5");
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 1"), std::string::npos);
  // The last problem drawn, the triangle of side 1, leaves 1 as the previous dimension.
  EXPECT_EQ(problems::gProblemsState.previousGivenDimension, 1);
  EXPECT_EQ(gProblemSeed, -1);
}

class Vnk01Runs : public kwtest::WithRealDrivers<Vnk01> {};

TEST_F(Vnk01Runs, TestRunThroughTheRealWindows) {
  // The order {2, 1, 3, 4} moves the key 10.274 into box B, which the run expects as the recorded
  // key.
  kwtest::ExpectOneProblemTest(random, 1, Script({1, 1, 3, 0}, {2, 1, 3, 4}), 2, "B", -2);
}

}  // namespace

}  // namespace vnk01_test
