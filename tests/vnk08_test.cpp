// Problem types 8 (the equation of a drawn line) and 16 (distances in a right triangle): worked
// problems with scripted draws, the figures read back as pixels (also in the explanation's copy),
// invariant sweeps checked against answers worked out from what the screen shows, and whole runs
// through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <cmath>
#include <map>

namespace vnk08_test {

using kwtest::DrawFor;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;

// ---- Type 8 -------------------------------------------------------------------------------

// Two position pairs (each drawn as given), then the three distractor selectors.
std::vector<float> LineScript(std::pair<int, int> first, std::pair<int, int> second, std::array<int, 3> r,
                              const std::array<int, 3>& order = {1, 2, 3}) {
  // Each position is drawn as its index among 16, and each distractor selector as one of 3 values.
  // In the worked cases, positions 9 and 3 are the points (-4,4) and (4,0).
  std::vector<float> d = {DrawFor(first.first - 1, 16),
                          DrawFor(first.second - 1, 16),
                          DrawFor(second.first - 1, 16),
                          DrawFor(second.second - 1, 16),
                          DrawFor(r[0], 3),
                          DrawFor(r[1], 3),
                          DrawFor(r[2], 3)};
  // The letter order is drawn after every selector. With {1, 2, 3} the key stays in box A.
  const std::vector<float> o = kwtest::LetterOrderDraws(order);
  d.insert(d.end(), o.begin(), o.end());
  return d;
}

// Like Vnk07, a one-problem test numbered 1, with the problem run through Module().
class Vnk08 : public kwtest::TypeTest<8> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 1) {
    return kwtest::AnswerTestProblem(random, draws, box, Module());
  }
};

