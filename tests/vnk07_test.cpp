// Problem type 7, arcs and angles: worked problems with scripted draws (the "None of the above"
// draws whose raised value meets another choice among them), the figures read back as pixels,
// an invariant sweep checked against measures worked out from the question, and whole runs
// through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <cmath>

namespace vnk07_test {

using kwtest::ArrangementDraws;
using kwtest::DrawFor;
using kwtest::Join;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;
const std::string kAngle = "\xD9";

struct Draws {
  int e;        // 3 makes the key "E"
  int premise;  // 1..3
  int q1, q2;   // quantities 1..7
  int a;        // premise 3: the drawn angle, 10..170 (90 and 60 are shown as 100 and 70)
};

// Builds the scripted values in the order the module consumes them: the key slot e among 8, the
// premise among 3, the two quantities among 7, and then the order of the four choices. The angle
// draw comes between the quantities and the order, and only under premise 3. The default order {1,
// 2, 3, 4} leaves the choices where the module puts them, so a key of "A" means box 1.
std::vector<float> Script(const Draws& d, const std::vector<int>& order = {1, 2, 3, 4}) {
  std::vector<float> s =
      Join({ArrangementDraws({d.e}, 8), ArrangementDraws({d.premise}, 3), ArrangementDraws({d.q1, d.q2}, 7)});
  // The angle is drawn as an index among 17 values, so a = 40 gives index 3 and a = 170 gives
  // index 16, the last one. Under premises 1 and 2 no angle is drawn and d.a is ignored.
  if (d.premise == 3) s = Join({s, kwtest::NumbersDraws({d.a / 10 - 1}, 17, {1, 0, 1})});
  return Join({s, ArrangementDraws(order, 4)});
}

// A fixture for a one-problem test with the problem numbered 1, so each Answer records its key,
// answer and type in slot 1 of the test arrays.
class Vnk07 : public kwtest::TypeTest<7> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  // Hands the draws and the chosen box to AnswerTestProblem with type 7's entry, and returns what
  // the student saw: the lesson text and the six box texts.
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 1) {
    return kwtest::AnswerTestProblem(random, draws, box, kwtest::ModuleOfType(7));
  }
};

// The expected six boxes: slot 0 is empty, slots 1 to 4 hold the measures with their unit, and
// slot 5 holds "None of the above".
Boxes Degrees(int a, int b, int c, int d) {
  auto t = [](int x) { return std::to_string(x) + " degrees"; };
  return {"", t(a), t(b), t(c), t(d), "None of the above"};
}

// Under premise 3 the measures follow from BAC = a. For example, a = 10 gives arc AB = 180 - 10 =
// 170 and angle ABC = 170 / 2 = 85. That 85 is box A, so the key is "A".
TEST_F(Vnk07, WorkedProblemsShowTheirMeasures) {
  struct Case {
    const char* name;
    Draws draws;
    std::string lastLine;
    Boxes boxes;
    std::string key;
  };
  // clang-format off
  const Case cases[] = {
      {"angle ABC with BAC 10", {1, 3, 7, 1, 10}, "of " + kAngle + "ABC.", Degrees(85, 190, 340, 170), "A"},
      {"angle ABC with BAC 170", {1, 3, 7, 1, 170}, "of " + kAngle + "ABC.", Degrees(5, 350, 20, 10), "A"},
      {"angle OBC with BAC 150: slot 3", {1, 3, 5, 1, 150}, "of " + kAngle + "OBC.", Degrees(300, 330, 60, 30), "C"},
      {"angle BOC with BAC 170: 360 - 2a", {1, 3, 6, 1, 170}, "of " + kAngle + "BOC.", Degrees(340, 350, 20, 10), "C"},
      {"a drawn 90 is shown as 100", {1, 3, 1, 2, 90}, "of arc BC.", Degrees(200, 280, 160, 80), "A"},
      {"equilateral, angle ABC not asked: the second quantity", {1, 1, 7, 4, 0}, "of arc AB.", Degrees(120, 180, 240, 60), "A"},
      {"equilateral, angle OBC", {1, 1, 5, 4, 0}, "of " + kAngle + "OBC.", Degrees(120, 180, 30, 60), "C"},
      {"AC a diameter, angle ABC", {1, 2, 7, 4, 0}, "of " + kAngle + "ABC.", Degrees(90, 180, 240, 60), "A"},
      {"AC a diameter, arc ABC not asked", {1, 2, 2, 4, 0}, "of arc AB.", Degrees(120, 180, 240, 60), "D"},
      {"under E the key slot moves by 10", {3, 1, 1, 4, 0}, "of arc BC.", Degrees(130, 180, 240, 60), "E"},
      {"equilateral angle OBC under E", {3, 1, 5, 4, 0}, "of " + kAngle + "OBC.", Degrees(120, 180, 40, 60), "E"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Box 2 is answered only to finish the problem; the recorded key does not depend on the box
    // chosen.
    const auto seen = Answer(Script(c.draws), 2);
    const std::vector<std::string> q = kwtest::NonBlankLines(seen.lesson);
    ASSERT_FALSE(q.empty());
    // The last non-blank line names the quantity asked, which is how each case tells which measure
    // it is about.
    EXPECT_EQ(q.back(), c.lastLine);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 7);
  }
}

