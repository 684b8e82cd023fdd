// Whole practice and test runs of the test modules through the real problem form and dialogs.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"

#include "display/frmVNK.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/frmCorrect.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QScrollBar>
#include <string>
#include <vector>

namespace cycle_flow_test {

using namespace shell;

namespace {

class CycleFlow : public kwtest::ModuleTest {};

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

// A whole practice run: the counting rule, retries, a new problem, the explanation and the main
// menu. Problem 1 has key 1 with the boxes shuffled to 3, 1, 4, 2 (box 2 is right); problem 2
// has key 5 ("None of the above", box 5) with the boxes in order.
TEST_F(CycleFlow, PracticeRunCountsOnlyFirstAnswersAndEndsAtTheMainMenu) {
  using kwtest::DrawFor;
  random.Push({DrawFor(0, 5), 0.5f, 0.1f, 0.9f, 0.1f});
  random.Push({DrawFor(4, 5), DrawFor(0, 4), DrawFor(0, 3), DrawFor(0, 2), DrawFor(0, 1)});
  gProblemSeed = 7;
  kwtest::IndexTestModule module;
  kwtest::ScriptedStudent student;
  display::FrmVNK& f = display::frmVNK();
  std::vector<std::string> counterLines;
  std::vector<int> retryFlags;
  auto dialogOpen = [] { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); };
  auto noteCounters = [&] {
    counterLines.push_back(f.lblPracticeResults->text().toStdString());
    retryFlags.push_back(gRetryProblem);
  };
  std::string explanationHeading, explanationPage, headingAfterExplanation;
  bool windowShownDuringExplanation = false, windowHiddenAfter = false;

  student.AnswerBox(2).When(dialogOpen, noteCounters).Choose(1);  // right, then try again
  student.AnswerBox(4).When(dialogOpen, noteCounters).Choose(1);  // wrong, not counted
  student.AnswerBox(1).When(dialogOpen, noteCounters).Choose(2);  // wrong, not counted
  student.AnswerBox(1).When(dialogOpen, noteCounters).Choose(3);  // wrong, counted
  student.When([&] { return !f.cmdProceed->isHidden(); },
               [&] {
                 explanationHeading = f.pnlLesson->Transcript().Text();
                 explanationPage = f.picExpWindowScrolling->Transcript().Text();
                 windowShownDuringExplanation = f.picExpWindowMain->Shown() && f.picExpWindowScrolling->Shown();
               });
  student.Proceed(2);
  student.When(dialogOpen, [&] {
    headingAfterExplanation = f.pnlLesson->Transcript().Text();
    windowHiddenAfter = !f.picExpWindowMain->Shown() && f.vScrollExpWindow->isHidden();
  });
  student.Choose(5);
  module.Run();

  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(module.problemsGenerated, 2);
  ASSERT_EQ(student.dialogs.size(), 5u);
  const std::vector<std::string> verdicts = {"Correct", "Incorrect", "Incorrect", "Incorrect", ""};
  for (size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(student.dialogs[i].verdict, verdicts[i]) << i;
  EXPECT_EQ(student.dialogs[1].verdictColor, platform::kRed);
  EXPECT_EQ(student.dialogs[1].picture, kwtest::ScriptedStudent::Picture::Incorrect);
  EXPECT_EQ(counterLines,
            (std::vector<std::string>{
                " Practice Probs Attempted: 1  Correct: 1 ", " Practice Probs Attempted: 1  Correct: 1 ",
                " Practice Probs Attempted: 1  Correct: 1 ", " Practice Probs Attempted: 2  Correct: 1 "}));
  // The flag is 1 while "Try problem again" is picked again, and cleared by any other option.
  EXPECT_EQ(retryFlags, (std::vector<int>{0, 1, 1, 0}));

  // The same problem after "Try problem again": the same texts in the same boxes.
  ASSERT_EQ(student.answers.size(), 4u);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[2].boxes, student.answers[0].boxes);
  EXPECT_NE(student.answers[3].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[0].boxes[2], "10");
  EXPECT_EQ(student.answers[0].boxes[5], "None of the above");
  EXPECT_NE(student.answers[0].lesson.find("PROBLEM TYPE 2"), std::string::npos);

  // After the explanation: no verdict, and only options 2, 4 and 5.
  EXPECT_FALSE(student.dialogs[4].verdictShown);
  EXPECT_EQ(student.dialogs[4].picture, kwtest::ScriptedStudent::Picture::None);
  EXPECT_EQ(student.dialogs[4].enabled, (std::array<bool, 5>{false, true, false, true, true}));
  EXPECT_NE(explanationHeading.find("EXPLANATION: PROBLEM TYPE 2"), std::string::npos);
  EXPECT_NE(explanationPage.find("First part of the explanation."), std::string::npos);
  EXPECT_TRUE(windowShownDuringExplanation);
  EXPECT_NE(headingAfterExplanation.find("PROBLEM TYPE 2"), std::string::npos);
  EXPECT_EQ(headingAfterExplanation.find("EXPLANATION"), std::string::npos);
  EXPECT_TRUE(windowHiddenAfter);
  EXPECT_EQ(student.proceedClicks, 2);