// Take (-4,4) and (4,0). The slope is (0 - 4) / (4 - (-4)) = -0.5, and 4 = -0.5 * (-4) + b gives b
// = 2, so the key is "Y = -.5X+2". Box B holds the distractor 2X+2 for that same line.
TEST_F(Vnk08, WorkedLinesShowTheirEquations) {
  struct Case {
    const char* name;
    std::vector<float> draws;
    Boxes boxes;
  };
  const Case cases[] = {
      {"positions 9 and 3: (-4,4) and (4,0); the reciprocal distractor and a second line",
       LineScript({9, 3}, {12, 5}, {1, 0, 2}),
       {"", "Y = -.5X+2", "Y = 2X+2", "Y = .75X+1", "Y = -.75X+1", ""}},
      {"a second line equal to the first's distractor is raised by one; its own distractor keeps the first intercept",
       LineScript({12, 4}, {16, 8}, {1, 0, 2}),
       {"", "Y = .5X", "Y = -2X", "Y = -2X+1", "Y = 2X", ""}},
      {"positions 8 and 3: thirds to three decimals; X = 0 and its horizontal distractor",
       LineScript({8, 3}, {7, 15}, {2, 0, 0}),
       {"", "Y = -.667X+2.667", "Y = .667X+2.667", "X = 0", "Y = 0", ""}},
      {"the horizontal line Y = 0 and its vertical distractor",
       LineScript({8, 3}, {3, 11}, {0, 0, 0}),
       {"", "Y = -.667X+2.667", "Y = -1.5X+2.667", "Y = 0", "X = 0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Box 2 is always wrong here, because every case leaves the key in box A.
    const auto seen = Answer(c.draws, 2);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(kwtest::NonBlankLines(seen.lesson),
              (std::vector<std::string>{"TEST PROBLEM NUMBER 1", "Which of the equations", "below best represents",
                                        "the line shown in the", "graph at the right?"}));
    EXPECT_EQ(gTestCorrectAnswers[1], "A");
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestProblemTypes[1], 8);
  }
}

// A vertical first line (positions 7 and 15) is never shown: the attempt starts over with its
// own seeding step; a pair too close together or equal to the first is drawn again.
TEST_F(Vnk08, UnusablePairsAreDrawnAgain) {
  random.restarts.clear();
  // The entry restarts from the stored seed; a vertical first line (7 and 15) starts a new
  // attempt with its own seeding step; 9 and 6 are too close, and a second pair equal to the
  // first is drawn again.
  random = kwtest::ScriptedRandom([] {
    // In order, the values are: the restart value; the vertical pair 7 and 15 with its second pair
    // 12 and 5; a fresh seeding value; the close pair 9 and 6; the first pair 9 and 3; a copy of 9
    // and 3 that is rejected; the second pair 12 and 5; and the selectors 1, 0 and 2.
    std::vector<float> d = {0.25f,          DrawFor(6, 16), DrawFor(14, 16), DrawFor(11, 16), DrawFor(4, 16),
                            0.5f,           DrawFor(8, 16), DrawFor(5, 16),  DrawFor(8, 16),  DrawFor(2, 16),
                            DrawFor(8, 16), DrawFor(2, 16), DrawFor(11, 16), DrawFor(4, 16),  DrawFor(1, 3),
                            DrawFor(0, 3),  DrawFor(2, 3)};
    const std::vector<float> o = kwtest::LetterOrderDraws({1, 2, 3});
    d.insert(d.end(), o.begin(), o.end());
    return d;
  }());
  gTestResultCount = 0;
  // The stored seed from which the entry restarts. The single restart is recorded as -4 below.
  gProblemSeed = 4;
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(random.restarts, std::vector<double>({-4}));
  // After all the redraws, the problem is the first worked case, and its boxes match that case's.
  EXPECT_EQ(student.answers.at(0).boxes[1], "Y = -.5X+2");
  EXPECT_EQ(student.answers.at(0).boxes[3], "Y = .75X+1");
}

// The coordinate plane on the figure box: light cyan grid lines at whole x and y, black axes,
// and the line through the two points drawn black across the box; the explanation's copy shows
// the same pixels inside a whole black frame.
TEST_F(Vnk08, TheFigureShowsTheGridTheAxesAndTheLine) {
  // Positions 13 and 2: (-4,-4) and (4,-2); its slope line is 24 characters long.
  random.Push(LineScript({13, 2}, {12, 5}, {1, 0, 2}));
  gTestLength = 0;
  QImage figure, page;
  struct Probe {
    double x, y;
    long color;
  };
  // On the line Y = .25X - 3, x = -2 gives -3.5 and x = 2 gives -2.5. These are the first two
  // probes.
  const long black = platform::kBlack, cyan = platform::kCyan, white = platform::kWhite;
  // On the line Y = .25X-3: (-2,-3.5) and (2,-2.5); grid (3, 1.5) and (-4.5, 2); axes (0, 3.5) and
  // (-2.5, 0); nothing at (-2.5, 2.5).
  const Probe probes[] = {{-2, -3.5, black}, {2, -2.5, black}, {3, 1.5, cyan},    {-4.5, 2, cyan},
                          {0, 3.5, black},   {-2.5, 0, black}, {-2.5, 2.5, white}};
  std::vector<QPoint> at;
  int frameX = 0, frameTop = 0, frameBottom = 0, copyX = 0, copyY = 0;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              platform::Surface& g = *display::frmVNK().picGraph;
              EXPECT_TRUE(g.Shown());
              figure = g.Image();
              for (const Probe& p : probes) at.push_back(kwtest::PixelOf(g, p.x, p.y));
              kwtest::SaveScreenshot("vnk08-question.png");
            })
      .AnswerBox(1)
      .Choose(3)
      .AtExplanation([&] {
        page = display::frmVNK().picExpWindowScrolling->Image();
        const platform::Surface& g = *display::frmVNK().picGraph;
        // Where the copy of the figure stands on the explanation page. The frame lies two pixels
        // outside its left and top edges and one pixel past its inner height.
        copyX = 16 * 24;
        copyY = 25;
        frameX = copyX - 2;
        frameTop = copyY - 2;
        frameBottom = copyY + g.InnerHeightPx() + 1;
        kwtest::SaveScreenshot("vnk08-explanation.png");
      })
      .Proceed()
      .Choose(4);
  gProblemSeed = 0;
  Run();
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(figure.isNull());
  ASSERT_FALSE(page.isNull());
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kwtest::ColorAt(figure, at[i].x(), at[i].y()), probes[i].color);
    // The same probe must have the same color in the figure and in the copy, once the copy's
    // offset is added.
    EXPECT_EQ(kwtest::ColorAt(page, copyX + at[i].x(), copyY + at[i].y()), probes[i].color);
  }
  // The frame is whole, also beside the longest line of the explanation.
  EXPECT_TRUE(kwtest::AllPixels(page, frameX, frameTop, frameX, frameBottom, black));
  // The top edge of the frame spans the figure's width plus the frame on both sides.
  EXPECT_TRUE(kwtest::AllPixels(page, frameX, frameTop, frameX + figure.width() + 3, frameTop, black));
}

