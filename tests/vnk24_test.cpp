// Problem type 24, angle comparisons: the key for each pair of marked angles, the figure's labels
// read back as pixels, an invariant sweep that measures the marked angles in a rectangle of its
// own, and whole runs through the real windows.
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
#include <map>

namespace vnk24_test {

using kwtest::ArrangementDraws;
using kwtest::DrawFor;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;
const std::string kAngle = "\xD9";

// Where each angle's label stands in the figure's scale, and the angle it marks.
struct LabelPlace {
  double x, y;
  const char* angle;  // vertex in the middle
};
const std::array<LabelPlace, 9> kPlaces = {{{0, 0, ""},
                                            {6.3, -5.3, "ACB"},
                                            {-8, 6.7, "DAC"},
                                            {-6.7, 7.8, "CAB"},
                                            {4.9, -6.3, "DCA"},
                                            {6.3, 7.1, "CBE"},
                                            {-2, 3.2, "CEB"},
                                            {-7.7, -6.5, "ADC"},
                                            {-3.4, 5, "AEB"}}};

// A one-problem test (length 1, problem 1) for every case, so each Answer call records its answer
// and key in slot 1 of the test arrays.
class Vnk24 : public kwtest::TypeTest<24> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  // Pushes the draws that pick places a and b out of the eight and clicks box `box` (4, "D", by
  // default), returning what the student saw. D is a wrong answer for every case, so the recorded
  // key can be checked apart from the answer.
  kwtest::ScriptedStudent::AnswerSeen Answer(int a, int b, int box = 4) {
    return kwtest::AnswerTestProblem(random, ArrangementDraws({a, b}, 8), box, kwtest::ModuleOfType(24));
  }
};

// The key is A when the angle at place a is the smaller, B when it is the larger and C when they
// are equal. For example, with {2, 3}, DAC equals ACB, which is under 45, while CAB is over 45, so
// the key is A. With {3, 4}, CAB equals DCA by alternate angles, so the key is C.
TEST_F(Vnk24, TheKeyFollowsTheSizesOfTheMarkedAngles) {
  struct Case {
    int a, b;
    const char* key;
  };
  const Case cases[] = {{7, 8, "A"}, {8, 7, "B"}, {6, 7, "A"}, {3, 2, "B"}, {1, 2, "C"},
                        {2, 1, "C"}, {3, 4, "C"}, {6, 5, "C"}, {2, 3, "A"}, {8, 1, "B"}};
  const Boxes boxes = {"",
                       " " + kAngle + "1  <  " + kAngle + "2",
                       " " + kAngle + "1  >  " + kAngle + "2",
                       " " + kAngle + "1  =  " + kAngle + "2",
                       "None of the above\ncan be determined",
                       ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
    const auto seen = Answer(c.a, c.b);
    EXPECT_EQ(seen.boxes, boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestAnswers[1], "D");
    EXPECT_EQ(gTestProblemTypes[1], 24);
    EXPECT_EQ(gProblemSeed, -2);
  }
  // Only four answer boxes are used here, so the fifth answer picture stays hidden after every
  // case.
  EXPECT_FALSE(display::frmVNK().picAnswer[5]->Shown());
}

