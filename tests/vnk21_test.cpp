// Problem types 21 (coordinates of a rectangle) and 26 (a profit bar graph): worked problems with
// scripted draws, the figures read back as pixels, invariant sweeps checked against answers
// worked out from what the screen shows, and whole runs through the real windows.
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
#include <utility>

namespace vnk21_test {

using kwtest::DrawFor;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;

// ---- Type 26 ------------------------------------------------------------------------------

struct ProfitDraws {
  int r;                      // 0 makes the key "E" (not for the average)
  int kind;                   // 1 more than, 2 less than, 3 ratio, 4 average
  // Each level l is shown as a profit of 10*l+5 million, so the levels {4,1,7,10,3,6} used
  // throughout become 45, 15, 75, 105, 35 and 65.
  std::array<int, 6> levels;  // the six years; the first five differ
  // The asked amount is ten more than ten times this level: threshold 5 asks about 60 million,
  // threshold 10 about 110.
  int threshold;              // level of the count questions' amount, not the sixth year's
};

// Builds the draws in the order the problem takes them: r over nine, kind over four, the six
// levels over ten each, the threshold over ten, then the letter-order draws. Each value is passed
// one below what it stands for, so DrawFor(l - 1, 10) yields level l.
std::vector<float> Script(const ProfitDraws& d, const std::array<int, 3>& order = {1, 2, 3}) {
  std::vector<float> r = {DrawFor(d.r, 9), DrawFor(d.kind - 1, 4)};
  for (int l : d.levels) r.push_back(DrawFor(l - 1, 10));
  r.push_back(DrawFor(d.threshold - 1, 10));
  const std::vector<float> o = kwtest::LetterOrderDraws(order);
  r.insert(r.end(), o.begin(), o.end());
  return r;
}

// Fixture for single test problems of type 26: SetUp makes a one-problem test at problem 1, so the
// key and the answer land in slot 1 of the gTest arrays.
class Vnk26 : public kwtest::TypeTest<26> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  // Runs one test problem on the given draws and clicks the given box, returning what the scripted
  // student saw.
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 1) {
    return kwtest::AnswerTestProblem(random, draws, box, Module());
  }
};

struct ProfitCase {
  const char* name;
  ProfitDraws draws;
  std::vector<std::string> asked;  // the question's last lines
  Boxes boxes;
  std::string key;
};

// Every case but the ratio one shares these levels; e.g. "more than 60" counts 75, 105 and 65, so
// 3 sits in box A under the default order {1,2,3}.
TEST_F(Vnk26, WorkedProblemsShowTheirQuestionChoicesAndKey) {
  const std::array<int, 6> levels = {4, 1, 7, 10, 3, 6};
  // clang-format off
  const ProfitCase cases[] = {
      {"more than 60: 75, 105 and 65", {1, 1, levels, 5},
       {"How many years showed", "a profit of more than", "60 million?"}, {"", "3", "1", "2", "4", "None of the above"}, "A"},
      {"less than 60: 45, 15 and 35", {1, 2, levels, 5},
       {"How many years showed", "a profit of less than", "60 million?"}, {"", "3", "1", "2", "4", "None of the above"}, "A"},
      {"ratio 15 / 105 in plain form", {1, 3, {1, 10, 2, 3, 4, 5}, 6},
       {"What is the ratio of", "the profit in the", "worst year to that", "in the best year?"},
       {"", "0.1429", "6.9979", "10.5", "1.5", "None of the above"}, "A"},
      {"average of 45, 15, 75, 105, 35 and 65", {1, 4, levels, 5},
       {"Which of the following", "is a good estimate for", "the average profit for", "all the years shown?"},
       {"", "56.6667", "105", "15", "113.3334", "None of the above"}, "A"},
      {"a ratio under E offers the average's values, the first raised by 10", {0, 3, levels, 5},
       {"What is the ratio of", "the profit in the", "worst year to that", "in the best year?"},
       {"", "66.6667", "105", "15", "113.3334", "None of the above"}, "E"},
      {"an average never has the key E", {0, 4, levels, 5},
       {"Which of the following", "is a good estimate for", "the average profit for", "all the years shown?"},
       {"", "56.6667", "105", "15", "113.3334", "None of the above"}, "A"},
      {"more than 110: none", {1, 1, levels, 10}, {"How many years showed", "a profit of more than", "110 million?"},
       {"", "0", "1", "2", "3", "None of the above"}, "A"},
  };
  // clang-format on
  for (const ProfitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Answer(Script(c.draws), 2);
    const std::vector<std::string> q = kwtest::QuestionLines(seen.lesson);
    // The five opening lines are the same for every kind; only the trailing lines compared below
    // differ.
    const std::vector<std::string> head = {"The table displays the", "profits (in millions", "of dollars) earned by",
                                           "a company during the", "years 1978 to 1983."};
    // ASSERT_GE rather than equality because only the head and the asked tail are checked; any
    // lines between them go unchecked.
    ASSERT_GE(q.size(), head.size() + c.asked.size());
    EXPECT_EQ(std::vector<std::string>(q.begin(), q.begin() + 5), head);
    EXPECT_EQ(std::vector<std::string>(q.end() - static_cast<long>(c.asked.size()), q.end()), c.asked);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    // Answer(..., 2) clicked box 2, so the recorded answer is "B" whatever the key.
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestProblemTypes[1], 26);
    EXPECT_EQ(gProblemSeed, -1);
  }
}