// The explanation of positions 9 and 3, line by line.
TEST_F(Vnk08, TheExplanationWorksTheSlopeOut) {
  // A practice run on the first worked line. The page text is compared line by line.
  random.Push(LineScript({9, 3}, {12, 5}, {1, 0, 2}));
  gTestLength = 0;
  std::string pageText;
  kwtest::ScriptedStudent student;
  student.AnswerBox(2)
      .Choose(3)
      .AtExplanation([&] { pageText = display::frmVNK().picExpWindowScrolling->Transcript().Text(); })
      .Proceed()
      .Choose(4);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(kwtest::NonBlankLines(pageText),
            (std::vector<std::string>{"Two points that are", "on the line are", "(-4, 4) and ( 4, 0).",
                                      "Therefore, the slope is", "M=((0)-(4))/((4)-(-4))", "=-.5.",
                                      "Substitute this into", "Y-Y1=M(X-X1) to", "get Y-(4)=-0.5(X-(-4)),",
                                      "and rearrange", "to get the equation", "of the line:", "Y =-.5X+2"}));
  EXPECT_EQ(gProblemSeed, -3);
}

// The boxes whose equation lies on the drawn line, read from the figure's pixels: the line
// must be black at four places away from the axes.
std::string LettersOnTheDrawnLine(const Boxes& boxes) {
  // Each box is parsed with its spaces removed. "X=c" gives a vertical line. Otherwise "Y=" is
  // dropped: the part before X is the slope ("" means 1 and "-" means -1), and the rest is the
  // intercept. For example, "Y=-.5X+2" gives m = -.5 and b = 2.
  const platform::Surface& g = *display::frmVNK().picGraph;
  const QImage& image = g.Image();
  auto blackNear = [&](double x, double y) {
    const QPoint p = kwtest::PixelOf(g, x, y);
    return kwtest::InkNear(image, p.x(), p.y());
  };
  std::string right;
  for (int k = 1; k <= 4; ++k) {
    const std::string t = platform::Replace(boxes[static_cast<size_t>(k)], " ", "");
    // Points of the equation's line, sampled along x and along y.
    std::vector<std::pair<double, double>> points;
    const std::vector<double> samples = {-3.7, -2.3, -1.3, 1.3, 2.3, 3.7};
    if (t.rfind("X=", 0) == 0) {
      for (double s : samples) points.emplace_back(platform::Val(t.substr(2)), s);
    } else {
      std::string rhs = t.substr(2);
      double m = 0;
      const size_t X = rhs.find('X');
      if (X != std::string::npos) {
        const std::string ms = rhs.substr(0, X);
        m = ms.empty() ? 1 : ms == "-" ? -1 : platform::Val(ms);
        rhs = rhs.substr(X + 1);
      }
      const double b = rhs.empty() ? 0 : platform::Val(rhs);
      for (double s : samples) {
        points.emplace_back(s, m * s + b);
        // When the slope is not zero, points sampled along y are also used, so a steep line still
        // gets points spread across the plane.
        if (m != 0) points.emplace_back((s - b) / m, s);
      }
    }
    int checked = 0;
    bool on = true;
    for (const auto& [x, y] : points) {
      // Skips points beyond the drawn plane and points close to either axis, where the black axes
      // would match any line.
      if (std::fabs(x) > 5.5 || std::fabs(y) > 5.5 || std::fabs(x) < 0.3 || std::fabs(y) < 0.3) continue;
      ++checked;
      on = on && blackNear(x, y);
    }
    // A box counts only when at least three points were tested and every one of them was black.
    if (on && checked >= 3) right += kwtest::BoxLetter(k);
  }
  return right;
}

