// The index-answer frame's module parameters: the choice modes, the layout's offset for box 1,
// a box order of the module's own, the test-list index and the clearing of problem values, run
// through the real problem form with a scripted student and scripted draws.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <vector>

namespace index_variants_test {

using namespace shell;
using kwtest::ArrangementDraws;
using kwtest::OpenIndexModule;

namespace {

class IndexVariants : public kwtest::ModuleTest {
 protected:
  void AsTestProblem() {
    gTestLength = 3;
    gTestProblemNumber = 1;
    gTestResultCount = 0;
  }
};

// Boxes 1..4 in the module's order or shuffled; box 5 shows "None of the above". The test record
// names the box that shows the key.
TEST_F(IndexVariants, ChoiceOrders) {
  struct Case {
    bool shuffle;
    std::vector<int> order;  // drawn; empty: none
    std::array<std::string, 6> boxes;
    int key;
    std::string keyBox;
  };
  const Case cases[] = {
      {false, {}, {"", "10", "20", "30", "40", "None of the above"}, 5, "5"},
      {true, {4, 1, 3, 2}, {"", "40", "10", "30", "20", "None of the above"}, 1, "2"},
      {true, {2, 4, 1, 3}, {"", "20", "40", "10", "30", "None of the above"}, 5, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shuffle);
    AsTestProblem();
    random.Push(ArrangementDraws(c.order, static_cast<int>(c.order.size())));
    OpenIndexModule m;
    m.newProblem = [&c](OpenIndexModule& x) {
      x.shuffleChoices = c.shuffle;
      x.keyIndex = c.key;
    };
    kwtest::ScriptedStudent student;
    student.AnswerBox(3);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(student.answers.at(0).boxes, c.boxes);
    EXPECT_EQ(gTestCorrectAnswers[1], c.keyBox);
    EXPECT_EQ(gTestAnswers[1], "3");
  }
}

// The layout's offset reaches only box 1 when each cursor is placed before the offset goes back
// to 0; otherwise no box takes it.
TEST_F(IndexVariants, LayoutOffsetForBoxOne) {
  std::array<std::array<int, 6>, 3> ys{};
  const std::array<std::pair<double, bool>, 3> runs = {{{0, false}, {-3, true}, {-3, false}}};
  for (size_t r = 0; r < runs.size(); ++r) {
    SCOPED_TRACE(r);
    AsTestProblem();
    random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
    OpenIndexModule m;
    m.setUp = [&](OpenIndexModule& x) {
      x.answerLayout = {.arrangement = BoxArrangement::OneColumn,
                        .row1 = 12.5,
                        .width = 32.7,
                        .height = 45,
                        .gap = 20,
                        .fontName = "TNR",
                        .fontSize = 18,
                        .yOffset = runs[r].first};
      x.offsetCarriesToNextBox = runs[r].second;
    };
    kwtest::ScriptedStudent student;
    student.When(kwtest::AnswerAwaited, [&] {
      for (int k = 1; k <= 5; ++k) ys[r][static_cast<size_t>(k)] = kwtest::FirstTextY(k);
    });
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
  }
  EXPECT_EQ(ys[1][1], ys[0][1] - 3);
  for (size_t k = 2; k <= 5; ++k) EXPECT_EQ(ys[1][k], ys[0][k]) << k;
  EXPECT_EQ(ys[2], ys[0]);
}

// A module that draws its own box order in its generation: the frame draws none, a retry keeps
// it, and the verdict follows it.
TEST_F(IndexVariants, TheModulesOwnBoxOrder) {
  random.Push(ArrangementDraws({2, 4, 1, 3}, 4));
  random.Push(ArrangementDraws({3, 1, 2, 4}, 4));
  OpenIndexModule m;
  m.newProblem = [](OpenIndexModule& x) {
    x.ownBoxOrder = true;
    const std::vector<int> drawn = DrawPermutation(4, 4);
    for (size_t k = 1; k <= 4; ++k) x.boxOrder[k] = drawn[k];
    x.boxOrder[5] = 5;
  };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(1).AnswerBox(3).Choose(2).AnswerBox(2).Choose(4);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(m.problemsGenerated, 2);
  ASSERT_EQ(student.answers.size(), 3u);
  const std::array<std::string, 6> first = {"", "20", "40", "10", "30", "None of the above"};
  EXPECT_EQ(student.answers[0].boxes, first);
  EXPECT_EQ(student.answers[1].boxes, first);
  EXPECT_EQ(student.answers[2].boxes[1], "30");
  ASSERT_EQ(student.dialogs.size(), 3u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_EQ(student.dialogs[2].verdict, "Correct");
}

TEST_F(IndexVariants, TestAnswersRaiseTheTestListIndexWhenAsked) {
  for (bool raise : {false, true}) {
    SCOPED_TRACE(raise);
    AsTestProblem();
    gTestListIndex = 4;
    random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
    OpenIndexModule m;
    m.setUp = [raise](OpenIndexModule& x) { x.raiseTestListIndex = raise; };
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(gTestListIndex, raise ? 5 : 4);
  }
}

// The module's working values live through a retry and into the explanation; any other way on
// clears them before the next problem.
TEST_F(IndexVariants, ProblemValuesAreClearedUnlessTheProblemGoesOn) {
  for (int i = 0; i < 3; ++i) random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
  OpenIndexModule m;
  double value = 0;
  std::string text;
  std::vector<double> atNew, atPose, atExplain;
  m.newProblem = [&](OpenIndexModule&) {
    atNew.push_back(value);
    value = 7;
    text = "seven";
  };
  m.clearProblemState = [&](OpenIndexModule&) {
    value = 0;
    text.clear();
  };
  m.pose = [&](OpenIndexModule&) { atPose.push_back(value); };
  m.explain = [&](OpenIndexModule&) { atExplain.push_back(value); };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(1).AnswerBox(1).Choose(3).Proceed().Choose(2).AnswerBox(1).Choose(2).AnswerBox(1).Choose(
      4);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(atNew, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(atPose, (std::vector<double>{7, 7, 7, 7}));
  EXPECT_EQ(atExplain, (std::vector<double>{7}));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(text, "");
}

}  // namespace

}  // namespace index_variants_test
