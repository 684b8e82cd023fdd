// Problem types 21 (coordinates of a rectangle) and 26 (a profit bar graph): worked problems with
// scripted draws, the figures read back as pixels, invariant sweeps checked against answers
// worked out from what the screen shows, and whole runs through the real windows.
#include "ModuleTestSupport.h"
#include "ScriptedStudent.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/geometry/VNK21.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <map>
#include <set>

using platform::DrawFor;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;

// The draws of the generation-A box order that makes boxes A..D show choices order[0..3].
std::vector<float> OrderDraws(const std::array<int, 3>& order) {
  return {DrawFor(order[0] - 1, 4), DrawFor(order[1] - 1, 4), DrawFor(order[2] - 1, 4)};
}

// ---- Type 26 ------------------------------------------------------------------------------

struct ProfitDraws {
  int r;                      // 0 makes the key "E" (not for the average)
  int kind;                   // 1 more than, 2 less than, 3 ratio, 4 average
  std::array<int, 6> levels;  // the six years; the first five differ
  int threshold;              // level of the count questions' amount, not the sixth year's
};

std::vector<float> Script(const ProfitDraws& d, const std::array<int, 3>& order = {1, 2, 3}) {
  std::vector<float> r = {DrawFor(d.r, 9), DrawFor(d.kind - 1, 4)};
  for (int l : d.levels) r.push_back(DrawFor(l - 1, 10));
  r.push_back(DrawFor(d.threshold - 1, 10));
  const std::vector<float> o = OrderDraws(order);
  r.insert(r.end(), o.begin(), o.end());
  return r;
}

class Vnk26 : public kwtest::ModuleTest {
 protected:
  void SetUp() override {
    kwtest::ModuleTest::SetUp();
    gProblemType = 26;
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  // One test problem with the given draws, answered with box; what the form showed.
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 1) {
    random.Push(draws);
    gTestResultCount = 0;
    gProblemSeed = 0;
    kwtest::ScriptedStudent student;
    student.AnswerBox(box);
    problems::GenerateProblemType21();
    EXPECT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    return student.answers.empty() ? kwtest::ScriptedStudent::AnswerSeen{} : student.answers[0];
  }
};

struct ProfitCase {
  const char* name;
  ProfitDraws draws;
  std::vector<std::string> asked;  // the question's last lines
  Boxes boxes;
  std::string key;
};

TEST_F(Vnk26, WorkedProblemsShowTheirQuestionChoicesAndKey) {
  const std::array<int, 6> levels = {4, 1, 7, 10, 3, 6};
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
  for (const ProfitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Answer(Script(c.draws), 2);
    const std::vector<std::string> q = kwtest::QuestionLines(seen.lesson);
    const std::vector<std::string> head = {"The table displays the", "profits (in millions", "of dollars) earned by",
                                           "a company during the", "years 1978 to 1983."};
    ASSERT_GE(q.size(), head.size() + c.asked.size());
    EXPECT_EQ(std::vector<std::string>(q.begin(), q.begin() + 5), head);
    EXPECT_EQ(std::vector<std::string>(q.end() - static_cast<long>(c.asked.size()), q.end()), c.asked);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestProblemTypes[1], "26");
    EXPECT_EQ(gProblemSeed, -1);
  }
}

// The count choices after repeated ones are moved apart by one, with and without "E".
TEST_F(Vnk26, CountChoicesAreMovedApart) {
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
  for (const Row& row : rows)
    for (int r : {1, 0}) {
      SCOPED_TRACE("count " + std::to_string(row.count) + (r == 0 ? " under E" : ""));
      const auto seen = Answer(Script({r, row.kind, row.levels, row.threshold}));
      const auto& want = r == 0 ? row.raised : row.plain;
      for (size_t k = 0; k < 4; ++k) EXPECT_EQ(seen.boxes[k + 1], want[k]) << k;
      EXPECT_EQ(gTestCorrectAnswers[1], r == 0 ? "E" : "A");
    }
}

int Px(double v) { return static_cast<int>(std::lround(v)); }

// The graph's pixels: a black bar of width 2 at each year up to its profit, nothing above it,
// and the grid line of each ten.
TEST_F(Vnk26, TheBarsStandAsHighAsTheProfits) {
  const std::array<int, 6> levels = {4, 1, 7, 10, 3, 6};
  random.Push(Script({1, 1, levels, 5}));
  gTestResultCount = 0;
  QImage image;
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
                xs[i] = g.ToPxX(17.0 * static_cast<double>(i - 1) + 13);
                top[i] = g.ToPxY(10.0 * levels[i - 1] + 5 - 1.5);
                above[i] = g.ToPxY(10.0 * levels[i - 1] + 5 + 2.5);
              }
              bottom = g.ToPxY(2.5);
              for (int v = 0; v <= 10; ++v) gridY[v] = g.ToPxY(10.0 * v);
              gridX = g.ToPxX(8);
              kwtest::SaveScreenshot("vnk26-question.png");
            })
      .AnswerBox(1);
  problems::GenerateProblemType21();
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(image.isNull());
  const unsigned black = 0x000000, white = 0xFFFFFF;
  for (size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const int x = static_cast<int>(xs[i]);
    int blackAcross = 0;
    for (int dx = -2; dx <= 2; ++dx) blackAcross += kwtest::Rgb(image, x + dx, static_cast<int>(bottom)) == black;
    EXPECT_EQ(blackAcross, 2);
    EXPECT_EQ(kwtest::Rgb(image, x, static_cast<int>(top[i])), black);
    EXPECT_EQ(kwtest::Rgb(image, x, static_cast<int>(above[i])), white);
  }
  for (int v = 0; v <= 10; ++v) EXPECT_EQ(kwtest::Rgb(image, Px(gridX), Px(gridY[v])), black) << v;
}

