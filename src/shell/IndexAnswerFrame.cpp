// The index-answer frame: the student answers with a box number "1".."5".
#include "shell/Frames.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/FrameParts.h"

namespace shell {

void IndexAnswerFrame::ShowProblemHeading() { ProblemHeading(InTest(), typeValue); }

void IndexAnswerFrame::ShowExplanationHeading() { ExplanationHeading(typeValue, explanation); }

void IndexAnswerFrame::PrintChoice(int box, int choice) {
  display::vqPrintExponentExpression(box, display::ExpandExponentCodes(choiceText[static_cast<size_t>(choice)]), 14);
}

void IndexAnswerFrame::PrintNoneOfTheAbove() { NoneOfTheAboveText(); }

void IndexAnswerFrame::Run(int problemType) {
  typeValue = problemType;
  // Setting gFeedbackChoice here means no TryAgain left over from an earlier call, so the first
  // problem always gets a freshly drawn box order.
  gFeedbackChoice = Option::PracticeMenu;
  ClearProblemWindow();
  Start();
  EndUnlessServed(typeValue);
  TypeSetUp();
  RunCycle();
}

Option IndexAnswerFrame::Answer() {
  BuildAnswerChoices();
  return gFeedbackChoice;
}

void IndexAnswerFrame::BuildAnswerChoices() {
  display::gChoiceCount = 5;
  answerLayout.Apply();
  display::ShowAnswerBoxes();
  gAnswerClickMode = AnswerMode();
  display::SetTextPos(rowValue, 1);
  // On TryAgain the boxes keep the order the student has already seen; with ownBoxOrder the
  // module's order stands.
  if (gFeedbackChoice != Option::TryAgain && !ownBoxOrder) {
    boxOrder = {0, 1, 2, 3, 4, 5};
    if (shuffleChoices) {
      // For example, perm {_, 3, 1, 4, 2} puts choice 3 in box 1 and choice 2 in box 4, while box
      // 5 keeps 5.
      const std::vector<int> perm = DrawPermutation(4, 4);
      for (size_t k = 1; k <= 4; ++k) boxOrder[k] = perm[k];
    }
  }
  for (int k = 1; k <= 5; ++k) {
    if (offsetCarriesToNextBox) {
      display::LocateAnswer(k, 12, 55);
      display::gAnswerYOffset = 0;
    } else {
      display::gAnswerYOffset = 0;
      display::LocateAnswer(k, 12, 55);
    }
    if (k == 5)
      PrintNoneOfTheAbove();
    else
      PrintChoice(k, boxOrder[static_cast<size_t>(k)]);
  }
  WaitForAnswer();
  response_ = gResponse;
  // In a test no verdict is shown; RecordTestAnswer stores the response together with the key's
  // box.
  if (InTest()) {
    gFeedbackChoice = Option::Record;
    return;
  }
  const int box = static_cast<int>(platform::Val(response_));
  // A box outside 1..5 counts as wrong without indexing boxOrder. With boxOrder {0, 3, 1, 4, 2}
  // and keyIndex 4, clicking "3" is right.
  const bool right = box >= 1 && box <= 5 && boxOrder[static_cast<size_t>(box)] == keyIndex;
  ShowAnswerResult(right ? kAnswerRight : kAnswerWrong, typeValue);
  StoreFeedbackChoice();
}

void IndexAnswerFrame::StoreFeedbackChoice() {
  // TryAgain and Explain come back to the same problem, so the module's working values must
  // outlive the verdict.
  if (gFeedbackChoice != Option::TryAgain && gFeedbackChoice != Option::Explain) ClearProblemState();
}

Option IndexAnswerFrame::AfterExplanation() {
  ShowProblemHeading();
  HideExplanationWindow();
  ShowOptionsAfterExplanation(typeValue);
  StoreFeedbackChoice();
  return gFeedbackChoice;
}

void IndexAnswerFrame::RecordTestAnswer() {
  // The recorded key is the box that shows keyIndex; keyIndex 5 is found at box 5. Entries 0 and 5
  // never move, so 0 comes back only for a key outside 1..5.
  const int right = FirstPositionOf(boxOrder, 5, keyIndex, 0);
  ++gTestResultCount;
  const auto n = static_cast<size_t>(gTestResultCount);
  gTestAnswers.at(n) = response_;
  gTestCorrectAnswers.at(n) = display::NumToText(right);
  gTestProblemTypes.at(n) = typeValue;
  if (raiseTestListIndex) ++gTestListIndex;
}

}  // namespace shell
