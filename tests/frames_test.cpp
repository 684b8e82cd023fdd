// The two problem-module frames: their draws, box orders, separation of repeated values, key
// letters, retries, seeding convention and test recording, run through the test modules.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace frames_test {

using namespace shell;
using kwtest::ArrangementDraws;
using kwtest::DrawFor;
using kwtest::Join;

namespace {

// The box order a, b, c (and d = 10 - a - b - c) of generation A: three draws of Int(4 * Rnd) + 1.
std::vector<float> OrderDrawsA(int a, int b, int c) {
  return {DrawFor(a - 1, 4), DrawFor(b - 1, 4), DrawFor(c - 1, 4)};
}

std::vector<float> Same(size_t count, float r = 0.5f) { return std::vector<float>(count, r); }

// Every arrangement of count of 1..n, in order.
void Arrangements(int n, int count, std::vector<int>& prefix, std::vector<std::vector<int>>& out) {
  if (static_cast<int>(prefix.size()) == count) {
    out.push_back(prefix);
    return;
  }
  for (int v = 1; v <= n; ++v)
    if (std::find(prefix.begin(), prefix.end(), v) == prefix.end()) {
      prefix.push_back(v);
      Arrangements(n, count, prefix, out);
      prefix.pop_back();
    }
}

class FrameDraws : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRandomSource(&random); }
  void TearDown() override { platform::SetRandomSource(nullptr); }
  kwtest::ScriptedRandom random;
};

// ---- Draws ------------------------------------------------------------------------------

TEST_F(FrameDraws, DrawPermutationReachesEveryArrangement) {
  struct Case {
    int n, count;
    size_t arrangements;
  };
  for (const Case& c : {Case{4, 4, 24}, Case{5, 2, 20}, Case{3, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.count));
    std::vector<std::vector<int>> all;
    std::vector<int> prefix;
    Arrangements(c.n, c.count, prefix, all);
    ASSERT_EQ(all.size(), c.arrangements);
    std::set<std::vector<int>> seen;
    for (const auto& want : all) {
      random.Push(ArrangementDraws(want, c.n));
      const std::vector<int> got = DrawPermutation(c.n, c.count);
      ASSERT_EQ(got.size(), static_cast<size_t>(c.count) + 1);
      EXPECT_EQ(std::vector<int>(got.begin() + 1, got.end()), want);
      seen.insert(got);
    }
    EXPECT_EQ(seen.size(), c.arrangements);
    EXPECT_EQ(random.Remaining(), 0u);
  }
}

