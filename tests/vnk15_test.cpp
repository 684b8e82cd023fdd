// Type 15 (function comparisons), module VNK15: problems with scripted draws, the key table
// checked against the functions themselves, a sweep with the real generator, the seed a test
// problem carries to the next one, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "problems/algebra/VNK15.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"

#include <QPushButton>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vnk15_test {

using namespace shell;
using kwtest::Join;
using kwtest::QuestionLines;
using kwtest::ValueDraws;
using Lines = std::vector<std::string>;

namespace {

const std::string kBar = "\xDB";

// The draws of one problem: the two functions, then the domain (a second, unused value of the
// same draw follows it).
std::vector<float> ComparisonDraws(int q1, int q2, int domain) {
  return Join({ValueDraws({q1, q2}, 8), ValueDraws({domain, domain == 1 ? 2 : 1}, 4)});
}

// The eight functions by number, and what the question calls them.
double Evaluate(int f, double x) {
  const double q = x * x - x;
  switch (f) {
    case 1: return std::fabs(q);
    case 2: return q;
    case 3: return 1 / std::fabs(q);
    case 4: return 1 / q;
    case 5: return std::fabs(x);
    case 6: return x;
    case 7: return 1 / std::fabs(x);
    default: return 1 / x;
  }
}

// 1 Q1 > Q2 all over the domain, 2 Q1 < Q2, 3 equal, 4 none of these: judged on a fine grid of
// each open interval, or at the point.
int Relation(int q1, int q2, int domain) {
  std::vector<double> xs;
  if (domain == 3) xs = {-0.5};
  if (domain == 4) xs = {-1.5};
  const double from = domain == 1 ? 0 : 1;
  if (domain <= 2)
    for (int i = 1; i < 1000; ++i) xs.push_back(from + i / 1000.0);
  bool greater = true, less = true, equal = true;
  for (double x : xs) {
    const double d = Evaluate(q1, x) - Evaluate(q2, x);
    greater = greater && d > 1e-12;
    less = less && d < -1e-12;
    equal = equal && std::fabs(d) <= 1e-12;
  }
  return greater ? 1 : less ? 2 : equal ? 3 : 4;
}

class Vnk15 : public kwtest::TypeTest<15> {
 protected:
  void SetUp() override { TypeTest::SetUp(); }
  void AsTestProblem(int number, int length, double seed) {
    gTestLength = length;
    gTestProblemNumber = number;
    gTestResultCount = 0;
    gProblemSeed = seed;
  }
};

struct ComparisonCase {
  int q1, q2, domain;
  std::string q1Text, q2Text;
  std::string key;
};

// The question, the four boxes in their fixed order and the key, over the pairs whose relation
// is easy to see.
TEST_F(Vnk15, ComparisonsOnEachDomain) {
  const std::string sq = "x2-x";  // the raised 2 reads as a 2
  const ComparisonCase cases[] = {
      {6, 5, 1, "x", kBar + "x" + kBar, "C"},
      {6, 5, 2, "x", kBar + "x" + kBar, "C"},
      {6, 5, 3, "x", kBar + "x" + kBar, "B"},
      {5, 6, 3, kBar + "x" + kBar, "x", "A"},
      {2, 6, 1, "(" + sq + ")", "x", "B"},
      {2, 6, 2, "(" + sq + ")", "x", "B"},
      {6, 2, 1, "x", "(" + sq + ")", "A"},
      {6, 2, 2, "x", "(" + sq + ")", "A"},
      {1, 2, 1, kBar + sq + kBar, "(" + sq + ")", "A"},
      {1, 2, 2, kBar + sq + kBar, "(" + sq + ")", "C"},
      {3, 7, 3, "1/" + kBar + sq + kBar, "1/" + kBar + "x" + kBar, "B"},
      {6, 8, 1, "x", "1/x", "B"},
      {6, 8, 2, "x", "1/x", "A"},
      {1, 3, 2, kBar + sq + kBar, "1/" + kBar + sq + kBar, "D"},
      {4, 8, 4, "1/(" + sq + ")", "1/x", "A"},  // 4/15 against -2/3
  };
  const std::array<std::string, 5> where = {"", "For all x in (0,1)", "For all x in (1,2)", "For x=-1/2", "For x=-3/2"};
  for (const ComparisonCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.q1) + " " + std::to_string(c.q2) + " on " + std::to_string(c.domain));
    random.Push(ComparisonDraws(c.q1, c.q2, c.domain));
    kwtest::ScriptedStudent student;
    bool fifthShown = true;
    student.When(kwtest::AnswerAwaited, [&] { fifthShown = display::frmVNK().picAnswer[5]->isVisible(); });
    student.AnswerBox(c.key[0] - 'A' + 1).Choose(4);
    kwtest::RunModuleOfType(15);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    const std::string w = where[static_cast<size_t>(c.domain)];
    EXPECT_EQ(QuestionLines(student.answers.at(0).lesson),
              (Lines{"Let Q1 be the function " + c.q1Text + ".", "Let Q2 be the function " + c.q2Text + ".",
                     "Which of the following statements is", "correct?"}));
    EXPECT_EQ(student.answers[0].boxes,
              (std::array<std::string, 6>{"", w + ", Q1>Q2", w + ", Q1<Q2", w + ", Q1=Q2", "None of the above.", ""}));
    EXPECT_FALSE(fifthShown);
    EXPECT_EQ(student.dialogs.at(0).verdict, "Correct");
  }
}