// 1500 test problems with four boxes each. The one box whose line is drawn gives its number, A = 1
// to D = 4, and any other count gives 0.
TEST_F(Vnk08, EveryDrawnLineHasExactlyOneEquationOnIt) {
  auto right = [](const kwtest::Shown& shown) {
    const std::string letters = LettersOnTheDrawnLine(shown.boxes);
    EXPECT_EQ(letters.size(), 1u) << letters;
    return letters.size() == 1 ? letters[0] - 'A' + 1 : 0;
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = Module(), .seed = 808, .right = right, .problems = 1500, .practice = 0, .boxes = 4});
  kwtest::ExpectEveryBoxRight(keys, 4);
}

// ---- Type 16 ------------------------------------------------------------------------------

struct TriangleDraws {
  int AB, BC, CD;  // 3..7
  int y0;          // -6..8
  int form;        // 0 coordinates, 1 lengths
  int g;           // 1..3
  std::array<int, 3> path;
  int t;  // coordinate form: 3 or 4
  int r;  // coordinate form: 0..3
  bool E;
};

// Each side is drawn among 5 values starting at 3, and y0 among 15 values starting at -6, so y0 =
// 3 is index 9. The next draw among 15 is always the first value. The coordinate form then adds t
// and r, E is the first of six values, and the letter order comes last.
std::vector<float> TriangleScript(const TriangleDraws& d, const std::array<int, 3>& order = {1, 2, 3}) {
  std::vector<float> s = {DrawFor(d.AB - 3, 5), DrawFor(d.BC - 3, 5), DrawFor(d.CD - 3, 5), DrawFor(d.y0 + 6, 15),
                          DrawFor(0, 15),       DrawFor(d.form, 2),   DrawFor(d.g - 1, 3)};
  for (int p : d.path) s.push_back(DrawFor(p - 1, 4));
  if (d.form == 0) {
    s.push_back(DrawFor(d.t - 3, 2));
    s.push_back(DrawFor(d.r, 4));
  }
  s.push_back(DrawFor(d.E ? 0 : 1, 6));
  const std::vector<float> o = kwtest::LetterOrderDraws(order);
  s.insert(s.end(), o.begin(), o.end());
  return s;
}

// Keeps Vnk08's one-problem test setup and Answer, and switches moduleType to 16.
class Vnk16 : public Vnk08 {
 protected:
  void SetUp() override {
    Vnk08::SetUp();
    moduleType = 16;
  }
};

// Lengths case: BC = sqrt(5^2 - 4^2) = 3, so BD = 3 + 5 = 8. Coordinates case: C = (-6 + 4, -2) =
// (-2,-2), so AC = hypot(4, 5) = 6.4031. Under E that value is raised to 7.4031 and the key is E.
TEST_F(Vnk16, WorkedTrianglesShowTheirQuestionAndChoices) {
  struct Case {
    const char* name;
    TriangleDraws draws;
    std::vector<std::string> question;
    Boxes boxes;
    std::string key;
  };
  const std::vector<std::string> head = {"TEST PROBLEM NUMBER 1", "Consider the right triangle",
                                         "shown in the diagram."};
  const Case cases[] = {
      {"lengths along B, A, C, D: the distance from D to B, dx + dy raised off it",
       {4, 3, 5, 0, 1, 1, {2, 1, 3}, 0, 0, false},
       {"BA =  4", "AC =  5", "CD =  5", "What is the distance", "from D to B?"},
       {"", "8", "2.8284", "11.3137", "9", "None of the above"},
       "A"},
      {"coordinates: A and B given, C and D by moves",
       {5, 4, 3, 3, 0, 1, {1, 2, 3}, 3, 3, false},
       {"Two of the points are:", "A(-6,3) and B(-6,-2)", "Point C is 4 to the right", "of point B.",
        "Point D is 3 to the right", "of point C.", "What is the distance", "from A to C?"},
       {"", "6.4031", "4.5277", "6", "3", "None of the above"},
       "A"},
      {"under E the true distance is raised by one",
       {5, 4, 3, 3, 0, 1, {1, 2, 3}, 3, 0, true},
       {"Two of the points are:", "A(-6,3) and B(-6,-2)", "Point C is 4 to the right", "of point B.",
        "Point D is 3 to the right", "of point C.", "What is the distance", "from A to C?"},
       {"", "7.4031", "9", "6", "3", "None of the above"},
       "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Answer(TriangleScript(c.draws), 2);
    std::vector<std::string> want = head;
    want.insert(want.end(), c.question.begin(), c.question.end());
    EXPECT_EQ(kwtest::NonBlankLines(seen.lesson), want);
    // The given pair stands two blanks in.
    if (c.draws.form == 0) {
      // The given pair is indented by two blanks, which NonBlankLines hides, so the raw lesson is
      // searched for it.
      EXPECT_NE(seen.lesson.find("  A(-6,3) and B(-6,-2)"), std::string::npos);
    }
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 16);
  }
}