// The raised key can meet another choice: every box keeps its unit and no two read alike; the
// key stays "E".
TEST_F(Vnk07, RaisedKeysNeverShowTwoAlikeBoxes) {
  // Each case draws e = 3, so the true measure is missing from the boxes. For example, arc AB at
  // 170 is 180 - 170 = 10, and no box shows 10.
  struct Case {
    const char* name;
    Draws draws;
    Boxes boxes;
  };
  const Case cases[] = {
      {"arc AB at 170: the key slot's 20 against slot 3's", {3, 3, 4, 1, 170}, Degrees(340, 350, 30, 20)},
      {"angle ABC at 160", {3, 3, 7, 1, 160}, Degrees(20, 340, 40, 30)},
      {"angle OBC at 130", {3, 3, 5, 1, 130}, Degrees(50, 310, 100, 60)},
      {"arc BC at 170", {3, 3, 1, 2, 170}, Degrees(350, 360, 20, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Answer(Script(c.draws));
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], "E");
  }
}

TEST_F(Vnk07, TheQuestionNamesThePremise) {
  const auto seen = Answer(Script({1, 3, 1, 2, 40}));
  EXPECT_EQ(kwtest::NonBlankLines(seen.lesson),
            (std::vector<std::string>{"TEST PROBLEM NUMBER 1", "A triangle with vertices", "A, B, and C is inscribed",
                                      "in a circle with center O", "and radius 1.", "Suppose AB = AC and",
                                      "that " + kAngle + "BAC = 40.", "Find the measure", "of arc BC."}));
  // Premise 2 draws no angle, so the 0 passed for a is never used.
  const auto second = Answer(Script({1, 2, 1, 2, 0}));
  EXPECT_EQ(
      kwtest::NonBlankLines(second.lesson),
      (std::vector<std::string>{"TEST PROBLEM NUMBER 1", "A triangle with vertices", "A, B, and C is inscribed",
                                "in a circle with center O", "and radius 1.", "AB has length 1 and", "AC has length 2.",
                                "NOTE: AC is a diameter.", "Find the measure", "of arc BC."}));
}