TEST_F(FrameDraws, GenerationBDistinctNumbersAreEveryPermutation) {
  kwtest::LetterTestModuleB module;
  std::vector<std::vector<int>> all;
  std::vector<int> prefix;
  Arrangements(4, 4, prefix, all);
  for (const auto& want : all) {
    random.Push(ArrangementDraws(want, 4));
    module.DrawDistinctNumbers(4);
    const auto& P = module.Permutation();
    EXPECT_EQ(std::vector<int>(P.begin() + 1, P.begin() + 5), want);
  }
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(FrameDraws, GenerationADistinctNumbersDrawAgainOnARepeat) {
  kwtest::LetterTestModuleA module;
  // 1; 1 again (redrawn); 2; 1 and 2 again (redrawn); 4.
  random.Push({DrawFor(0, 4), DrawFor(0, 4), DrawFor(1, 4), DrawFor(0, 4), DrawFor(1, 4), DrawFor(3, 4)});
  module.DrawDistinctNumbers(3, 4);
  EXPECT_EQ(module.Draws()[1], 1);
  EXPECT_EQ(module.Draws()[2], 2);
  EXPECT_EQ(module.Draws()[3], 4);
  EXPECT_EQ(random.Drawn(), 6u);
}

TEST_F(FrameDraws, GenerationADrawNumbersDrawsCountValues) {
  kwtest::LetterTestModuleA module;
  random.Push({DrawFor(0, 9), DrawFor(8, 9), DrawFor(4, 9)});
  module.DrawNumbers(2, 9);
  EXPECT_EQ(module.Draws()[1], 0);
  EXPECT_EQ(module.Draws()[2], 8);
  EXPECT_EQ(random.Remaining(), 1u);
}

TEST_F(FrameDraws, GenerationBDrawNumbersFixesUpOnlyForHiNotPositive) {
  struct Case {
    int hi;
    std::vector<int> drawn;
    std::vector<double> want;
  };
  const Case cases[] = {
      {9, {0, 3, 3, 0, 8}, {0, 3, 3, 0, 8}},
      // A 0 becomes 1, and each value is raised past the earlier ones it equals, in order.
      {-9, {0, 3, 3, 0, 8}, {1, 3, 4, 2, 8}},
      // A raised value is not compared again with the earlier ones (2 repeats R[1]), and a value
      // can pass 8.
      {-9, {2, 1, 1, 8, 8}, {2, 1, 2, 8, 9}},
      {0, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hi);
    kwtest::LetterTestModuleB module;
    const int h = std::abs(c.hi);
    for (int v : c.drawn) random.Push(h == 0 ? 0.5f : DrawFor(v, h));
    // The three coins come after the five values, each Int(2 * Rnd).
    random.Push({0.25f, 0.75f, 0.25f});
    module.DrawNumbers(5, c.hi);
    EXPECT_EQ(random.Remaining(), 0u);
    for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(module.Draws()[i], c.want[i - 1]) << i;
    EXPECT_EQ(module.Coins()[1], 0);
    EXPECT_EQ(module.Coins()[2], 1);
    EXPECT_EQ(module.Coins()[3], 0);
  }
}

// ---- Letter-answer flows ----------------------------------------------------------------

class LetterFrames : public kwtest::ModuleTest {
 protected:
  void AsTestProblem(int number, int length) {
    gTestLength = length;
    gTestProblemNumber = number;
  }
};

TEST_F(LetterFrames, KeyWordAllShowsTheFiveValuesInOrderAndKeyThreeIsC) {
  AsTestProblem(1, 1);
  random.Push(Same(2));
  kwtest::LetterTestModuleA module;  // values 0..4, key 3, key word "ALL"
  kwtest::ScriptedStudent student;
  student.AnswerBox(2);
  module.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(module.KeyLetter(), "C");
  ASSERT_EQ(student.answers.size(), 1u);
  for (size_t k = 1; k <= 5; ++k) EXPECT_EQ(student.answers[0].boxes[k], std::to_string(k - 1)) << k;
  EXPECT_NE(student.answers[0].lesson.find("TEST PROBLEM NUMBER 1"), std::string::npos);
  // One entry in each test array, as letters, with no dialog.
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ(gTestResultCount, 1);
  EXPECT_EQ(gTestAnswers[1], "B");
  EXPECT_EQ(gTestCorrectAnswers[1], "C");
  EXPECT_EQ(gTestProblemTypes[1], 5);
  EXPECT_EQ(gTestAnswers[2], "");
  EXPECT_EQ(gProbsAttempted, 0);
  EXPECT_EQ(gProblemSeed, -1);
}

TEST_F(LetterFrames, KeyWordEIsTheKeyLetterWhateverTheBoxOrder) {
  // The true value 12 sits at position 1, 2, 3 and 4 of the drawn order.
  const std::vector<std::vector<int>> orders = {{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 4, 1, 2}, {4, 3, 2, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    AsTestProblem(1, 1);
    gTestResultCount = 0;
    gProblemSeed = 0;  // no seeding draw
    random.Push(Join({Same(8), ArrangementDraws(order, 4)}));
    kwtest::LetterTestModuleB module;
    module.keyWordToUse = "E";
    module.values = {0, 12, 20, 30, 40, 50};
    kwtest::ScriptedStudent student;
    student.AnswerBox(5);
    module.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(gTestCorrectAnswers[1], "E");
    EXPECT_EQ(gTestAnswers[1], "E");
    // The box that would show the true value shows it moved by the step.
    const size_t keyBox = static_cast<size_t>(std::find(order.begin(), order.end(), 1) - order.begin()) + 1;
    EXPECT_EQ(student.answers[0].boxes[keyBox], " 19");
    for (size_t k = 1; k <= 4; ++k) EXPECT_EQ(student.answers[0].boxes[k].find("12"), std::string::npos);
    EXPECT_EQ(student.answers[0].boxes[5], "None of the above");
  }
}

struct SeparationCase {
  bool generationA;
  std::string keyWord;
  double step;
  std::array<double, 4> values;  // V[1]..V[4]; the key index is 1, V[5] is 9
  std::array<double, 4> want;
};

TEST_F(LetterFrames, SeparationPassesOfBothGenerations) {
  const SeparationCase cases[] = {
      // A moves each value until it is clear; B makes three passes over every pair.
      {true, " ", 2, {5, 3, 3, 3}, {5, 7, 9, 3}},
      {false, " ", 2, {5, 3, 3, 3}, {5, 7, 9, 3}},
      {true, " ", 1, {0, 0, 0, 1}, {0, 2, 3, 1}},
      {false, " ", 1, {0, 0, 0, 1}, {0, 3, 2, 1}},
      // Exactly 0.01 apart: apart for A (strictly less), too near for B (inclusive).
      {true, " ", 2, {5, 0, 0.01, 9}, {5, 0, 0.01, 9}},
      {false, " ", 2, {5, 0, 0.01, 9}, {5, 2, 0.01, 9}},
      // Key word "E": A moves the true value first, B after its first three passes.
      {true, "E", 1, {0, 0, 0, 0}, {1, 2, 3, 4}},
      {false, "E", 1, {0, 0, 0, 0}, {1, 4, 2, 3}},
  };
  for (const SeparationCase& c : cases) {
    SCOPED_TRACE(std::string(c.generationA ? "A" : "B") + " '" + c.keyWord + "' " + std::to_string(c.values[1]) + " " +
                 std::to_string(c.values[2]));
    AsTestProblem(1, 1);
    gTestResultCount = 0;
    gProblemSeed = 0;  // no seeding draw
    std::array<double, 6> values{0, c.values[0], c.values[1], c.values[2], c.values[3], 9};
    std::unique_ptr<kwtest::ProbedLetterModule> module;
    if (c.generationA) {
      random.Push(Join({Same(2), OrderDrawsA(1, 2, 3)}));
      auto m = std::make_unique<kwtest::LetterTestModuleA>();
      m->keyWordToUse = c.keyWord;
      m->keyToUse = 1;
      m->stepToUse = c.step;
      m->values = values;
      module = std::move(m);
    } else {
      random.Push(Join({Same(8), ArrangementDraws({1, 2, 3, 4}, 4)}));
      auto m = std::make_unique<kwtest::LetterTestModuleB>();
      m->keyWordToUse = c.keyWord;
      m->stepToUse = c.step;
      m->values = values;
      module = std::move(m);
    }
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    module->Run();
    ASSERT_TRUE(student.Finished());
    for (size_t i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(module->Values()[i], c.want[i - 1]) << "V(" << i << ")";
    EXPECT_EQ(module->Values()[5], 9);
  }
}

// A step of 0 would never move a repeated value: the frame must neither hang nor show two
// equal boxes.
TEST_F(LetterFrames, ZeroSeparationStepStillSeparatesRepeatedValues) {
  struct AlarmGuard {
    AlarmGuard() { alarm(20); }
    ~AlarmGuard() { alarm(0); }
  } guard;
  for (bool generationA : {true, false}) {
    SCOPED_TRACE(generationA ? "A" : "B");
    AsTestProblem(1, 1);
    gTestResultCount = 0;
    gProblemSeed = 0;  // no seeding draw
    std::unique_ptr<kwtest::ProbedLetterModule> module;
    if (generationA) {
      random.Push(Join({Same(2), OrderDrawsA(1, 2, 3)}));
      auto m = std::make_unique<kwtest::LetterTestModuleA>();
      m->keyWordToUse = " ";
      m->keyToUse = 4;
      m->stepToUse = 0;
      m->values = {0, 2, 2, 2, 3, 9};
      module = std::move(m);
    } else {
      random.Push(Join({Same(8), ArrangementDraws({1, 2, 3, 4}, 4)}));
      auto m = std::make_unique<kwtest::LetterTestModuleB>();
      m->stepToUse = 0;
      m->values = {0, 12, 12, 30, 40, 50};
      module = std::move(m);
    }
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    module->Run();
    ASSERT_TRUE(student.Finished());
    const auto& boxes = student.answers.at(0).boxes;
    const std::set<std::string> distinct(boxes.begin() + 1, boxes.begin() + 5);
    EXPECT_EQ(distinct.size(), 4u) << boxes[1] << "|" << boxes[2] << "|" << boxes[3] << "|" << boxes[4];
  }
}

TEST_F(LetterFrames, TryAgainKeepsValuesBoxOrderAndKeyLetter) {
  for (bool generationA : {true, false}) {
    SCOPED_TRACE(generationA ? "A" : "B");
    gProbsAttempted = gProbsCorrect = 0;
    gRetryProblem = 0;
    gProblemSeed = 0;  // no seeding draw
    std::unique_ptr<kwtest::ProbedLetterModule> module;
    if (generationA) {
      // Values 0..4 with key 2 in the order 3, 2, 4, 1: box B shows the key.
      random.Push(Join({Same(2), OrderDrawsA(3, 2, 4)}));
      auto m = std::make_unique<kwtest::LetterTestModuleA>();
      m->keyWordToUse = " ";
      m->keyToUse = 2;
      module = std::move(m);
    } else {
      // 12, 12, 30, 40: the repeat is moved to 19; order 3, 1, 4, 2 puts the key in box B.
      random.Push(Join({Same(8), ArrangementDraws({3, 1, 4, 2}, 4)}));
      module = std::make_unique<kwtest::LetterTestModuleB>();
    }
    kwtest::ScriptedStudent student;
    student.AnswerBox(1).Choose(1).AnswerBox(2).Choose(4);
    module->Run();
    ASSERT_TRUE(student.Finished());
    // No draw after the first pose: a redraw would have run out of scripted numbers.
    EXPECT_EQ(random.Remaining(), 0u);
    ASSERT_EQ(student.answers.size(), 2u);
    EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
    EXPECT_EQ(module->KeyLetter(), "B");
    ASSERT_EQ(student.dialogs.size(), 2u);
    EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
    EXPECT_EQ(student.dialogs[1].verdict, "Correct");
    EXPECT_EQ(gProbsAttempted, 1);
    EXPECT_EQ(gProbsCorrect, 0);
    if (!generationA) {
      EXPECT_EQ(student.answers[0].boxes[4], " 19");
    }
  }
}

TEST_F(LetterFrames, GenerationBRetryDoesNotMoveTheTrueValueAgain) {
  random.Push(Join({Same(8), ArrangementDraws({1, 2, 3, 4}, 4)}));
  kwtest::LetterTestModuleB module;
  module.keyWordToUse = "E";
  module.values = {0, 12, 20, 30, 40, 50};
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(1).AnswerBox(5).Choose(4);
  module.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(module.Values()[1], 19);
  EXPECT_EQ(student.answers.at(1).boxes[1], " 19");
  EXPECT_EQ(student.dialogs.at(1).verdict, "Correct");
}

// Generation A takes only letters as answers; a stray response makes it wait again.
TEST_F(LetterFrames, GenerationAWaitsAgainOnAResponseThatIsNoLetter) {
  AsTestProblem(1, 1);
  random.Push(Same(2));
  kwtest::LetterTestModuleA module;
  kwtest::ScriptedStudent student;
  student.When([] { return gAnswerClickMode != 0; }, [] { gResponse = "1"; }).AnswerBox(4);
  module.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(gTestAnswers[1], "D");
}

// ---- The seeding convention -------------------------------------------------------------

TEST_F(LetterFrames, SeedCodesLeftForTheNextLetterModule) {
  struct Case {
    const char* name;
    bool generationA;
    int testNumber, testLength;  // 0: practice
    double startSeed;
    std::function<void(kwtest::ScriptedStudent&)> script;
    double seedAfter;
    int returnToMainMenu;
  };
  const Case cases[] = {
      {"practice menu", false, 0, 0, -1, [](auto& s) { s.AnswerBox(1).Choose(4); }, -3, 0},
      {"main menu", false, 0, 0, -3, [](auto& s) { s.AnswerBox(1).Choose(5); }, -2, 1},
      {"main menu after explanation", false, 0, 0, -2, [](auto& s) { s.AnswerBox(1).Choose(3).Proceed().Choose(5); },
       -2, 1},
      {"practice menu after explanation", true, 0, 0, -1, [](auto& s) { s.AnswerBox(1).Choose(3).Proceed().Choose(4); },
       -3, 0},
      {"last test problem", false, 3, 3, -1, [](auto& s) { s.AnswerBox(1); }, -1, 0},
      {"test problem before the last", false, 1, 3, -2, [](auto& s) { s.AnswerBox(1); }, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gTestLength = c.testLength;
    gTestProblemNumber = c.testNumber;
    gTestResultCount = 0;
    gReturnToMainMenu = 0;
    gProblemSeed = c.startSeed;
    random.restarts.clear();
    random.Push(0.5f);  // the seeding draw
    std::unique_ptr<kwtest::ProbedLetterModule> module;
    if (c.generationA) {
      random.Push(Same(2));
      module = std::make_unique<kwtest::LetterTestModuleA>();
    } else {
      random.Push(Join({Same(8), ArrangementDraws({1, 2, 3, 4}, 4)}));
      module = std::make_unique<kwtest::LetterTestModuleB>();
    }
    kwtest::ScriptedStudent student;
    c.script(student);
    module->Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(gProblemSeed, c.seedAfter);
    EXPECT_EQ(gReturnToMainMenu, c.returnToMainMenu);
    // A code left by a letter module is turned positive: the running sequence goes on.
    EXPECT_TRUE(random.restarts.empty());
  }
}

// After a practice run that ended with -3, a test of three letter problems: the first continues
// the running sequence, the second and third restart the fixed sequence of -3.
TEST_F(LetterFrames, TestProblemsAfterTheFirstRestartTheFixedSequence) {
  gProblemSeed = -3;
  for (int number = 1; number <= 3; ++number) {
    AsTestProblem(number, 3);
    random.Push(Join({{0.5f}, Same(8), ArrangementDraws({1, 2, 3, 4}, 4)}));
    kwtest::LetterTestModuleB module;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    module.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(gProblemSeed, number < 3 ? 3 : -1);
  }
  EXPECT_EQ(random.restarts, (std::vector<double>{-3, -3}));
  EXPECT_EQ(gTestResultCount, 3);
}

// With the real generator: a module started with a positive seed restarts the fixed sequence of
// that seed, so the same seed gives the same problem.
TEST_F(LetterFrames, SameSeedGivesTheSameProblem) {
  platform::DefaultRandom real(20240611);
  platform::SetRandomSource(&real);
  struct Problem {
    std::array<double, 11> draws;
    std::array<int, 6> order;
    bool operator==(const Problem&) const = default;
  };
  auto pose = [&](double seed) {
    gProblemSeed = seed;
    gTestResultCount = 0;
    AsTestProblem(1, 3);
    kwtest::LetterTestModuleB module;
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    module.Run();
    EXPECT_TRUE(student.Finished());
    // Not the last test problem: the seed is kept for the next one.
    EXPECT_EQ(gProblemSeed, seed);
    return Problem{module.Draws(), module.BoxOrder()};
  };
  const Problem first = pose(5);
  for (int i = 0; i < 7; ++i) platform::Rnd();
  EXPECT_EQ(pose(5), first);
  EXPECT_FALSE(pose(6) == first);
  EXPECT_EQ(pose(5), first);
}

}  // namespace

}  // namespace frames_test
