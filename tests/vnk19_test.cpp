// Problem type 19, lines in the plane: the two line forms, worked problems with scripted draws,
// the redraws, an invariant sweep that checks every box against L with its own arithmetic, and
// whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/geometry/VNK19.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <cmath>

namespace vnk19_test {

using kwtest::DrawFor;
using namespace shell;

namespace {

using Boxes = std::array<std::string, 6>;

TEST(Vnk19Lines, StandardAndSlopeInterceptForms) {
  struct Case {
    double A, B, C;
    const char* standard;
    const char* slope;
  };
  const Case cases[] = {
      {1, 2, 5, "X+2Y =5", "Y = -.5X+2.5"},
      {-1, 2, 5, "-X+2Y =5", "Y = .5X+2.5"},
      {-2, 4, 0, "-2X+4Y =0", "Y = .5X+0"},
      {-0.25, 0.5, 10, "-.25X+.5Y =10", "Y = .5X+20"},
      {2, -6, 11.0 / 3, "2X-6Y =3.667", "Y = .333X-.611"},
      {-0.25, 4, 33.0 / 4, "-.25X+4Y =8.25", "Y = .063X+2.063"},
      {2, -1, 4, "2X-Y =4", "Y = 2X-4"},
      {1, 1, 6, "X+Y =6", "Y = -X+6"},
      {-1, 1, 6, "-X+Y =6", "Y = X+6"},
      {4, -0.25, 12.5, "4X-.25Y =12.5", "Y = 16X-50"},
  };
  for (const Case& c : cases) {
    const problems::LineTexts t = problems::FormatLineEquation(c.A, c.B, c.C);
    EXPECT_EQ(t.standard, c.standard);
    EXPECT_EQ(t.slopeIntercept, c.slope);
  }
}

// The draws of one problem after its seeding step.
struct Draws {
  int n;       // 0 makes the key "E"
  int k;       // the question variant
  int p, q;    // 2..4, before any inversion
  int s1, s2;  // sign flags
  int u, v;    // magnitudes 1..5
  int d1, d2;  // 1..3
};

std::vector<float> WithoutOrder(const Draws& d) {
  return {DrawFor(d.n, 9),  DrawFor(d.k - 1, 5), DrawFor(d.p - 2, 3), DrawFor(d.q - 2, 3),  DrawFor(d.s1, 2),
          DrawFor(d.s2, 2), DrawFor(d.u - 1, 5), DrawFor(d.v - 1, 5), DrawFor(d.d1 - 1, 3), DrawFor(d.d2 - 1, 3)};
}

std::vector<float> Script(const Draws& d, const std::array<int, 3>& order = {1, 2, 3}) {
  return kwtest::Join({WithoutOrder(d), kwtest::LetterOrderDraws(order)});
}

class Vnk19 : public kwtest::TypeTest<19> {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    gTestLength = 1;
    gTestProblemNumber = 1;
  }
  kwtest::ScriptedStudent::AnswerSeen Answer(const std::vector<float>& draws, int box = 1) {
    return kwtest::AnswerTestProblem(random, draws, box, kwtest::ModuleOfType(19));
  }
};

// L = 2X-Y =8 through (3,-2): p 2, q 1/4, u 2, v -1.
const Draws kBase = {1, 1, 2, 4, 0, 1, 2, 1, 3, 2};

struct WorkedCase {
  const char* name;
  Draws draws;
  std::vector<std::string> question;  // rows 7 on
  Boxes boxes;
  std::string key;
};

TEST_F(Vnk19, WorkedProblemsShowTheirLinesAndKey) {
  auto with = [](int n, int k) {
    Draws d = kBase;
    d.n = n;
    d.k = k;
    return d;
  };
  // clang-format off
  const WorkedCase cases[] = {
      {"parallel", with(1, 1), {"is parallel to L?"},
       {"", "4X-2Y =2", "-4X-2Y =-12", "-2X-4Y =2", "2X-4Y =18", "None of the above"}, "A"},
      {"parallel through a point: the question breaks after passes", with(1, 2),
       {"is parallel to L and passes", "through the point (4,-2)?"},
       {"", "4X-2Y =2", "4X-2Y =20", "-2X-4Y =2", "2X-4Y =16", "None of the above"}, "B"},
      {"perpendicular", with(1, 3), {"is perpendicular to L?"},
       {"", "4X-2Y =2", "-4X-2Y =-12", "-2X-4Y =2", "2X-4Y =18", "None of the above"}, "C"},
      {"perpendicular through a point", with(1, 4),
       {"is perpendicular to L and passes", "through the point (4,-2)?"},
       {"", "4X-2Y =2", "-4X-2Y =-12", "-2X-4Y =2", "-2X-4Y =0", "None of the above"}, "D"},
      {"meets L at a point, under E: a point off L and slot 1 as first built", with(0, 5),
       {"intersects L at the point (6,-2)?"},
       {"", "8X-2Y =2", "-8X-2Y =-28", "-2X-8Y =2", "2X-8Y =26", "None of the above"}, "E"},
  };
  // clang-format on
  for (const WorkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Answer(Script(c.draws), 2);
    const std::vector<std::string> q = kwtest::QuestionLines(seen.lesson);
    ASSERT_EQ(q.size(), 2 + c.question.size());
    EXPECT_EQ(q[0], "You are given the line L:  2X-Y =8");
    EXPECT_EQ(q[1], "Which of the following lines");
    EXPECT_EQ(std::vector<std::string>(q.begin() + 2, q.end()), c.question);
    EXPECT_EQ(seen.boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestProblemTypes[1], 19);
  }
}

// A draw that cannot be shown starts the problem over from its seeding step; nothing of it is
// shown. Two equal choices (k = 2 with slot 1 through the point), and the variant "meets L at
// the point" when the perpendicular slot passes through that point as well.
TEST_F(Vnk19, DrawsThatCannotBeShownAreDrawnAgain) {
  Draws meets = kBase;
  meets.k = 5;
  // p 3, q 2, u -3, v 1, x0 -2, y0 3 under E: 3X+3Y =18 in slots 2 and 3.
  const Draws twice = {0, 1, 3, 2, 1, 0, 3, 1, 2, 3};
  struct Case {
    const char* name;
    Draws setAside;
  };
  for (const Case& c : {Case{"a second line through the named point", meets}, Case{"two equal choices", twice}}) {
    SCOPED_TRACE(c.name);
    random.restarts.clear();
    // A stored seed: the entry's seeding step restarts the sequence, the redraw's only draws.
    random.Push(0.25f);
    random.Push(WithoutOrder(c.setAside));
    random.Push(0.5f);
    random.Push(Script(kBase));
    gTestResultCount = 0;
    gProblemSeed = 4;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    kwtest::RunModuleOfType(19);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(random.restarts, std::vector<double>({-4}));
    const std::vector<std::string> q = kwtest::QuestionLines(student.answers.at(0).lesson);
    EXPECT_EQ(q.at(2), "is parallel to L?");
    EXPECT_EQ(student.answers.at(0).boxes[1], "4X-2Y =2");
    EXPECT_EQ(gTestCorrectAnswers[1], "A");
  }
}

TEST_F(Vnk19, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(19)(18), platform::ProgramEnded);
}