TEST_F(Vnk24, TheQuestionAndTheFigure) {
  random.Push(ArrangementDraws({2, 3}, 8));
  gTestResultCount = 0;
  QImage image;
  std::vector<std::pair<std::string, QPoint>> labels;
  std::map<int, QPoint> place;
  kwtest::ScriptedStudent student;
  // The hook runs once the module waits for an answer click. It captures the figure, the printed
  // labels and the pixel of each of the eight places before the student clicks box 2.
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              const platform::Surface& g = *display::frmVNK().picGraph;
              EXPECT_TRUE(g.Shown());
              image = g.Image();
              for (const auto& e : g.Transcript().Printed()) labels.emplace_back(e.text, QPoint(e.x, e.y));
              for (int i = 1; i <= 8; ++i)
                place[i] = kwtest::PixelOf(g, kPlaces[static_cast<size_t>(i)].x, kPlaces[static_cast<size_t>(i)].y);
              kwtest::SaveScreenshot("vnk24-question.png");
            })
      .AnswerBox(2);
  kwtest::RunModuleOfType(24);
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(image.isNull());
  // The vertex letters and the two labels, where the table puts them.
  std::map<std::string, QPoint> at;
  for (const auto& [text, p] : labels) at[text] = p;
  // Seven distinct texts: the five vertex letters A to E and the two labels " 1" and " 2".
  EXPECT_EQ(at.size(), 7u);
  // With the draws {2, 3}, label 1 stands at place 2 (DAC) and label 2 stands at place 3 (CAB).
  EXPECT_EQ(at[" 1"], place[2]);
  EXPECT_EQ(at[" 2"], place[3]);
  // Red ink beside the two labelled angles only.
  const long red = platform::kRed;
  for (int i = 1; i <= 8; ++i) {
    // Red pixels are counted in a 14 by 10 pixel box that starts at each place's pixel.
    const int n = kwtest::CountPixels(image, place[i].x(), place[i].y(), place[i].x() + 14, place[i].y() + 10, red);
    if (i == 2 || i == 3)
      EXPECT_GT(n, 0) << i;
    else
      EXPECT_EQ(n, 0) << i;
  }
  // The rectangle's sides and diagonal in black.
  const platform::Surface& g = *display::frmVNK().picGraph;
  auto black = [&](double x, double y) {
    const QPoint p = kwtest::PixelOf(g, x, y);
    return kwtest::InkNear(image, p.x(), p.y());
  };
  // The points are in figure coordinates and go through PixelOf. The first four are expected to
  // lie near black ink, and (4, 0) is expected to have none.
  EXPECT_TRUE(black(-8, 0));
  EXPECT_TRUE(black(8, -2));
  EXPECT_TRUE(black(0, 0));
  EXPECT_TRUE(black(2.5, 5.5));  // on BE
  EXPECT_FALSE(black(4, 0));
}

// The marked angles measured in a rectangle of the sweep's own (DA = 3, DC = 2), from the
// labels' places on the figure.
std::string RightLetterSeen() {
  const platform::Surface& g = *display::frmVNK().picGraph;
  std::map<std::string, std::string> marked;
  for (const auto& e : g.Transcript().Printed()) {
    // Only the two angle labels matter; each must sit exactly on the pixel of one of the eight
    // places in kPlaces.
    if (e.text != " 1" && e.text != " 2") continue;
    for (size_t i = 1; i <= 8; ++i)
      if (kwtest::PixelOf(g, kPlaces[i].x, kPlaces[i].y) == QPoint(e.x, e.y)) marked[e.text] = kPlaces[i].angle;
  }
  // If a label matches no place, the result is "?". The sweep's lambda turns that into box number
  // -1, which is no box.
  if (marked.size() != 2) return "?";
  // D is at the origin and A is straight above it, so DA = 3 > DC = 2, as the problem's statement
  // requires.
  const double w = 2, h = 3;
  std::map<char, std::pair<double, double>> P = {{'A', {0, h}}, {'B', {w, h}}, {'C', {w, 0}}, {'D', {0, 0}}};
  const double ac = std::hypot(w, h);
  // E is C moved a distance h along the unit vector from C toward A, which is (-w, h) / ac.
  P['E'] = {w - w * h / ac, h * h / ac};  // CE = CB = h along CA
  auto angle = [&](const std::string& name) {
    const auto [ax, ay] = P[name[0]];
    const auto [vx, vy] = P[name[1]];
    const auto [bx, by] = P[name[2]];
    // The marked angle is the difference between the directions from the middle letter to the
    // first and third letters. It is folded into the range 0..180.
    const double d = std::atan2(by - vy, bx - vx) - std::atan2(ay - vy, ax - vx);
    double deg = std::fabs(d) * 180 / M_PI;
    if (deg > 180) deg = 360 - deg;
    return deg;
  };
  const double one = angle(marked[" 1"]), two = angle(marked[" 2"]);
  // Equal angles such as ACB and DAC come from different atan2 pairs, so they are compared with a
  // tolerance rather than exactly.
  if (std::fabs(one - two) < 1e-6) return "C";
  return one < two ? "A" : "B";
}

