// Whole practice and test runs of the test modules through the real problem form and dialogs.
#include "ScriptedStudent.h"
#include "TestModules.h"
#include "TestSupport.h"

#include "display/frmVNK.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"

#include <QLabel>

using namespace shell;

namespace {

class CycleFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProblemForm();
    display::frmVNK().show();
    gRetryProblem = 0;
    gProbsAttempted = 0;
    gProbsCorrect = 0;
    gReturnToMainMenu = 0;
    gTestMode = 0;
    gTestLength = 0;
    gProblemType = 2;
    platform::SetRandomSource(&random);
  }
  void TearDown() override {
    UnloadProblemForm();
    platform::SetRandomSource(nullptr);
  }
  kwtest::Seams seams;
  platform::ScriptedRandom random;
};

// Key 1; the boxes are shuffled to 3, 1, 4, 2, so box 2 shows the key.
TEST_F(CycleFlow, RightAnswerCountsThenRetryDoesNotCount) {
  random.Push({0.1f /*key 1*/, 0.5f, 0.1f, 0.9f, 0.1f /* order 3,1,4,2 */});
  kwtest::IndexTestModule module;
  kwtest::ScriptedStudent student;
  student.AnswerBox(2).Choose(1).AnswerBox(4).Choose(4);
  module.Run();
  ASSERT_TRUE(student.Finished());
  ASSERT_EQ(student.dialogs.size(), 2u);
  EXPECT_EQ(student.dialogs[0].verdict, "Correct");
  EXPECT_EQ(student.dialogs[1].verdict, "Incorrect");
  EXPECT_EQ(gProbsAttempted, 1);
  EXPECT_EQ(gProbsCorrect, 1);
  EXPECT_EQ(display::frmVNK().lblPracticeResults->text().toStdString(), " Practice Probs Attempted: 1  Correct: 1 ");
}

}  // namespace