// ---- The sweep: every box checked against L with the sweep's own arithmetic ---------------

struct ParsedLine {
  double A = 0, B = 0, C = 0;
};

// "aX+bY =c" with a and b left out when 1, signs before them.
ParsedLine Parse(const std::string& s) {
  ParsedLine l;
  size_t i = 0;
  auto coefficient = [&](char letter) {
    double sign = 1;
    if (s[i] == '-' || s[i] == '+') sign = s[i++] == '-' ? -1 : 1;
    const size_t end = s.find(letter, i);
    const std::string digits = s.substr(i, end - i);
    i = end + 1;
    return sign * (digits.empty() ? 1 : platform::Val(digits));
  };
  l.A = coefficient('X');
  l.B = coefficient('Y');
  l.C = platform::Val(s.substr(s.find('=') + 1));
  return l;
}

// The letters of the boxes whose line has the asked property, worked out from what is shown.
std::string RightLettersSeen(const std::string& lesson, const Boxes& boxes) {
  const std::string text = kwtest::Joined(lesson);
  const size_t at = text.find("line L:  ");
  const ParsedLine L = Parse(text.substr(at + 9, text.find(' ', text.find('=', at)) - at - 9));
  double Px = 0, Py = 0;
  const size_t open = text.find("point (");
  if (open != std::string::npos) {
    Px = platform::Val(text.substr(open + 7));
    Py = platform::Val(text.substr(text.find(',', open) + 1));
  }
  const bool parallel = text.find("parallel") != std::string::npos;
  const bool perpendicular = text.find("perpendicular") != std::string::npos;
  const bool through = text.find("passes") != std::string::npos;
  std::string right;
  for (int k = 1; k <= 4; ++k) {
    const ParsedLine m = Parse(boxes[static_cast<size_t>(k)]);
    const double scale = std::fabs(m.A) + std::fabs(m.B) + std::fabs(m.C) + 1;
    const bool passes = std::fabs(m.A * Px + m.B * Py - m.C) < 0.01 * scale;
    const bool isParallel = std::fabs(m.A * L.B - L.A * m.B) < 1e-6;
    const bool isPerpendicular = std::fabs(m.A * L.A + m.B * L.B) < 1e-6;
    bool ok;
    if (parallel)
      ok = isParallel && (!through || passes);
    else if (perpendicular)
      ok = isPerpendicular && (!through || passes);
    else
      ok = !isParallel && passes && std::fabs(L.A * Px + L.B * Py - L.C) < 0.01;
    if (ok) right += kwtest::BoxLetter(k);
  }
  return right.empty() ? "E" : right;
}

