// Type 13 (distance = rate x time), module VNK13: problems of each story with scripted draws, a
// sweep with the real generator checked against the story, and whole runs through the real
// windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vnk13_test {

using namespace shell;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::LetterOrderDraws;
using kwtest::ValueDraws;
using Lines = std::vector<std::string>;

namespace {

// The draws of one problem after the seeding step, by the values they give: the "None of the
// above" draw (6 makes the key "E"), plane A's rate, the five rate and time candidates, then
// for planes the direction (and the distance between the two points for direction 3), for the
// train the head start; the asked quantity and the box order.
struct Story {
  bool train;
  int none;
  int RPA;
  std::array<int, 5> rates, times;
  int kind;  // planes: direction 1..3; train: head start 1..2
  int asked;
  std::array<int, 3> order = {1, 2, 3};
  int OD = 0;
};
std::vector<float> StoryDraws(const Story& s) {
  std::vector<float> out = Join({ValueDraws({s.none}, 6), ValueDraws({s.train ? 4 : 1}, 5)});
  std::vector<int> rateDraws;
  if (s.train) {
    out = Join({out, ValueDraws({(s.RPA - 190) / 10}, 21)});
    for (int r : s.rates) rateDraws.push_back((r - 20) / 10);
    out = Join({out, ValueDraws(rateDraws, 7)});
  } else {
    rateDraws.push_back((s.RPA - 530) / 10);
    for (int r : s.rates) rateDraws.push_back((r - 280) / 10);
    out = Join({out, ValueDraws(rateDraws, 15)});
  }
  out = Join({out, ValueDraws({s.times.begin(), s.times.end()}, 9), ValueDraws({s.kind}, s.train ? 2 : 3)});
  if (!s.train && s.kind == 3) out = Join({out, ValueDraws({(s.OD - 11000) / 100}, 40)});
  return Join({out, ValueDraws({s.asked}, 3), LetterOrderDraws(s.order)});
}

using Vnk13 = kwtest::TypeTest<13>;

struct StoryCase {
  const char* name;
  Story draws;
  Lines question;
  std::array<std::string, 4> boxes;  // A..D
  int keyBox;
};

TEST_F(Vnk13, ProblemsOfEachStory) {
  const StoryCase cases[] = {
      {"planes in opposite directions, rate asked",
       {false, 2, 560, {300, 350, 410, 290, 330}, {3, 7, 1, 5, 9}, 1, 1, {3, 1, 4}},
       {"Plane A travels from point A due east", "at 560 mph.", "Plane B leaves from point A due west.",
        "After 3 hours the planes will be", "2580 miles apart.", "How fast is plane B travelling? (in", "mph)"},
       {"410", "300", "290", "350"},
       2},
      // Key "E": the candidates 2..5 are shown, none of them the true rate.
      {"the same problem, none of the above",
       {false, 6, 560, {300, 350, 410, 290, 330}, {3, 7, 1, 5, 9}, 1, 1, {1, 2, 3}},
       {"Plane A travels from point A due east", "at 560 mph.", "Plane B leaves from point A due west.",
        "After 3 hours the planes will be", "2580 miles apart.", "How fast is plane B travelling? (in", "mph)"},
       {"350", "410", "290", "330"},
       5},
      {"planes in the same direction for 1 hour, the slower rate asked",
       {false, 1, 600, {290, 430, 300, 310, 320}, {1, 2, 3, 4, 5}, 2, 1, {4, 3, 2}},
       {"Plane A travels from point A due east", "at 600 mph.", "Plane B leaves from point A due east.",
        "After 1 hour the planes will be", "310 miles apart.", "How fast is plane B, which is slower,",
        "travelling? (in mph)"},
       {"310", "300", "430", "290"},
       4},
      // The note is printed without an empty row of its own.
      {"planes towards each other, time asked",
       {false, 3, 560, {300, 350, 410, 290, 330}, {1, 7, 3, 5, 9}, 3, 2, {3, 1, 4}, 12300},
       {"Plane A travels from point A due east", "at 560 mph.", "Plane B leaves from point B, which is",
        "east of A, due west.", "Plane B travels at 300 mph.", "How soon will the planes be 11440",
        "miles apart (in hours) ?", "Note:  The planes are 12300 miles", "apart at the start."},
       {"3", "1", "5", "7"},
       2},
      {"planes in opposite directions, distance asked",
       {false, 5, 580, {400, 290, 350, 310, 300}, {2, 4, 6, 8, 9}, 1, 3, {2, 1, 3}},
       {"Plane A travels from point A due east", "at 580 mph.", "Plane B leaves from point A due west.",
        "Plane B travels at 400 mph.", "After 2 hours the planes will be how", "many miles apart?"},
       {"1740", "1960", "1860", "1780"},
       2},
      {"train ahead in distance, its lead asked",
       {true, 4, 250, {40, 30, 50, 60, 70}, {3, 1, 2, 4, 5}, 1, 1, {1, 2, 3}},
       {"Plane A leaves from point A due east", "at 250 mph.", "A train leaves from point B, which is",
        "east of A, due east.", "After 3 hours the plane and the train", "arrive at point C simultaneously.",
        "If the train travelled at 40 mph,", "how many more miles did the plane have", "to travel?"},
       {"630", "660", "600", "570"},
       1},
      {"train ahead in distance, its rate asked",
       {true, 4, 250, {40, 30, 50, 60, 70}, {3, 1, 2, 4, 5}, 1, 2, {1, 2, 3}},
       {"Plane A leaves from point A due east", "at 250 mph.", "A train leaves from point B, which is",
        "east of A, due east.", "After 3 hours the plane and the train", "arrive at point C simultaneously.",
        "If the plane travelled 630 more miles", "than the train, what was the train's", "rate? (in mph)"},
       {"40", "30", "50", "60"},
       1},
      {"train ahead in distance, time asked",
       {true, 4, 250, {40, 30, 50, 60, 70}, {3, 1, 2, 4, 5}, 1, 3, {2, 3, 4}},
       {"Plane A leaves from point A due east", "at 250 mph.", "A train leaves from point B, which is",
        "east of A, due east.", "The train travels at 40 mph and is", "630 miles ahead of the plane at the", "start.",
        "How much time does the plane have to", "travel before it catches the train (in", "hours) ?"},
       {"1", "2", "4", "3"},
       4},
      // 2430 / 90 reduces to a whole 27.
      {"train ahead in time, the plane's distance asked",
       {true, 2, 360, {90, 30, 40, 50, 60}, {9, 1, 2, 3, 4}, 2, 1, {1, 2, 3}},
       {"Plane A leaves from point A due east", "at 360 mph.", "A train leaves from point A due east",
        "27 hours earlier than the plane.", "If the train travelled at 90 mph,", "how many miles would the plane go",
        "before catching the train?"},
       {"3240", "360", "720", "1080"},
       1},
      {"train ahead in time, its rate asked",
       {true, 2, 250, {40, 30, 50, 60, 70}, {3, 1, 2, 4, 5}, 2, 2, {2, 1, 3}},
       {"Plane A leaves from point A due east", "at 250 mph.", "A train leaves from point A due east",
        "(63/4) hours earlier than the plane.", "If the plane, after 3 hours of travel,",
        "caught the train, what was the rate of", "the train?(in mph)"},
       {"30", "40", "50", "60"},
       2},
      {"train ahead in time, time asked",
       {true, 2, 250, {40, 30, 50, 60, 70}, {3, 1, 2, 4, 5}, 2, 3, {1, 2, 3}},
       {"Plane A leaves from point A due east", "at 250 mph.", "A train leaves from point A due east",
        "(63/4) hours earlier than the plane.", "If the train travelled at 40 mph,",
        "how long did the plane take to catch", "the train (in hours) ?"},
       {"3", "1", "2", "4"},
       1},
  };
  for (const StoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random,
        {.entry = kwtest::ModuleOfType(13), .draws = StoryDraws(c.draws), .box = c.keyBox, .proceeds = 0});
    ASSERT_TRUE(run.finished);
    kwtest::ExpectRightOfFour(run, c.question, c.boxes);
  }
}