// The count choices after repeated ones are moved apart by one, with and without "E".
TEST_F(Vnk26, CountChoicesAreMovedApart) {
  // Each row gives the count it produces, the drawn kind, threshold and levels, and the four boxes
  // expected with r = 1 (plain) and with r = 0 (raised).
  struct Row {
    int count, kind, threshold;
    std::array<int, 6> levels;
    std::array<const char*, 4> plain, raised;
  };
  // Kind 1 with threshold level 7 counts the levels 8 and up; kind 2 with 9 counts those below 10.
  const Row rows[] = {
      {0, 1, 7, {1, 2, 3, 4, 5, 6}, {"0", "1", "2", "3"}, {"1", "4", "2", "3"}},
      {1, 1, 7, {8, 1, 2, 3, 4, 5}, {"1", "4", "2", "3"}, {"2", "4", "5", "3"}},
      {2, 1, 7, {8, 9, 1, 2, 3, 4}, {"2", "1", "4", "3"}, {"3", "1", "4", "5"}},
      {3, 1, 7, {8, 9, 10, 1, 2, 3}, {"3", "1", "2", "4"}, {"4", "1", "2", "5"}},
      {4, 1, 7, {8, 9, 10, 1, 2, 8}, {"4", "1", "2", "3"}, {"5", "1", "2", "3"}},
      {5, 2, 9, {10, 1, 2, 3, 4, 5}, {"5", "1", "2", "3"}, {"6", "1", "2", "3"}},
      {6, 2, 10, {1, 2, 3, 4, 5, 6}, {"6", "1", "2", "3"}, {"7", "1", "2", "3"}},
  };
  // Each row runs twice, r = 1 keying A and r = 0 keying E. In every raised row the first box is
  // the count plus one; e.g. count 0 shows 1 in box A, and the 1 that stood in box B becomes 4.
  for (const Row& row : rows)
    for (int r : {1, 0}) {
      SCOPED_TRACE("count " + std::to_string(row.count) + (r == 0 ? " under E" : ""));
      const auto seen = Answer(Script({r, row.kind, row.levels, row.threshold}));
      const auto& want = r == 0 ? row.raised : row.plain;
      // Boxes 1..4 are compared, shifted by one from k; the streamed k names the failing box.
      for (size_t k = 0; k < 4; ++k) EXPECT_EQ(seen.boxes[k + 1], want[k]) << k;
      EXPECT_EQ(gTestCorrectAnswers[1], r == 0 ? "E" : "A");
    }
}