  EXPECT_EQ(gFeedbackChoice, Option::MainMenu);
  EXPECT_EQ(gReturnToMainMenu, 1);
  EXPECT_EQ(gProbsAttempted, 2);
  EXPECT_EQ(gProbsCorrect, 1);
  // Index-answer modules leave the letter modules' seed alone.
  EXPECT_EQ(gProblemSeed, 7);
}

// Notes what the lesson panel showed each time the window painted it.
class LessonPaints : public QObject {
 public:
  explicit LessonPaints(platform::Surface* lesson) : lesson_(lesson) { lesson_->installEventFilter(this); }
  ~LessonPaints() override { lesson_->removeEventFilter(this); }
  bool counting = false;
  std::vector<std::string> shown;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (counting && e->type() == QEvent::Paint) shown.push_back(lesson_->Transcript().Text());
    return false;
  }

 private:
  platform::Surface* lesson_;
};

// "Try a Different Problem" paints the window once the new problem is drawn: the student never
// sees it cleared first, which would cost a second paint of the whole window.
TEST_F(CycleFlow, ANewProblemIsPaintedDrawnNeverBlankFirst) {
  using kwtest::DrawFor;
  random.Push({DrawFor(0, 5), 0.5f, 0.1f, 0.9f, 0.1f});
  random.Push({DrawFor(4, 5), DrawFor(0, 4), DrawFor(0, 3), DrawFor(0, 2), DrawFor(0, 1)});
  kwtest::IndexTestModule module;
  kwtest::ScriptedStudent student;
  display::FrmVNK& f = display::frmVNK();
  platform::ShowPainted(f);
  LessonPaints paints(f.pnlLesson);
  auto dialogOpen = [] { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); };
  std::string drawn;
  student.AnswerBox(1).When(dialogOpen, [&] { paints.counting = true; }).Choose(2);
  student.When(kwtest::AnswerAwaited, [&] { drawn = f.pnlLesson->Transcript().Text(); });
  student.AnswerBox(1).When(dialogOpen, [&] { paints.counting = false; }).Choose(5);
  module.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(module.problemsGenerated, 2);
  ASSERT_FALSE(drawn.empty());
  ASSERT_GE(paints.shown.size(), 1u);
  // Under load the closing dialog may expose the old problem once before the new one is drawn;
  // what never shows is a cleared lesson, and the last paint is the new problem.
  for (const std::string& shown : paints.shown) EXPECT_FALSE(shown.empty()) << "a cleared lesson was painted";
  EXPECT_EQ(paints.shown.back(), drawn);
}

TEST_F(CycleFlow, PracticeMenuOptionLeavesWithoutTheMainMenuFlag) {
  random.Push({kwtest::DrawFor(0, 5), 0.5f, 0.1f, 0.9f, 0.1f});
  kwtest::IndexTestModule module;
  kwtest::ScriptedStudent student;
  student.AnswerBox(3).Choose(4);
  module.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(gFeedbackChoice, Option::PracticeMenu);
  EXPECT_EQ(gReturnToMainMenu, 0);
  EXPECT_EQ(gProbsAttempted, 1);
  EXPECT_EQ(gProbsCorrect, 0);
}

// In a test the answer is recorded as box numbers and no dialog appears (one would block the
// flow: the student has no option to click).
TEST_F(CycleFlow, TestAnswerIsRecordedAsBoxNumbersWithoutADialog) {
  struct Case {
    bool shuffle;
    std::vector<float> draws;
    int clicked;
    std::string correctBox;
  };
  using kwtest::DrawFor;
  const Case cases[] = {
      // Key 3 in boxes shuffled to 3, 1, 4, 2: box 1 is right.
      {true, {DrawFor(2, 5), 0.5f, 0.1f, 0.9f, 0.1f}, 4, "1"},
      // The module's own order: key 5 is "None of the above" in box 5.
      {false, {DrawFor(4, 5)}, 5, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shuffle);
    random.Push(c.draws);
    gTestLength = 3;
    gTestProblemNumber = 2;
    gTestResultCount = 4;
    gProblemSeed = -3;
    kwtest::IndexTestModule module;
    module.shuffleChoicesToUse = c.shuffle;
    kwtest::ScriptedStudent student;
    student.AnswerBox(c.clicked);
    module.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_TRUE(student.dialogs.empty());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(gTestResultCount, 5);
    EXPECT_EQ(gTestAnswers[5], std::to_string(c.clicked));
    EXPECT_EQ(gTestCorrectAnswers[5], c.correctBox);
    EXPECT_EQ(gTestProblemTypes[5], 2);
    EXPECT_EQ(gTestAnswers[6], "");
    EXPECT_EQ(gFeedbackChoice, Option::Record);
    EXPECT_EQ(gProbsAttempted, 0);
    EXPECT_EQ(gProblemSeed, -3);
    EXPECT_NE(student.answers[0].lesson.find("TEST PROBLEM NUMBER 2"), std::string::npos);
    if (!c.shuffle) {
      for (size_t k = 1; k <= 4; ++k) EXPECT_EQ(student.answers[0].boxes[k], std::to_string(10 * k));
    }
  }
}

}  // namespace

}  // namespace cycle_flow_test