// The box that shows the right answer, from letters worked out: 5 for none, 0 for several.
int BoxOf(const std::string& letters) {
  if (letters == "E") return 5;
  return letters.size() == 1 ? letters[0] - 'A' + 1 : 0;
}

TEST_F(Vnk19, EveryDrawnProblemHasExactlyOneRightAnswer) {
  auto right = [](const kwtest::Shown& shown) {
    EXPECT_EQ(shown.boxes[5], "None of the above");
    return BoxOf(RightLettersSeen(shown.lesson, shown.boxes));
  };
  const kwtest::SweepCounts keys = kwtest::Sweep(
      {.entry = kwtest::ModuleOfType(19), .seed = 1919, .right = right, .problems = 3000, .typeText = "19"});
  kwtest::ExpectEveryBoxRight(keys);
}

// ---- Runs through the real windows ----------------------------------------------------------

TEST_F(Vnk19, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  gTestLength = 0;
  gTestProblemNumber = 0;
  Draws second = kBase;
  second.k = 3;
  random.Push(Script(kBase));
  random.Push(Script(second, {4, 3, 2}));  // order 4, 3, 2, 1: slot 3 in box B
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When([] { return gAnswerClickMode != 0; }, [] { kwtest::SaveScreenshot("vnk19-question.png"); });
  kwtest::QueueExplainedTour(student, 1, 2, 3, seen);
  RunPractice(19);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectRightWrongTourDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[2].boxes[2], "-2X-4Y =2");
  const std::vector<std::string> want = {"Rewrite the problem and the answers in",
                                         "standard form: Y = MX+B",
                                         "Line L becomes: Y = 2X-8",
                                         "Answer (A) becomes: Y = 2X-1",
                                         "Answer (B) becomes: Y = -2X+6",
                                         "Answer (C) becomes: Y = -.5X-.5",
                                         "Answer (D) becomes: Y = .5X-4.5",
                                         "Now, a line that is parallel to L must",
                                         "have a slope of:",
                                         "slope = M = 2",
                                         "so the answer is (A)."};
  EXPECT_EQ(kwtest::NonBlankLines(seen.page), want);
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 19"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -3);
}

class Vnk19Runs : public kwtest::WithRealDrivers<Vnk19> {};

TEST_F(Vnk19Runs, TestRunThroughTheRealWindows) {
  Draws d = kBase;
  d.k = 4;
  kwtest::ExpectOneProblemTest(random, 19, Script(d), 4, "D", -1);
}

}  // namespace

}  // namespace vnk19_test