// Every ordered pair of functions on every domain: the key is what the functions do there.
TEST(Vnk15Keys, EveryPairOnEveryDomainHasTheTrueRelation) {
  std::map<int, int> codes;
  for (int domain = 1; domain <= 4; ++domain)
    for (int q1 = 1; q1 <= 8; ++q1)
      for (int q2 = 1; q2 <= 8; ++q2) {
        if (q1 == q2) continue;
        const int key = problems::ComparisonKey(q1, q2, domain);
        EXPECT_EQ(key, Relation(q1, q2, domain)) << q1 << " " << q2 << " on " << domain;
        ++codes[key * 10 + domain];
      }
  // "None of these" only on (1,2), for twelve pairs in either order.
  EXPECT_EQ(codes[42], 24);
  EXPECT_EQ(codes[41] + codes[43] + codes[44], 0);
}

// The explanation: the stored heading and four fixed paragraphs; after it the lesson panel keeps
// the explanation heading.
TEST_F(Vnk15, Explanation) {
  random.Push(ComparisonDraws(2, 6, 1));
  kwtest::ScriptedStudent student;
  std::string page, lessonAfter;
  bool heading = false;
  student.When(kwtest::AnswerAwaited, [] { kwtest::SaveScreenshot("vnk15-question.png"); })
      .AnswerBox(2)
      .Choose(3)
      .AtExplanation([&] {
        display::FrmVNK& f = display::frmVNK();
        page = f.picExpWindowScrolling->Transcript().Text();
        heading = f.picExpWindowHeading->Picture() ==
                  display::StoredPicture(display::PictureStoreId::Hdg, 2).convertToFormat(QImage::Format_RGB32);
        kwtest::SaveScreenshot("vnk15-explanation.png");
      })
      .Proceed()
      .When([] { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); },
            [&] { lessonAfter = display::frmVNK().pnlLesson->Transcript().Text(); })
      .Choose(4);
  kwtest::RunModuleOfType(15);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(student.dialogs.at(0).verdict, "Correct");
  EXPECT_TRUE(heading);
  const std::string joined = kwtest::Joined(page);
  for (const std::string& sentence :
       {std::string("You may need to graph the functions to see the exact situation."),
        std::string("Q1<0 in (0,1) and Q1>=0 elsewhere.  Q2>0 for x>0 and Q2<0 for x<0.  Q1<Q2 in (0,2) and Q1>Q2 "
                    "elsewhere."),
        "Let Q1=" + kBar + "x", std::string("Q1<Q2 in (0,1.466) and Q1>=Q2 elsewhere (other than x=0)."),
        std::string("Q1>Q2 in (0,2) and Q1<=Q2 elsewhere (where both are defined).")})
    EXPECT_NE(joined.find(sentence), std::string::npos) << sentence << "\n" << page;
  EXPECT_EQ(lessonAfter.rfind("EXPLANATION: PROBLEM TYPE 15", 0), 0u) << lessonAfter;
}

// ---- Sweep with the real generator ---------------------------------------------------------