TEST_F(Vnk24, EveryDrawnPairHasTheKeyOfItsSizes) {
  // The letter is mapped to its box number, so A gives 1 and C gives 3.
  auto right = [](const kwtest::Shown&) { return RightLetterSeen()[0] - 'A' + 1; };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(24),
                                                  .seed = 2424,
                                                  .right = right,
                                                  .problems = 1000,
                                                  .practice = 0,
                                                  .typeText = "24",
                                                  .boxes = 4});
  // Only boxes 1 to 3 are expected as keys. Box 4 is never the key, since the measured pair always
  // compares as smaller, larger or equal.
  kwtest::ExpectEveryBoxRight(keys, 3);
  EXPECT_EQ(keys[4], 0);
}

TEST_F(Vnk24, PracticeRunThroughTheRealWindows) {
  // The form is unloaded, the real dispatcher is set and the test counters are cleared, so the
  // module runs as practice instead of as the fixture's one-problem test.
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  // These are the same pairs as the first two key cases, so the first problem's key is A and the
  // second problem's key is B.
  random.Push(ArrangementDraws({7, 8}, 8));  // A
  random.Push(ArrangementDraws({8, 7}, 8));  // B
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  QImage example;
  bool headingPicture = false;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen, [&] {
    display::FrmVNK& f = display::frmVNK();
    example = f.picGraphExp->Image();
    // The heading picture must equal stored heading picture 3 once that picture is converted to
    // RGB32.
    headingPicture = f.picExpWindowHeading->Picture() ==
                     display::StoredPicture(display::PictureStoreId::Hdg, 3).convertToFormat(QImage::Format_RGB32);
    kwtest::SaveScreenshot("vnk24-explanation.png");
  });
  RunPractice(24);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  EXPECT_TRUE(headingPicture);
  ASSERT_FALSE(example.isNull());
  // The explanation figure's background at pixel (3, 3) is expected to be light yellow.
  EXPECT_EQ(kwtest::ColorAt(example, 3, 3), platform::kLightYellow);
  // After the explanation the lesson panel keeps its heading.
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 24"), std::string::npos);
  const std::vector<std::string> shown = kwtest::NonBlankLines(seen.page);
  const std::vector<std::string> want = {"You are given rectangle",
                                         "ABCD with diagonal AC.",
                                         "Suppose that DA > DC.",
                                         "E is a point on AC such",
                                         "that CE = CB.",
                                         kAngle + "ACB = " + kAngle + "DAC: alternate",
                                         "interior angles.",
                                         kAngle + "CAB = " + kAngle + "DCA: alternate",
                                         "interior angles.",
                                         kAngle + "CBE = " + kAngle + "CEB: base angles of isosceles",
                                         "triangle.",
                                         kAngle + "ACB < 45 < " + kAngle + "CBE < 90 < " + kAngle + "AEB.",
                                         kAngle + "CAB > 45 and " + kAngle + "ADC = 90."};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(gProblemSeed, -1);
}

class Vnk24Runs : public kwtest::WithRealDrivers<Vnk24> {};

TEST_F(Vnk24Runs, TestRunThroughTheRealWindows) {
  // The pair {5, 6} compares CBE with CEB, the base angles of the isosceles triangle, so the key
  // is C. Box 3 is clicked.
  kwtest::ExpectOneProblemTest(random, 24, ArrangementDraws({5, 6}, 8), 3, "C", -2);
}

}  // namespace

}  // namespace vnk24_test