// The explanation of both forms: the question again under a copy of the figure, then the work.
TEST_F(Vnk16, TheExplanationWorksTheDistanceOut) {
  struct Case {
    const char* name;
    TriangleDraws draws;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"lengths: the Pythagorean theorem on ABC, then BC+CD=BD",
       {4, 3, 5, 0, 1, 1, {2, 1, 3}, 0, 0, false},
       {"First, find the distance from B to C", "by using the Pythagorean Theorem on", "So we get BC =  3.",
        "Second, find the distance from B to D", "by using the fact that BC+CD=BD", "So we get BD =  8."}},
      {"lengths along A, C, D, B: walked backwards from B",
       {4, 3, 5, 0, 1, 1, {1, 3, 4}, 0, 0, false},
       {"First, find the distance from B to C", "by using the fact that BC+CD=BD", "So we get BC =  3.",
        "Second, find the distance from B to A", "by using the Pythagorean Theorem on", "So we get BA =  4."}},
      {"coordinates, given pair first",
       {5, 4, 3, 3, 0, 1, {1, 2, 3}, 3, 3, false},
       {"From the first relation we get:", "C is (-2,-2).", "From the second relation we get:", "D is (1,-2).",
        "The distance formula is:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    random.Push(TriangleScript(c.draws));
    // A practice run with the seed cleared, so the explanation is reached after answering.
    gTestLength = 0;
    gProblemSeed = 0;
    std::string pageText;
    kwtest::ScriptedStudent student;
    student.When([] { return gAnswerClickMode != 0; }, [] { kwtest::SaveScreenshot("vnk16-question.png"); })
        .AnswerBox(2)
        .Choose(3)
        .AtExplanation([&] {
          pageText = display::frmVNK().picExpWindowScrolling->Transcript().Text();
          kwtest::SaveScreenshot("vnk16-explanation.png");
        })
        .Proceed()
        .Choose(4);
    Run();
    ASSERT_TRUE(student.Finished());
    const std::string all = kwtest::Joined(pageText);
    for (const std::string& line : c.tail) EXPECT_NE(all.find(line), std::string::npos) << line;
    EXPECT_NE(all.find("What is the distance"), std::string::npos);
  }
}

// The distance asked, worked out from the question: the points found from the given pair and
// the moves, or the triangle's sides found from the three lengths along the path.
double DistanceSeen(const std::string& lesson) {
  // The two names follow "from " at offsets 5 and 10. For example, "from D to B?" gives u = 'D'
  // and w = 'B'.
  const std::string text = kwtest::Joined(lesson);
  const size_t from = text.find("from ");
  const char u = text[from + 5], w = text[from + 10];
  std::map<char, std::pair<double, double>> at;
  if (text.find("Two of the points are:") != std::string::npos) {
    // Reads each "name(x,y)" that comes before the first move sentence, taking the letter just
    // before '(' as the name.
    for (size_t i = text.find("are:") + 4; (i = text.find('(', i)) != std::string::npos && i < text.find("Point"); ++i)
      at[text[i - 1]] = {platform::Val(text.substr(i + 1)), platform::Val(text.substr(text.find(',', i) + 1))};
    std::vector<std::tuple<char, char, double, double>> moves;
    for (size_t i = 0; (i = text.find("Point ", i)) != std::string::npos; ++i) {
      const size_t end = text.find('.', i);
      // For example, "Point C is 4 to the right of point B" gives target 'C', source 'B' and mx =
      // 4. The number is the word just before the direction phrase.
      const std::string s = text.substr(i, end - i);
      double mx = 0, my = 0;
      const size_t right = s.find(" to the right"), left = s.find(" to the left");
      if (right != std::string::npos || left != std::string::npos) {
        // The direction that is not found is npos, so min picks the one that is.
        const size_t at2 = std::min(right, left);
        mx = platform::Val(s.substr(s.rfind(' ', at2 - 1))) * (right != std::string::npos ? 1 : -1);
      }
      const size_t above = s.find(" above"), below = s.find(" below");
      if (above != std::string::npos || below != std::string::npos) {
        const size_t at2 = std::min(above, below);
        my = platform::Val(s.substr(s.rfind(' ', at2 - 1))) * (above != std::string::npos ? 1 : -1);
      }
      moves.emplace_back(s[6], s.back(), mx, my);
    }
    // Moves are applied in either direction and repeated, so a point known only through another
    // derived point is still placed.
    for (int pass = 0; pass < 3; ++pass)
      for (const auto& [to, fromPoint, mx, my] : moves) {
        if (at.count(fromPoint) && !at.count(to)) at[to] = {at[fromPoint].first + mx, at[fromPoint].second + my};
        if (at.count(to) && !at.count(fromPoint)) at[fromPoint] = {at[to].first - mx, at[to].second - my};
      }
  } else {
    // Three lengths along a path: find the sides that give them.
    std::vector<std::tuple<char, char, double>> lengths;
    // Lengths are printed as "XY =  n" with two blanks after the equals sign, so the two
    // characters before " =  " name the segment.
    for (size_t i = 0; (i = text.find(" =  ", i)) != std::string::npos; ++i)
      lengths.emplace_back(text[i - 2], text[i - 1], platform::Val(text.substr(i + 3)));
    // Tries every side length from 3 to 7, with B at the origin, A straight above it and C, D
    // along the x axis. For BA = 4, AC = 5 and CD = 5, only AB = 4, BC = 3, CD = 5 fits, and D is
    // then 8 from B.
    for (int AB = 3; AB <= 7; ++AB)
      for (int BC = 3; BC <= 7; ++BC)
        for (int CD = 3; CD <= 7; ++CD) {
          std::map<char, std::pair<double, double>> p = {
              {'A', {0, AB}}, {'B', {0, 0}}, {'C', {BC, 0}}, {'D', {BC + CD, 0}}};
          bool fits = true;
          for (const auto& [a, b, len] : lengths)
            fits = fits && std::fabs(std::hypot(p[a].first - p[b].first, p[a].second - p[b].second) - len) < 1e-3;
          if (fits) at = p;
        }
  }
  // Rounded to four decimals, the way the boxes show their distances.
  return display::RoundTo4(std::hypot(at[u].first - at[w].first, at[u].second - at[w].second));
}

TEST_F(Vnk16, EveryDrawnTriangleHasOneRightBox) {
  auto right = [](const kwtest::Shown& shown) {
    const double d = DistanceSeen(shown.lesson);
    // A tolerance of 0.01 absorbs the boxes' four-decimal rounding.
    return kwtest::OnlyRightBoxOrNone(shown,
                                      [&](const std::string& box) { return std::fabs(platform::Val(box) - d) < 0.01; });
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = Module(), .seed = 1616, .right = right, .practice = 0, .typeText = "16"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Runs through the real windows ----------------------------------------------------------

TEST_F(Vnk08, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  random.Push(LineScript({9, 3}, {12, 5}, {1, 0, 2}));
  // The order {2, 1, 3} moves the key of the second worked line, "Y = .5X", into box B.
  random.Push(LineScript({12, 4}, {16, 8}, {1, 0, 2}, {2, 1, 3}));  // the key in box B
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen);
  RunPractice(8);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[2].boxes[2], "Y = .5X");
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 8"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
}

class Vnk16Runs : public kwtest::WithRealDrivers<Vnk16> {};

// The first worked triangle with its letters reordered as {3, 1, 2}, which puts the distance 8 in
// box B.
TEST_F(Vnk16Runs, TestRunThroughTheRealWindows) {
  // 8 in box B.
  kwtest::ExpectOneProblemTest(random, 16, TriangleScript({4, 3, 5, 0, 1, 1, {2, 1, 3}, 0, 0, false}, {3, 1, 2}), 2,
                               "B", -1);
}

}  // namespace

}  // namespace vnk08_test