// The note stands half a row above the row the empty line before it left, in yellow.
TEST_F(Vnk13, NoteIsYellowAndRaisedHalfARow) {
  random.Push(StoryDraws({false, 3, 560, {300, 350, 410, 290, 330}, {1, 7, 3, 5, 9}, 3, 2, {3, 1, 4}, 12300}));
  kwtest::ScriptedStudent student;
  QImage lesson;
  student
      .When([] { return kwtest::AnswerAwaited(); },
            [&] {
              lesson = display::frmVNK().pnlLesson->Image();
              kwtest::SaveScreenshot("vnk13-question.png");
            })
      .AnswerBox(1)
      .Choose(4);
  kwtest::RunModuleOfType(13);
  ASSERT_TRUE(student.Finished());
  ASSERT_FALSE(lesson.isNull());
  // Rows 4..13 hold the four lines before it (two of them wrapped, one going on over two rows)
  // and the empty rows after those ending in "." or "?"; the empty line after row 13 leaves the
  // cursor on row 15, so the note begins on row 14.5, pixel y 5 + 25 (14.5 - 2) = 317.5, and its
  // second line a row lower.
  const auto yellowIn = [&](int y1, int y2) { return kwtest::CountPixels(lesson, 16, y1, 640, y2, platform::kYellow); };
  EXPECT_EQ(yellowIn(5, 317), 0);
  EXPECT_GT(yellowIn(318, 342), 0);
  EXPECT_GT(yellowIn(343, 367), 0);
  EXPECT_EQ(yellowIn(380, lesson.height() - 1), 0);  // below its descenders
}