// The graph's pixels: a black bar of width 2 at each year up to its profit, nothing above it,
// and the grid line of each ten.
TEST_F(Vnk26, TheBarsStandAsHighAsTheProfits) {
  const std::array<int, 6> levels = {4, 1, 7, 10, 3, 6};
  random.Push(Script({1, 1, levels, 5}));
  gTestResultCount = 0;
  QImage image;
  // These are indexed 1..6 by year with slot 0 unused, and are filled while the question is shown,
  // since the scaling and the image are read then.
  double xs[7] = {}, bottom = 0;
  std::array<double, 7> top{}, above{};
  double gridY[11] = {};
  double gridX = 0;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              const platform::Surface& g = *display::frmVNK().picGraph;
              EXPECT_TRUE(g.Shown());
              image = g.Image();
              for (size_t i = 1; i <= 6; ++i) {
                // Bar i is centred at graph x = 17*(i-1)+13, so the bars sit at 13, 30, 47, 64, 81
                // and 98.
                xs[i] = g.Scaling().ToPxX(17.0 * static_cast<double>(i - 1) + 13);
                // Samples 1.5 units below the profit and 2.5 units above it; for the first bar
                // (profit 45) these are y = 43.5 and y = 47.5.
                top[i] = g.Scaling().ToPxY(10.0 * levels[i - 1] + 5 - 1.5);
                above[i] = g.Scaling().ToPxY(10.0 * levels[i - 1] + 5 + 2.5);
              }
              // Row at y = 2.5, below the first grid line at 10, where every bar is drawn.
              bottom = g.Scaling().ToPxY(2.5);
              // Grid lines at y = 0, 10, ..., 100, checked at x = 8.
              for (int v = 0; v <= 10; ++v) gridY[v] = g.Scaling().ToPxY(10.0 * v);
              gridX = g.Scaling().ToPxX(8);
              kwtest::SaveScreenshot("vnk26-question.png");
            })
      .AnswerBox(1);
  Run();
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(image.isNull());
  const long black = platform::kBlack, white = platform::kWhite;
  for (size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const int x = static_cast<int>(xs[i]);
    int blackAcross = 0;
    // Of five columns centred on the bar, exactly two must be black: the bar is two pixels wide
    // and the columns beside it are clear.
    for (int dx = -2; dx <= 2; ++dx) blackAcross += kwtest::ColorAt(image, x + dx, static_cast<int>(bottom)) == black;
    EXPECT_EQ(blackAcross, 2);
    EXPECT_EQ(kwtest::ColorAt(image, x, static_cast<int>(top[i])), black);
    EXPECT_EQ(kwtest::ColorAt(image, x, static_cast<int>(above[i])), white);
  }
  for (int v = 0; v <= 10; ++v)
    EXPECT_EQ(kwtest::ColorAt(image, static_cast<int>(std::lround(gridX)), static_cast<int>(std::lround(gridY[v]))),
              black)
        << v;
}

// The graph is heard once, as its bars: each year with its profit, not the axis numbers and the years
// again as marks.
TEST_F(Vnk26, TheGraphIsReadAsItsBarsOnce) {
  // The same draws as the pixel test; the spoken name lists each year with the profit from its
  // level, 1978 at 45 for level 4.
  random.Push(Script({1, 1, {4, 1, 7, 10, 3, 6}, 5}));
  gTestResultCount = 0;
  std::string heard;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&heard] { heard = display::frmVNK().picGraph->SpokenName().toStdString(); })
      .AnswerBox(1);
  Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(heard,
            "bar graph of profits in millions of dollars: 1978 45, 1979 15, 1980 75, 1981 105, 1982 35, 1983 65");
}