// The circle of radius 7 and the triangle's sides on the problem's figure; the worked example's
// figure on light yellow in the explanation, beside its seven lines.
TEST_F(Vnk07, TheFiguresShowTheCircleAndTheTriangle) {
  // A practice run at premise 3 with a = 40, so both the question's figure and the explanation's
  // worked figure are drawn.
  random.Push(Script({1, 3, 1, 2, 40}));
  gTestLength = 0;
  QImage figure, example;
  std::vector<QPoint> onCircle, onSide, empty, exampleCircle;
  std::string page, heading;
  bool headingPicture = false;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              // The problem's figure is drawn on the second 2D graph surface.
              const platform::Surface& g = *display::frmVNK().picGraph2D[1];
              EXPECT_TRUE(g.Shown());
              figure = g.Image();
              // Samples the circle of radius 7 about every 0.7 radians; PixelOf turns figure units
              // into pixels on that surface.
              for (double t = 0; t < 6.28; t += 0.7)
                onCircle.push_back(kwtest::PixelOf(g, 7 * std::cos(t), 7 * std::sin(t)));
              onSide.push_back(kwtest::PixelOf(g, -5, 2));     // BC
              onSide.push_back(kwtest::PixelOf(g, -6, 2.45));  // AB
              // Two points inside the circle but off the triangle's sides, which must stay white.
              empty.push_back(kwtest::PixelOf(g, 3, -3));
              empty.push_back(kwtest::PixelOf(g, 2, 4));
              kwtest::SaveScreenshot("vnk07-question.png");
            })
      .AnswerBox(2)
      .Choose(3)
      .AtExplanation([&] {
        display::FrmVNK& f = display::frmVNK();
        example = f.picGraphExp->Image();
        EXPECT_TRUE(f.picGraphExp->Shown());
        for (double t = 0; t < 6.28; t += 0.7)
          exampleCircle.push_back(kwtest::PixelOf(*f.picGraphExp, 7 * std::cos(t), 7 * std::sin(t)));
        page = f.picExpWindowScrolling->Transcript().Text();
        heading = f.pnlLesson->Transcript().Text();
        // Both images are converted to RGB32 so that the comparison looks at pixels only, not at
        // how each image stores them.
        headingPicture = f.picExpWindowHeading->Picture() ==
                         display::StoredPicture(display::PictureStoreId::Hdg, 4).convertToFormat(QImage::Format_RGB32);
        kwtest::SaveScreenshot("vnk07-explanation.png");
      })
      .Proceed()
      .Choose(4);
  kwtest::RunModuleOfType(7);
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(figure.isNull());
  for (const QPoint& p : onCircle) EXPECT_TRUE(kwtest::InkNear(figure, p.x(), p.y())) << p.x() << "," << p.y();
  for (const QPoint& p : onSide) EXPECT_TRUE(kwtest::InkNear(figure, p.x(), p.y())) << p.x() << "," << p.y();
  for (const QPoint& p : empty) EXPECT_EQ(kwtest::ColorAt(figure, p.x(), p.y()), platform::kWhite);
  ASSERT_FALSE(example.isNull());
  // A pixel near the corner shows the background of the explanation's figure.
  EXPECT_EQ(kwtest::ColorAt(example, 3, 3), platform::kLightYellow);
  for (const QPoint& p : exampleCircle) EXPECT_TRUE(kwtest::InkNear(example, p.x(), p.y()));
  EXPECT_TRUE(headingPicture);
  EXPECT_NE(heading.find("EXPLANATION: PROBLEM TYPE 7"), std::string::npos);
  const std::string all = kwtest::Joined(page);
  // For a = 40: arc BC = 2 * 40 = 80, and angle BOC is also 80. Angle OBC = (180 - 80) / 2 = 50,
  // angle ABC = (180 - 40) / 2 = 70, arc AB = 180 - 40 = 140, arc ABC = 140 + 80 = 220, and arc
  // BAC = 360 - 80 = 280.
  for (const std::string& line :
       {"Suppose " + kAngle + "BAC = 40 degrees and AB = AC.", "arc BC = 80 degrees, " + kAngle + "BOC = 80 degrees.",
        kAngle + "OBC = " + kAngle + "OCB = 50 degrees.", kAngle + "ABC = " + kAngle + "ACB = 70 degrees.",
        std::string("arc AB = 140 degrees = arc AC."), std::string("arc ABC = arc AB + arc BC = 220 degrees."),
        std::string("arc BAC = 280 degrees.")})
    EXPECT_NE(all.find(line), std::string::npos) << line;
  // Wrapped at 25, the lines stay left of the example's figure.
  for (const std::string& line : kwtest::Lines(page)) EXPECT_LE(line.size(), 25u) << line;
  EXPECT_EQ(gProblemSeed, -1);
}