// The levels of the six bars as the graph shows them: the highest level whose bar is still
// black just below its top.
std::array<int, 7> LevelsSeen() {
  const platform::Surface& g = *display::frmVNK().picGraph;
  const QImage& image = g.Image();
  std::array<int, 7> levels{};
  for (int i = 1; i <= 6; ++i) {
    const int x = static_cast<int>(g.ToPxX(17.0 * (i - 1) + 13));
    for (int l = 1; l <= 10; ++l)
      if (kwtest::Rgb(image, x, static_cast<int>(g.ToPxY(10.0 * l + 3.5))) == 0) levels[static_cast<size_t>(i)] = l;
  }
  return levels;
}

// The right answer worked out from the question and the bars; "" when no box shows it.
std::string RightLetterSeen(const std::string& lesson, const Boxes& boxes) {
  const std::array<int, 7> levels = LevelsSeen();
  const std::string text = kwtest::Joined(lesson);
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
    const double T = platform::Val(text.substr(text.rfind(' ', at - 1) + 1));
    const bool more = text.find("more than") != std::string::npos;
    answer = 0;
    for (size_t i = 1; i <= 6; ++i) answer += (more ? 10.0 * levels[i] + 5 > T : 10.0 * levels[i] + 5 < T) ? 1 : 0;
  } else if (text.find("ratio") != std::string::npos) {
    answer = display::RoundTo4(smallest / largest);
  } else {
    answer = display::RoundTo4(sum / 6);
  }
  std::string right;
  for (int k = 1; k <= 4; ++k)
    if (boxes[static_cast<size_t>(k)] == platform::Format(answer)) right += kwtest::BoxLetter(k);
  return right.empty() ? "E" : right;
}

TEST_F(Vnk26, EveryDrawnProblemHasOneRightBox) {
  platform::DefaultRandom rng(2626);
  platform::SetRandomSource(&rng);
  std::map<std::string, int> keys;
  for (int n = 0; n < 2000 && !HasFailure(); ++n) {
    gTestResultCount = 0;
    std::string right;
    kwtest::QuickAnswerer answerer([&] {
      const Boxes boxes = kwtest::AnswerBoxTexts();
      std::set<std::string> distinct(boxes.begin() + 1, boxes.begin() + 5);
      EXPECT_EQ(distinct.size(), 4u);
      right = RightLetterSeen(display::frmVNK().pnlLesson->TranscriptText(), boxes);
      return n % 5 + 1;
    });
    problems::GenerateProblemType21();
    ASSERT_EQ(right.size(), 1u) << "problem " << n << ": " << right;
    EXPECT_EQ(gTestCorrectAnswers[1], right) << "problem " << n;
    ++keys[right];
  }
  EXPECT_EQ(keys.size(), 5u);
  gTestLength = 0;
  kwtest::ExpectPracticeVerdictsAgree(
      200,
      [] {
        return RightLetterSeen(display::frmVNK().pnlLesson->TranscriptText(), kwtest::AnswerBoxTexts())[0] - 'A' + 1;
      },
      [] { problems::GenerateProblemType21(); });
}

// A practice run through the practice driver: a wrong answer, the same problem again answered
// right, the explanation (two stored pictures), a new problem, and back to the menu.
TEST_F(Vnk26, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  random.Push(Script({1, 1, {4, 1, 7, 10, 3, 6}, 5}, {2, 1, 3}));  // 3 in box B
  random.Push(Script({1, 4, {4, 1, 7, 10, 3, 6}, 5}));             // 56.6667 in box A
  kwtest::ScriptedStudent student;
  bool headingPicture = false, pagePicture = false;
  kwtest::ExplanationSeen seen;
  student.AnswerBox(1).Choose(1).AnswerBox(2).Choose(3)
      .When([] { return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden(); },
            [&] {
              display::FrmVNK& f = display::frmVNK();
              seen.heading = f.pnlLesson->TranscriptText();
              headingPicture = f.picExpWindowHeading->Picture() ==
                               display::HdgPicture(3).convertToFormat(QImage::Format_RGB32);
              pagePicture = f.picExpWindowScrolling->Picture() ==
                            display::ExpPicture(26).convertToFormat(QImage::Format_RGB32);
              kwtest::SaveScreenshot("vnk26-explanation.png");
            })
      .Proceed()
      .Choose(2)
      .AnswerBox(1)
      .Choose(4);
  RunPractice(26);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  const std::vector<std::string> verdicts = {"Incorrect", "Correct", "", "Correct"};
  ASSERT_EQ(student.dialogs.size(), verdicts.size());
  for (size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(student.dialogs[i].verdict, verdicts[i]) << i;
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.answers[2].boxes[1], "56.6667");
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 26"), std::string::npos);
  EXPECT_TRUE(headingPicture);
  EXPECT_TRUE(pagePicture);
  EXPECT_EQ(gProblemSeed, -3);
}

TEST_F(Vnk26, TestRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  LoadProblemCatalog();
  random.Push({DrawFor(25, 35)});  // the test's one type: 26
  random.Push(Script({0, 3, {4, 1, 7, 10, 3, 6}, 5}));
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(5);
  kwtest::LeaveTestResults(student, &rows);
  RunTest(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestAnswers[1], "E");
  EXPECT_EQ(gTestCorrectAnswers[1], "E");
  EXPECT_EQ(gTestProblemTypes[1], "26");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("26"), std::string::npos);
  EXPECT_NE(rows[0].find("yes"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -1);
}

}  // namespace