// Runs of columns [first, last] in which some pixel of rows y1..y2 is not white; runs closer
// than gap blank columns apart are one run (the letters of one word).
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int x1, int x2, int y1, int y2, int gap) {
  std::vector<std::pair<int, int>> runs;
  for (int x = x1; x <= x2; ++x) {
    // A column is blank when all of its y2 - y1 + 1 pixels are white; any other colour counts as
    // ink.
    if (kwtest::CountPixels(image, x, y1, x, y2, platform::kWhite) == y2 - y1 + 1) continue;
    // Joins when at most gap blank columns lie between: with gap 3, ink at 10 then 14 is one run,
    // ink at 10 then 15 starts a second; with gap 0 only touching columns join.
    if (!runs.empty() && x - runs.back().second <= gap + 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

// Each year stands centred under its own bar, whatever face the box's font has: the label's
// ink and the bar's ink share their centre within a pixel or two.
TEST_F(Vnk26, EachYearStandsUnderItsBar) {
  const std::array<int, 6> levels = {4, 1, 7, 10, 3, 6};
  // The list ends with a face name that the test expects no font to carry, so label placement is
  // checked under whatever face stands in for it.
  for (const char* face : {"MS Sans Serif", "Courier New", "Times New Roman", "Arial", "Verdana", "No Such Face"}) {
    SCOPED_TRACE(face);
    display::frmVNK().picGraph->SetFontName(face);
    random.Push(Script({1, 1, levels, 5}));
    gTestResultCount = 0;
    // Each pass resets the result count and the seed so the next pushed script runs as a fresh
    // problem.
    gProblemSeed = 0;
    QImage image;
    int barRow = 0, labelTop = 0, axis = 0;
    kwtest::ScriptedStudent student;
    student
        .When([] { return gAnswerClickMode != 0; },
              [&] {
                const platform::Surface& g = *display::frmVNK().picGraph;
                image = g.Image();
                // Below the first grid line every bar stands and no line runs across.
                barRow = static_cast<int>(g.Scaling().ToPxY(5));
                // Labels are searched from two pixels past the zero line down to the image's
                // bottom edge.
                labelTop = static_cast<int>(g.Scaling().ToPxY(0)) + 2;
                axis = static_cast<int>(g.Scaling().ToPxX(0));
              })
        .AnswerBox(1);
    Run();
    ASSERT_TRUE(student.Finished());
    ASSERT_FALSE(image.isNull());
    // Right of the axis, clear of the amounts printed left of it.
    const auto bars = InkRuns(image, axis + 2, image.width() - 1, barRow, barRow, 0);
    // Gap 3 joins the digits of one year into a single run, so six labels are expected.
    const auto labels = InkRuns(image, axis + 2, image.width() - 1, labelTop, image.height() - 1, 3);
    ASSERT_EQ(bars.size(), 6u);
    ASSERT_EQ(labels.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(1978 + static_cast<int>(i));
      // Centres are midpoints of the first and last inked columns; e.g. bar columns 100..101 give
      // 100.5.
      const double bar = (bars[i].first + bars[i].second) / 2.0, label = (labels[i].first + labels[i].second) / 2.0;
      EXPECT_NEAR(label, bar, 2.0);
    }
  }
}

// The levels of the six bars as the graph shows them: the highest level whose bar is still
// black just below its top.
std::array<int, 7> LevelsSeen() {
  const platform::Surface& g = *display::frmVNK().picGraph;
  const QImage& image = g.Image();
  std::array<int, 7> levels{};
  for (int i = 1; i <= 6; ++i) {
    // The same bar centre formula as the pixel test.
    const int x = static_cast<int>(g.Scaling().ToPxX(17.0 * (i - 1) + 13));
    // Levels climb from 1 to 10 and the last black sample wins. Sampling at 10*l+3.5 stays 1.5
    // units below the top 10*l+5 and clear of the grid lines at multiples of ten. A level-4 bar is
    // black at 13.5, 23.5, 33.5 and 43.5 but white at 53.5, giving 4.
    for (int l = 1; l <= 10; ++l)
      if (kwtest::ColorAt(image, x, static_cast<int>(g.Scaling().ToPxY(10.0 * l + 3.5))) == platform::kBlack)
        levels[static_cast<size_t>(i)] = l;
  }
  return levels;
}

// The right answer worked out from the question and the bars; "" when no box shows it.
std::string RightLetterSeen(const std::string& lesson, const Boxes& boxes) {
  // Profits are rebuilt as 10*level+5 from the pixels rather than from the draws, so the check
  // rests on what the graph shows.
  const std::array<int, 7> levels = LevelsSeen();
  const std::string text = kwtest::Joined(lesson);
  // smallest starts at 1e9 so the first profit replaces it.
  double largest = 0, smallest = 1e9, sum = 0;
  for (size_t i = 1; i <= 6; ++i) {
    const double p = 10.0 * levels[i] + 5;
    largest = std::max(largest, p);
    smallest = std::min(smallest, p);
    sum += p;
  }
  double answer;
  if (text.find("million?") != std::string::npos) {
    const size_t at = text.find(" million?");
    // The amount is the word before " million?", found by searching back from the character before
    // that space; "110 million?" yields 110.
    const double T = platform::Val(text.substr(text.rfind(' ', at - 1) + 1));
    const bool more = text.find("more than") != std::string::npos;
    answer = 0;
    // Strict comparisons: a profit equal to the amount counts for neither "more than" nor "less
    // than".
    for (size_t i = 1; i <= 6; ++i) answer += (more ? 10.0 * levels[i] + 5 > T : 10.0 * levels[i] + 5 < T) ? 1 : 0;
  } else if (text.find("ratio") != std::string::npos) {
    // For the levels {1,10,2,3,4,5} this is 15/105, rounded to 0.1429.
    answer = display::RoundTo4(smallest / largest);
  } else {
    // The sum of the six profits over six; 340/6 gives 56.6667 for the levels used throughout.
    answer = display::RoundTo4(sum / 6);
  }
  std::string right;
  for (int k = 1; k <= 4; ++k)
    if (boxes[static_cast<size_t>(k)] == platform::Format(answer)) right += kwtest::BoxLetter(k);
  // Returns "E" when no box of 1..4 matches, and several letters when more than one does.
  return right.empty() ? "E" : right;
}

// The box that shows the right answer, from letters worked out: 5 for none, 0 for several.
int BoxOf(const std::string& letters) {
  // "E" maps to 5, the "None of the above" box; a single letter maps to its box, "C" to 3; several
  // letters give 0, which no box has.
  if (letters == "E") return 5;
  return letters.size() == 1 ? letters[0] - 'A' + 1 : 0;
}

// Sweeps drawn problems from seed 2626, checking that box 5 always reads "None of the above" and
// that the worked-out box agrees with the key.
TEST_F(Vnk26, EveryDrawnProblemHasOneRightBox) {
  auto right = [](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    return BoxOf(RightLetterSeen(shown.lesson, shown.boxes));
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = Module(), .seed = 2626, .right = right, .typeText = "26"});
  kwtest::ExpectEveryBoxRight(keys);
}

// A practice run through the practice driver: a wrong answer, the same problem again answered
// right, the explanation (two stored pictures), a new problem, and back to the menu.
TEST_F(Vnk26, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  // Routes the practice driver to the real problem dispatch.
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  // Order {2,1,3} puts the count 3 in box B, so clicking box 1 first is wrong and box 2 afterwards
  // is right.
  random.Push(Script({1, 1, {4, 1, 7, 10, 3, 6}, 5}, {2, 1, 3}));  // 3 in box B
  random.Push(Script({1, 4, {4, 1, 7, 10, 3, 6}, 5}));             // 56.6667 in box A
  kwtest::ScriptedStudent student;
  bool headingPicture = false, pagePicture = false;
  kwtest::ExplanationSeen seen;
  // At the explanation the callback compares the heading and page pictures with stored pictures
  // converted to RGB32, so both sides are in the same pixel format.
  kwtest::QueueExplainedTour(student, 1, 2, 1, seen, [&] {
    display::FrmVNK& f = display::frmVNK();
    headingPicture = f.picExpWindowHeading->Picture() ==
                     display::StoredPicture(display::PictureStoreId::Hdg, 3).convertToFormat(QImage::Format_RGB32);
    pagePicture = f.picExpWindowScrolling->Picture() ==
                  display::StoredPicture(display::PictureStoreId::Exp, 26).convertToFormat(QImage::Format_RGB32);
    kwtest::SaveScreenshot("vnk26-explanation.png");
  });
  RunPractice(26);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  // Four dialogs in order: wrong, right, an empty verdict at the explanation step, then right on
  // the new problem.
  const std::vector<std::string> verdicts = {"Incorrect", "Correct", "", "Correct"};
  ASSERT_EQ(student.dialogs.size(), verdicts.size());
  for (size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(student.dialogs[i].verdict, verdicts[i]) << i;
  ASSERT_EQ(student.answers.size(), 3u);
  // The retry shows the same boxes and lesson as the first try, so the problem is repeated, not
  // redrawn.
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.answers[2].boxes[1], "56.6667");
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 26"), std::string::npos);
  EXPECT_TRUE(headingPicture);
  EXPECT_TRUE(pagePicture);
  EXPECT_EQ(gProblemSeed, -3);
}

class Vnk26Runs : public kwtest::WithRealDrivers<Vnk26> {};

TEST_F(Vnk26Runs, TestRunThroughTheRealWindows) {
  // r = 0 with the ratio kind keys E, so the run expects box 5.
  kwtest::ExpectOneProblemTest(random, 26, Script({0, 3, {4, 1, 7, 10, 3, 6}, 5}), 5, "E", -1);
}

// ---- Type 21 ------------------------------------------------------------------------------

struct RectangleDraws {
  int asked;     // 1 A, 2 C, 3 E, 4 midpoint of BC, 5 midpoint of AB
  int xD, yD;    // 0..3
  int u, v;      // 5..8: B itself, or DC and DA
  int given;     // 1 B's coordinates, 2 the lengths
  bool shifted;  // the key "E"
};

// Draws follow the order the problem takes them: asked over five, xD and yD over four, u and v
// over four (passed minus 5), given over two, the shift over eight, then the letter order. A shift
// draw of 0 out of eight keys E; 1 keeps the plain choices.
std::vector<float> RectangleScript(const RectangleDraws& d, const std::array<int, 3>& order = {1, 2, 3}) {
  std::vector<float> r = {DrawFor(d.asked - 1, 5),      DrawFor(d.xD, 4),    DrawFor(d.yD, 4),
                          DrawFor(d.u - 5, 4),          DrawFor(d.v - 5, 4), DrawFor(d.given - 1, 2),
                          DrawFor(d.shifted ? 0 : 1, 8)};
  const std::vector<float> o = kwtest::LetterOrderDraws(order);
  r.insert(r.end(), o.begin(), o.end());
  return r;
}

// Reuses Vnk26's one-problem setup and Answer helper; only moduleType changes, after the base
// setup has run.
class Vnk21 : public Vnk26 {
 protected:
  void SetUp() override {
    Vnk26::SetUp();
    moduleType = 21;
  }
};

TEST_F(Vnk21, WorkedRectanglesShowTheirPointsAndKey) {
  struct Case {
    const char* name;
    RectangleDraws draws;
    std::vector<std::string> given;
    std::string asked;
    Boxes boxes;
    std::string key;
  };
  // clang-format off
  const Case cases[] = {
      {"lengths DA 7 and DC 6 from (2,1); the midpoint of BC", {4, 2, 1, 6, 7, 2, false},
       {"The length of DA is 7", "and the length of DC is 6."}, "The midpoint of BC.",
       {"", "(2,8)", "(8,1)", "(5,4.5)", "(8,4.5)", "None of the above"}, "D"},
      {"B given; the midpoint of AB takes A's place", {5, 2, 1, 6, 7, 1, false},
       {"The coordinates of B are", "(6,7)."}, "The midpoint of AB.",
       {"", "(4,7)", "(6,1)", "(4,4)", "(6,4)", "None of the above"}, "A"},
      {"under E every choice moves by one in both coordinates", {1, 0, 0, 6, 7, 1, true},
       {"The coordinates of B are", "(6,7)."}, "the point A.",
       {"", "(1,8)", "(7,1)", "(4,4.5)", "(7,4.5)", "None of the above"}, "E"},
      {"the centre E", {3, 3, 3, 5, 8, 2, false}, {"The length of DA is 8", "and the length of DC is 5."},
       "the point E.", {"", "(3,11)", "(8,3)", "(5.5,7)", "(8,7)", "None of the above"}, "C"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first case D(2,1) with DC 6 and DA 7 puts B at (8,8) and C at (8,1), so the midpoint
    // of BC is (8,4.5) in box D.
    const auto seen = Answer(RectangleScript(c.draws), 1);
    // The expected lesson lines: the fixed opening, D's coordinates from the draws, the given
    // lines, then the request.
    std::vector<std::string> want = {"You are given rectangle ABCD.", "It has diagonals AC and BD,",
                                     "which intersect at point E.", "The coordinates of D are",
                                     "(" + std::to_string(c.draws.xD) + "," + std::to_string(c.draws.yD) + ")."};
    want.insert(want.end(), c.given.begin(), c.given.end());
    want.push_back("Find the coordinates of");
    want.push_back(c.asked);
    std::vector<std::string> q = kwtest::NonBlankLines(seen.lesson);
    // NonBlankLines keeps the heading as the first line, so it is dropped before comparing.
    q.erase(q.begin());  // the heading
    // The figure's letters are not on the lesson panel.
    EXPECT_EQ(q, want);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestProblemTypes[1], 21);
  }
}

// The schematic figure: the rectangle and both diagonals in black; the explanation's framed copy
// beside lines that derive the asked point.
TEST_F(Vnk21, TheFigureAndTheExplanation) {
  random.Push(RectangleScript({4, 2, 1, 6, 7, 2, false}));
  gTestLength = 0;
  QImage figure, page;
  std::vector<QPoint> inked, blank;
  std::string text;
  int h = 0;
  kwtest::ScriptedStudent student;
  student
      .When([] { return gAnswerClickMode != 0; },
            [&] {
              const platform::Surface& g = *display::frmVNK().picGraph;
              EXPECT_TRUE(g.Shown());
              figure = g.Image();
              // The figure's inner height sets how far the frame's left side must run on the
              // explanation page.
              h = g.InnerHeightPx();
              // Points on the sides x = ±10 and y = ±10 and on the diagonals y = ±x must have ink
              // nearby.
              for (auto [x, y] : {std::pair{-10.0, 0.0}, {10, 3}, {4, 10}, {-3, -10}, {5, 5}, {-5, 5}, {6, -6}})
                inked.push_back(kwtest::PixelOf(g, x, y));
              // Points inside the rectangle but off both diagonals, and one just outside at x =
              // -11, must stay white.
              for (auto [x, y] : {std::pair{5.0, 0.0}, {-5, 0}, {0, -6}, {-11, 0}})
                blank.push_back(kwtest::PixelOf(g, x, y));
              kwtest::SaveScreenshot("vnk21-question.png");
            })
      .AnswerBox(4)
      .Choose(3)
      .AtExplanation([&] {
        page = display::frmVNK().picExpWindowScrolling->Image();
        text = display::frmVNK().picExpWindowScrolling->Transcript().Text();
        kwtest::SaveScreenshot("vnk21-explanation.png");
      })
      .Proceed()
      .Choose(4);
  Run();
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(figure.isNull());
  // The framed copy's top-left on the explanation page; every figure pixel is expected at the same
  // offset there.
  const int x0 = 16 * 27, y0 = 25;
  for (const QPoint& p : inked) {
    EXPECT_TRUE(kwtest::InkNear(figure, p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_TRUE(kwtest::InkNear(page, x0 + p.x(), y0 + p.y())) << p.x() << "," << p.y();
  }
  for (const QPoint& p : blank)
    EXPECT_EQ(kwtest::ColorAt(figure, p.x(), p.y()), platform::kWhite) << p.x() << "," << p.y();
  // The frame's left side and top lie two pixels outside the copy, running from y0-2 down to
  // y0+h+1 and across to x0+width+1.
  EXPECT_TRUE(kwtest::AllPixels(page, x0 - 2, y0 - 2, x0 - 2, y0 + h + 1, platform::kBlack));
  EXPECT_TRUE(kwtest::AllPixels(page, x0 - 2, y0 - 2, x0 + figure.width() + 1, y0 - 2, platform::kBlack));
  // clang-format off
  const std::vector<std::string> want = {
      "The given coordinates",   "of D are (2,1).",          "Since the length",        "of DA is 7",
      "and the length of DC is 6", "we know the coordinates", "of B are (8,8).",         "The coordinates of the",
      "midpoint of a line",      "segment connecting the",   "points (X1,Y1) and (X2,Y2)", "are found by the formulas:",
      "Xm = (X1 + X2)/2",        "Ym = (Y1 + Y2)/2",         "We deduce that the",      "coordinates of C are",
      "(8,1).",                  "Therefore, the coordinates", "of the midpoint of BC",  "are (8,4.5)."};
  // clang-format on
  EXPECT_EQ(kwtest::NonBlankLines(text), want);
}

// The point asked, worked out from the question.
std::string PointSeen(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  // Reads the number beginning at a position, so "(2,1)" gives 2 just after the '(' and 1 just
  // after the ','.
  auto number = [&](size_t at) { return platform::Val(text.substr(at)); };
  const size_t d = text.find("of D are");
  const double xD = number(text.find('(', d) + 1), yD = number(text.find(',', d) + 1);
  double xB, yB;
  if (text.find("of B are") != std::string::npos) {
    const size_t b = text.find("of B are");
    xB = number(text.find('(', b) + 1);
    yB = number(text.find(',', b) + 1);
  } else {
    // With lengths given, B is the corner opposite D: DA is vertical and DC horizontal, so D(2,1)
    // with DA 7 and DC 6 gives B(8,8).
    yB = yD + number(text.find("DA is") + 5);
    xB = xD + number(text.find("DC is") + 5);
  }
  // Only the text after "Find the coordinates of" is searched, since the opening already says
  // "intersect at point E." and would match every problem.
  const std::string asked = text.substr(text.find("Find the coordinates of"));
  // A shares D's x and B's y; C shares B's x and D's y; E is the midpoint of the diagonal DB.
  double x = xD, y = yB;  // A
  if (asked.find("point C.") != std::string::npos) x = xB, y = yD;
  if (asked.find("point E.") != std::string::npos) x = (xD + xB) / 2, y = (yD + yB) / 2;
  if (asked.find("midpoint of BC.") != std::string::npos) x = xB, y = (yD + yB) / 2;
  if (asked.find("midpoint of AB.") != std::string::npos) x = (xD + xB) / 2, y = yB;
  // Formatted as the boxes are, so the point is compared as text.
  return "(" + platform::Format(x) + "," + platform::Format(y) + ")";
}

TEST_F(Vnk21, EveryDrawnRectangleHasOneRightBox) {
  auto right = [](const kwtest::Shown& shown) {
    // The worked-out point is compared as text with each box, and OnlyRightBoxOrNone turns the
    // matches into a box number.
    const std::string point = PointSeen(shown.lesson);
    return kwtest::OnlyRightBoxOrNone(shown, [&](const std::string& box) { return box == point; });
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = Module(), .seed = 2121, .right = right, .typeText = "21"});
  kwtest::ExpectEveryBoxRight(keys);
}

TEST_F(Vnk21, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  random.Push(RectangleScript({1, 0, 0, 6, 7, 1, false}));             // A (0,7) in box A
  random.Push(RectangleScript({2, 0, 0, 6, 7, 1, false}, {2, 1, 3}));  // C (6,0) in box A
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen);
  RunPractice(21);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  // The second problem's choices show C at (6,0) in box A.
  EXPECT_EQ(student.answers[2].boxes[1], "(6,0)");
  // The explanation of the first problem states A, taken from D(0,0) and B(6,7).
  EXPECT_NE(kwtest::Joined(seen.page).find("The coordinates of A are (0,7)."), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
}

class Vnk21Runs : public kwtest::WithRealDrivers<Vnk21> {};

TEST_F(Vnk21Runs, TestRunThroughTheRealWindows) {
  // The same rectangle as the first worked case, answered with box 4 against key D.
  kwtest::ExpectOneProblemTest(random, 21, RectangleScript({4, 2, 1, 6, 7, 2, false}), 4, "D", -1);
}

}  // namespace

}  // namespace vnk21_test