TEST_F(Vnk15, EveryProblemShowsTheFourStatementsAndRecordsTheTrueOne) {
  std::map<std::string, int> functions;
  functions[kBar + "x2-x" + kBar] = 1;
  functions["(x2-x)"] = 2;
  functions["1/" + kBar + "x2-x" + kBar] = 3;
  functions["1/(x2-x)"] = 4;
  functions[kBar + "x" + kBar] = 5;
  functions["x"] = 6;
  functions["1/" + kBar + "x" + kBar] = 7;
  functions["1/x"] = 8;
  const std::map<std::string, int> domains = {
      {"For all x in (0,1)", 1}, {"For all x in (1,2)", 2}, {"For x=-1/2", 3}, {"For x=-3/2", 4}};
  auto right = [&](const kwtest::Shown& shown) {
    const Lines q = QuestionLines(shown.lesson);
    std::smatch m;
    if (q.size() < 2 || !std::regex_match(q[0], m, std::regex("Let Q1 be the function (.+)\\."))) {
      ADD_FAILURE() << "no Q1";
      return 0;
    }
    const int q1 = functions.at(m[1]);
    if (!std::regex_match(q[1], m, std::regex("Let Q2 be the function (.+)\\."))) {
      ADD_FAILURE() << q[1];
      return 0;
    }
    const int q2 = functions.at(m[1]);
    EXPECT_NE(q1, q2);
    if (!std::regex_match(shown.boxes[1], m, std::regex("(.+), Q1>Q2"))) {
      ADD_FAILURE() << shown.boxes[1];
      return 0;
    }
    const std::string w = m[1];
    EXPECT_EQ(shown.boxes[2], w + ", Q1<Q2");
    EXPECT_EQ(shown.boxes[3], w + ", Q1=Q2");
    EXPECT_EQ(shown.boxes[4], "None of the above.");
    return Relation(q1, q2, domains.at(w));
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(15),
                                                  .seed = 15151015,
                                                  .right = right,
                                                  .problems = 1000,
                                                  .practice = 0,
                                                  .typeText = "15",
                                                  .boxes = 4});
  kwtest::ExpectEveryBoxRight(keys, 4);
}

// ---- The seed --------------------------------------------------------------------------------

// The codes left on leaving: the practice menu -1, the main menu -3 (which is also asked for),
// after the explanation the same; the last test answer -2.
TEST_F(Vnk15, ExitCodes) {
  struct Case {
    bool explain;
    int option;
    double seedAfter;
    int toMainMenu;
  };
  for (const Case& c : {Case{false, 4, -1, 0}, Case{false, 5, -3, 1}, Case{true, 4, -1, 0}, Case{true, 5, -3, 1}}) {
    SCOPED_TRACE(std::to_string(c.explain) + " " + std::to_string(c.option));
    gProblemSeed = 1234;
    gReturnToMainMenu = 0;
    random.Push(ComparisonDraws(6, 8, 2));
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    if (c.explain) student.Choose(3).Proceed();
    student.Choose(c.option);
    kwtest::RunModuleOfType(15);
    ASSERT_TRUE(student.Finished());
    EXPECT_TRUE(random.restarts.empty());
    EXPECT_EQ(gProblemSeed, c.seedAfter);
    EXPECT_EQ(gReturnToMainMenu, c.toMainMenu);
  }
  for (int length : {1, 3}) {
    AsTestProblem(length, length, 77);
    random.Push(ComparisonDraws(6, 8, 2));
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    kwtest::RunModuleOfType(15);
    ASSERT_TRUE(student.Finished());
    EXPECT_TRUE(student.dialogs.empty());
    EXPECT_EQ(gProblemSeed, -2);
    EXPECT_EQ(gTestCorrectAnswers[1], "A");
  }
}

// A test problem that is not the last leaves Int(Rnd(-S) 29000 + 1000) for the next one, S the
// seed it found (made positive): a whole number 1000..29999, the same for the same S however
// far the generator had gone, and the generator restarted from -S.
TEST_F(Vnk15, TheSeedLeftForTheNextTestProblem) {
  platform::DefaultRandom real(42);
  platform::SetRandomSource(&real);
  // Rnd(-S) taken on a generator of its own.
  auto carried = [](double s) {
    platform::DefaultRandom reference(7);
    platform::SetRandomSource(&reference);
    const double r = platform::Rnd(-s);
    platform::SetRandomSource(nullptr);
    return std::floor(r * 29000 + 1000);
  };
  int next = 0;
  kwtest::QuickStudent student([&] { return next++ % 4 + 1; });
  for (double seed : {1.0, -2.0, 7.0, 500.0, 1000.0, 29999.0, 123456.0}) {
    std::vector<double> left;
    const double want = carried(std::fabs(seed));
    platform::SetRandomSource(&real);
    for (int burn : {0, 5, 17}) {
      for (int i = 0; i < burn; ++i) platform::Rnd();
      AsTestProblem(1, 3, seed);
      kwtest::RunModuleOfType(15);
      left.push_back(gProblemSeed);
    }
    SCOPED_TRACE(seed);
    EXPECT_EQ(left[1], left[0]);
    EXPECT_EQ(left[2], left[0]);
    EXPECT_GE(left[0], 1000);
    EXPECT_LE(left[0], 29999);
    EXPECT_EQ(left[0], std::floor(left[0]));
    EXPECT_EQ(left[0], want);
  }
}