// ---- Sweep with the real generator ---------------------------------------------------------

// The asked quantity worked out from the story alone.
double StoryAnswer(const std::string& lesson) {
  const std::string text = kwtest::Joined(lesson);
  std::smatch m;
  auto number = [&](const char* pattern) {
    EXPECT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern;
    return m.empty() ? 0.0 : std::stod(m[1]);
  };
  auto has = [&](const char* phrase) { return text.find(phrase) != std::string::npos; };
  const double A = number(R"(Plane A (?:travels|leaves) from point A due east at (\d+) mph\.)");
  if (has("Plane B")) {
    const double sign = has("leaves from point A due east.") ? -1 : 1;
    const bool towards = has("which is east of A, due west.");
    const double gap = towards ? number(R"(The planes are (\d+) miles apart at the start\.)") : 0;
    auto apart = [&](double t, double b) { return towards ? gap - t * (A + b) : t * (A + sign * b); };
    if (has("How fast is plane B")) {
      const double t = number(R"(After (\d+) hours? the planes)"), d = number(R"((\d+) miles apart\.)");
      return towards ? (gap - d) / t - A : sign * (d / t - A);
    }
    const double b = number(R"(Plane B travels at (\d+) mph\.)");
    if (has("How soon"))
      return towards ? (gap - number(R"(planes be (\d+) miles)")) / (A + b)
                     : number(R"(planes be (\d+) miles)") / (A + sign * b);
    return apart(number(R"(After (\d+) hours? the planes)"), b);
  }
  if (has("point B, which is east of A, due east.")) {
    if (has("how many more miles"))
      return (A - number(R"(train travelled at (\d+) mph)")) * number(R"(After (\d+) hours?)");
    if (has("train's rate")) return A - number(R"(travelled (\d+) more miles)") / number(R"(After (\d+) hours?)");
    return number(R"((\d+) miles ahead)") / (A - number(R"(train travels at (\d+) mph)"));
  }
  // The train left earlier by the lead, in hours.
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(due east \(?(\d+)(?:/(\d+))?\)? hours earlier)")));
  const double lead = std::stod(m[1]) / (m[2].matched ? std::stod(m[2]) : 1);
  if (has("what was the rate of the train")) {
    const double t = number(R"(after (\d+) hours? of travel)");
    return A * t / (t + lead);
  }
  const double r = number(R"(train travelled at (\d+) mph)");
  const double t = r * lead / (A - r);
  return has("how many miles would the plane go") ? A * t : t;
}

TEST_F(Vnk13, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    const double v = StoryAnswer(shown.lesson);
    EXPECT_GT(v, 0);
    return kwtest::BoxShowingNumber(shown, v, 1e-6, R"(\d+)");
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(13), .seed = 13130513, .right = right, .typeText = "13"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk13Runs = kwtest::WithRealDrivers<Vnk13>;

// A wrong answer, the right one on the retry, the explanation (two stored pictures, no text), a
// new problem answered wrong, and back to the practice menu.
TEST_F(Vnk13Runs, Practice) {
  random.Push(StoryDraws({false, 2, 560, {300, 350, 410, 290, 330}, {3, 7, 1, 5, 9}, 1, 1, {3, 1, 4}}));
  random.Push(StoryDraws({true, 2, 360, {90, 30, 40, 50, 60}, {9, 1, 2, 3, 4}, 2, 1, {1, 2, 3}}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  bool pictures = false;
  kwtest::QueueExplainedTour(student, 1, 2, 5, seen, [&] {
    pictures = kwtest::ExplanationShowsPictures(3, 16);
    kwtest::SaveScreenshot("vnk13-explanation.png");
  });
  RunPractice(13);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.dialogs.size(), 4u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_FALSE(student.dialogs[2].verdictShown);
  EXPECT_EQ(student.dialogs[3].verdict, "Incorrect");
  kwtest::ExpectRetriedThenNewAnswers(student, {"", "410", "300", "290", "350", "None of the above"},
                                      {"", "3240", "360", "720", "1080", "None of the above"});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 13"), std::string::npos);
  EXPECT_EQ(seen.page, "");
  EXPECT_TRUE(pictures);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9913002000");
}

// A one-problem test: the answer and the key are recorded, no verdict is shown.
TEST_F(Vnk13Runs, Test) {
  kwtest::ExpectOneProblemTest(
      random, 13, StoryDraws({false, 6, 560, {300, 350, 410, 290, 330}, {3, 7, 1, 5, 9}, 1, 1, {1, 2, 3}}), 5, "E");
}

}  // namespace

}  // namespace vnk13_test