// The measure asked, worked out from the premise.
double MeasureSeen(const std::string& lesson) {
  // The quantity asked is the text after the last "of ". Matching on "name." stops "arc AB" from
  // also matching "arc ABC".
  const std::string text = kwtest::Joined(lesson);
  const std::string asked = text.substr(text.rfind("of ") + 3);
  auto is = [&](const std::string& q) { return asked.rfind(q + ".", 0) == 0; };
  // In the equilateral case every side stands on 120 degrees. Any arc that is not one of the named
  // ones spans two sides, which is 240.
  if (text.find("equilateral") != std::string::npos) {
    if (is("arc BC") || is("arc AB") || is(kAngle + "BOC")) return 120;
    if (is(kAngle + "OBC")) return 30;
    if (is(kAngle + "ABC")) return 60;
    return 240;
  }
  if (text.find("diameter") != std::string::npos) {
    // AB is a radius: the chord of 60 degrees; ABC stands on the diameter.
    if (is("arc AB")) return 60;
    if (is(kAngle + "ABC")) return 90;
    if (is(kAngle + "OBC")) return 30;
    if (is("arc ABC")) return 180;
    if (is("arc BAC")) return 240;
    return 120;
  }
  // Reads the number after "BAC =". For example, "BAC = 40." gives 40; arc BC then comes from the
  // inscribed angle and arc AB from the base angles of the isosceles triangle.
  const double a = platform::Val(text.substr(text.find("BAC =") + 5));
  const double arcBC = 2 * a, arcAB = 180 - a;
  if (is("arc BC")) return arcBC;
  if (is("arc AB")) return arcAB;
  if (is("arc ABC")) return arcAB + arcBC;
  if (is("arc BAC")) return 360 - arcBC;
  // A central angle stands on the smaller arc. For a = 170, arc BC is 340, so angle BOC is 20 and
  // angle OBC is (180 - 20) / 2 = 80.
  if (is(kAngle + "BOC")) return std::min(arcBC, 360 - arcBC);
  if (is(kAngle + "OBC")) return (180 - std::min(arcBC, 360 - arcBC)) / 2;
  return arcAB / 2;  // angle ABC stands on arc AC, which equals arc AB
}

// Checks 3000 test problems and no practice ones: each box's number is compared with the measure
// worked out from the question, and then every box must have been the right one at least once.
TEST_F(Vnk07, EveryDrawnProblemHasOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    const double m = MeasureSeen(shown.lesson);
    return kwtest::OnlyRightBoxOrNone(shown, [&](const std::string& t) {
      // Every box keeps its unit.
      EXPECT_EQ(t.substr(t.size() - 8), " degrees") << t;
      // Exact comparison works here because every measure worked out above is a whole number.
      return platform::Val(t) == m;
    });
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(7),
                                                  .seed = 707,
                                                  .right = right,
                                                  .problems = 3000,
                                                  .practice = 0,
                                                  .typeText = "7"});
  kwtest::ExpectEveryBoxRight(keys);
}

// A practice run: right, the same problem again, the explanation, a new problem (whose text is
// still wrapped at the explanation's 25), then a new problem from the verdict (37 again).
TEST_F(Vnk07, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  random.Push(Script({1, 3, 7, 1, 10}));
  // The order {4, 3, 2, 1} reverses the equilateral problem's choices, so arc BC's 120 lands in
  // box D.
  random.Push(Script({1, 1, 1, 4, 0}, {4, 3, 2, 1}));  // 120 in box D
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen);
  RunPractice(7);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  // The first problem is the a = 10 worked case, with its boxes unchanged.
  EXPECT_EQ(student.answers[0].boxes, Degrees(85, 190, 340, 170));
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[2].boxes, Degrees(60, 240, 180, 120));
  EXPECT_EQ(display::gWrapWidth, 25);
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 7"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -1);
}

class Vnk07Runs : public kwtest::WithRealDrivers<Vnk07> {};

TEST_F(Vnk07Runs, TestRunThroughTheRealWindows) {
  // Uses the script of the raised-key case "arc AB at 170": no box holds 10, so the key is E.
  kwtest::ExpectOneProblemTest(random, 7, Script({3, 3, 4, 1, 170}), 5, "E", -2);
}

}  // namespace

}  // namespace vnk07_test