// The carried seed fixes what follows: two test runs from the same seed show the same second
// problem and carry the same seed on, wherever the generator stood before.
TEST_F(Vnk15, TheSameSeedGivesTheSameNextProblem) {
  platform::DefaultRandom real(99);
  platform::SetRandomSource(&real);
  int next = 0;
  kwtest::QuickStudent student([&] { return next++ % 4 + 1; });
  std::vector<kwtest::QuickStudent::Seen> second;
  std::vector<double> seeds;
  for (int burn : {3, 11}) {
    for (int i = 0; i < burn; ++i) platform::Rnd();
    AsTestProblem(1, 3, 4321);
    kwtest::RunModuleOfType(15);
    AsTestProblem(2, 3, gProblemSeed);
    kwtest::RunModuleOfType(15);
    second.push_back(student.seen.back());
    seeds.push_back(gProblemSeed);
  }
  EXPECT_EQ(second[1].lesson, second[0].lesson);
  EXPECT_EQ(second[1].boxes, second[0].boxes);
  EXPECT_EQ(seeds[1], seeds[0]);
}

// ---- Whole runs through the real windows ----------------------------------------------------

using Vnk15Runs = kwtest::WithRealDrivers<Vnk15>;

// A right answer, a wrong one on the retry, the explanation, a new problem answered wrong, and
// back to the practice menu.
TEST_F(Vnk15Runs, Practice) {
  random.Push(ComparisonDraws(6, 5, 3));
  random.Push(ComparisonDraws(1, 3, 2));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When(kwtest::AnswerAwaited, [] { kwtest::SaveScreenshot("vnk15-practice-question.png"); });
  kwtest::QueueExplainedTour(student, 2, 1, 1, seen);
  RunPractice(15);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  kwtest::ExpectRightWrongTourDialogs(student);
  kwtest::ExpectRetriedThenNewAnswers(
      student, {"", "For x=-1/2, Q1>Q2", "For x=-1/2, Q1<Q2", "For x=-1/2, Q1=Q2", "None of the above.", ""},
      {"", "For all x in (1,2), Q1>Q2", "For all x in (1,2), Q1<Q2", "For all x in (1,2), Q1=Q2", "None of the above.",
       ""});
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE 15"), std::string::npos);
  EXPECT_NE(kwtest::Joined(seen.page).find("You may need to graph the functions"), std::string::npos);
  EXPECT_EQ(gProblemSeed, -1);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9915002001");
}

// A test of two problems, type 15 then type 28: no verdicts; type 15 restarts the generator from
// the seed it found and leaves the next seed, from which type 28 restarts it before its problem.
TEST_F(Vnk15Runs, TestCarriesItsSeedToTheNextProblem) {
  gProblemSeed = 5;
  random.Push(kwtest::TestTypeDraws({15, 28}));
  random.Push(ComparisonDraws(1, 3, 2));
  random.Push(0.25f);  // after Rnd(-5): the seed left is 8250
  // Type 28 after its Rnd(-8250): a party of 6 women, 12 men and 3 children, the people asked.
  random.Push(Join({{0.5f},
                    kwtest::NumbersDraws({0, 0, 0, 0, 0}, 5),
                    kwtest::PermutationDraws({1, 2}, 6),
                    kwtest::PermutationDraws({1}, 4),
                    kwtest::PermutationDraws({1}, 4),
                    kwtest::NumbersDraws({1, 0, 0, 0, 0}, 9),
                    kwtest::PermutationDraws({1, 2, 3, 4}, 4)}));
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(4).AnswerBox(1);
  kwtest::LeaveTestResults(student, &rows);
  shell::RunTest(2);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ((Lines{std::to_string(gTestProblemTypes[1]), gTestAnswers[1], gTestCorrectAnswers[1]}),
            (Lines{"15", "D", "D"}));
  EXPECT_EQ((Lines{std::to_string(gTestProblemTypes[2]), gTestAnswers[2], gTestCorrectAnswers[2]}),
            (Lines{"28", "A", "A"}));
  EXPECT_EQ(student.answers.at(1).boxes[1], "21");
  EXPECT_EQ(random.restarts, (std::vector<double>{-5, -8250}));
  EXPECT_EQ(gProblemSeed, -1);
  ASSERT_EQ(rows.size(), 2u);
}

}  // namespace

}  // namespace vnk15_test
