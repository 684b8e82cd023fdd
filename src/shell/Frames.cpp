#include "shell/Frames.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"

#include <cmath>

namespace shell {

using platform::Rnd;

void AnswerLayout::Apply() const {
  display::picAnswerSetParameters(type, row1, col1, col2, col3, width, height, gap, fontName, fontSize);
}

std::vector<int> DrawPermutation(int n, int count) {
  std::vector<int> pool(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) pool[static_cast<size_t>(i)] = i;
  std::vector<int> out(static_cast<size_t>(count) + 1, 0);
  for (int k = 1; k <= count; ++k) {
    const int m = n - k + 1;
    const int j = static_cast<int>(std::floor(m * static_cast<double>(Rnd()) + 1));
    out[static_cast<size_t>(k)] = pool[static_cast<size_t>(j)];
    for (int t = j; t < m; ++t) pool[static_cast<size_t>(t)] = pool[static_cast<size_t>(t) + 1];
  }
  return out;
}

namespace {

void NoneOfTheAbove() {
  display::gAnswerYOffset = 0;
  display::LocateAnswer(5, 12, 55);
  display::SetAnswerFont(5, "Times New Roman", true, 18);
  display::PrintAnswerText(5, "None of the above");
  display::ResetAnswerFont(5);
}

void ProblemHeading(int mode, int type) {
  ClearProblemWindow();
  PrintProblemHeading(mode, type, gTestProblemNumber);
}

void ExplanationHeading(int type, const ExplanationLayout& e) {
  ClearProblemWindow();
  PrintExplanationHeading(type);
  SetUpExplanationWindow(e.layout, e.lines, e.headingLines);
}

}  // namespace

// ---- Index-answer frame ----------------------------------------------------------------------

void IndexAnswerFrame::ShowProblemHeading() { ProblemHeading(gTestMode, typeValue); }

void IndexAnswerFrame::ShowExplanationHeading() { ExplanationHeading(typeValue, explanation); }

void IndexAnswerFrame::PrintChoice(int box, int choice) {
  display::vqPrintExponentExpression(box, display::ExpandExponentCodes(choiceText[static_cast<size_t>(choice)]), 14);
}

void IndexAnswerFrame::PrintNoneOfTheAbove() { NoneOfTheAbove(); }

void IndexAnswerFrame::Run() {
  typeValue = gProblemType;
  gFeedbackChoice = 4;
  ClearProblemWindow();
  Start();
  if (!TypeSetUp(typeValue)) platform::EndProgram(false);
  bool newProblem = true;
  for (;;) {
    if (newProblem) NewProblem();
    ShowProblemHeading();
    PoseQuestion();
    BuildAnswerChoices();
    if (gFeedbackChoice == 3) {
      ShowExplanationHeading();
      Explain();
      WaitForProceed();
      AfterExplanation();
    }
    switch (gFeedbackChoice) {
      case 0:
        RecordTestAnswer();
        display::ReleaseSharedObject();
        return;
      case 1: newProblem = false; continue;
      case 2: newProblem = true; continue;
      case 5: gReturnToMainMenu = 1; [[fallthrough]];
      default:
        display::ReleaseSharedObject();
        return;
    }
  }
}

void IndexAnswerFrame::BuildAnswerChoices() {
  display::gChoiceCount = 5;
  answerLayout.Apply();
  display::ShowAnswerBoxes();
  gAnswerClickMode = GetResponseMode(typeValue);
  display::SetTextPos(rowValue, 1);
  if (gFeedbackChoice != 1) {
    boxOrder = {0, 1, 2, 3, 4, 5};
    if (choiceMode == 2) {
      const std::vector<int> perm = DrawPermutation(4, 4);
      for (int k = 1; k <= 4; ++k) boxOrder[static_cast<size_t>(k)] = perm[static_cast<size_t>(k)];
    }
  }
  for (int k = 1; k <= 4; ++k) {
    display::gAnswerYOffset = 0;
    display::LocateAnswer(k, 12, 55);
    PrintChoice(k, boxOrder[static_cast<size_t>(k)]);
  }
  PrintNoneOfTheAbove();
  WaitForAnswer();
  answerText = gResponse;
  answerNumber = static_cast<int>(platform::Val(answerText));
  if (gTestMode == 1) {
    gFeedbackChoice = 0;
    return;
  }
  const bool right = answerNumber >= 1 && answerNumber <= 5 && boxOrder[static_cast<size_t>(answerNumber)] == keyIndex;
  ShowAnswerResult(right ? -1 : 0, typeValue);
}

void IndexAnswerFrame::AfterExplanation() {
  ShowProblemHeading();
  HideExplanationWindow();
  ShowOptionsAfterExplanation(typeValue);
}

void IndexAnswerFrame::RecordTestAnswer() {
  int right = 0;
  for (int k = 1; k <= 5 && right == 0; ++k)
    if (boxOrder[static_cast<size_t>(k)] == keyIndex) right = k;
  ++gTestResultCount;
  const auto n = static_cast<size_t>(gTestResultCount);
  gTestAnswers.at(n) = answerText;
  gTestCorrectAnswers.at(n) = display::NumToText(right);
  gTestProblemTypes.at(n) = display::NumToText(typeValue);
}

// ---- Letter-answer frame ---------------------------------------------------------------------

void LetterAnswerFrame::ShowProblemHeading() { ProblemHeading(testFlag, typeValue); }

void LetterAnswerFrame::ShowExplanationHeading() { ExplanationHeading(typeValue, explanation); }

std::string LetterAnswerFrame::NumberText(double value) const {
  if (generation_ == Generation::B) return platform::Str(display::RoundTo3(value));
  return display::NumToText(value);
}

void LetterAnswerFrame::DrawNumbers(int count, int hi) {
  if (generation_ == Generation::A) {
    for (int i = 1; i <= count; ++i) R[static_cast<size_t>(i)] = std::floor(static_cast<double>(Rnd()) * hi);
    return;
  }
  const int h = std::abs(hi);
  for (int i = 1; i <= 5; ++i) R[static_cast<size_t>(i)] = std::floor(static_cast<double>(Rnd()) * h);
  for (int c = 1; c <= 3; ++c) coins[static_cast<size_t>(c)] = static_cast<int>(std::floor(2 * static_cast<double>(Rnd())));
  if (hi <= 0) {
    for (size_t i = 1; i <= 5; ++i) {
      if (R[i] == 0) R[i] = 1;
      for (size_t j = 1; j < i; ++j)
        if (R[i] == R[j]) R[i] += 1;
    }
  }
}

void LetterAnswerFrame::DrawDistinctNumbers(int count, int hi) {
  for (int i = 1; i <= count; ++i) {
    for (;;) {
      const double v = std::floor(static_cast<double>(Rnd()) * hi) + 1;
      bool repeat = false;
      for (int j = 1; j < i; ++j) repeat = repeat || R[static_cast<size_t>(j)] == v;
      if (!repeat) {
        R[static_cast<size_t>(i)] = v;
        break;
      }
    }
  }
}

void LetterAnswerFrame::DrawDistinctNumbers(int hi) {
  std::vector<int> pool(static_cast<size_t>(hi) + 1);
  for (int i = 1; i <= hi; ++i) {
    pool[static_cast<size_t>(i)] = i;
    P[static_cast<size_t>(i)] = 0;
  }
  for (int i = 1; i <= hi; ++i) {
    const int m = hi - i + 1;
    const int j = static_cast<int>(std::floor(static_cast<double>(Rnd()) * m)) + 1;
    P[static_cast<size_t>(i)] = pool[static_cast<size_t>(j)];
    for (int t = j; t < m; ++t) pool[static_cast<size_t>(t)] = pool[static_cast<size_t>(t) + 1];
  }
}

void LetterAnswerFrame::InitAnswerChoices() {
  for (size_t i = 1; i <= 4; ++i) text[i] = " ";
  text[5] = text[6] = "+";
  keyWord = " ";
  choiceAction = 0;
  if (generation_ == Generation::B) P.fill(0);
}

void LetterAnswerFrame::SeedingStep() {
  // A stored positive seed restarts the generator's fixed sequence.
  Rnd(gProblemSeed);
  gProblemSeed = std::fabs(gProblemSeed);
}

void LetterAnswerFrame::Run() {
  typeValue = gProblemType;
  testFlag = 0;
  typeText = display::NumToText(typeValue);
  ClearProblemWindow();
  gProblemSeed = -gProblemSeed;
  typeValue = static_cast<int>(platform::Val(typeText));
  testFlag = gTestLength != 0 ? 1 : 0;
  if (!TypeSetUp(typeValue)) platform::EndProgram(false);
  bool newProblem = true;
  for (;;) {
    if (newProblem) {
      SeedingStep();
      InitAnswerChoices();
      Generate();
    }
    ShowProblemHeading();
    PoseQuestion();
    BuildAnswerChoices();
    if (choiceAction == 3) {
      ShowExplanationHeading();
      Explain();
      WaitForProceed();
      AfterExplanation();
    }
    switch (choiceAction) {
      case 0:
        RecordTestAnswer();
        display::ReleaseSharedObject();
        return;
      case 1: newProblem = false; continue;
      case 2: newProblem = true; continue;
      case 5:
        gProblemSeed = -2;
        gReturnToMainMenu = 1;
        display::ReleaseSharedObject();
        return;
      default:
        gProblemSeed = -3;
        display::ReleaseSharedObject();
        return;
    }
  }
}

void LetterAnswerFrame::Separate() {
  // A step of 0 would never move a repeated value apart; one whole unit does.
  const double step = separationStep != 0 ? separationStep : 1;
  const auto key = static_cast<size_t>(keyIndex);
  const double W = key >= 1 && key <= 5 ? V[key] : 0;
  auto near = [](double a, double b, bool inclusive) {
    const double d = std::fabs(a - b);
    return inclusive ? d <= 0.01 : d < 0.01;
  };
  if (generation_ == Generation::A) {
    if (keyWord == "E" && key >= 1 && key <= 5) V[key] = W + step;
    for (size_t i = 1; i <= 4; ++i) {
      if (i == key) continue;
      // The others stay put while V(i) moves one way, so it clears them after finitely many
      // moves; only a step too small to change V(i) at all could stall it.
      for (;;) {
        bool clash = near(V[i], W, false);
        for (size_t j = 1; j <= 4 && !clash; ++j)
          if (j != i && near(V[i], V[j], false)) clash = true;
        if (!clash || V[i] + step == V[i]) break;
        V[i] += step;
      }
    }
    return;
  }
  bool trueMoved = false;
  for (;;) {
    for (int pass = 0; pass < 3; ++pass)
      for (size_t i = 1; i <= 4; ++i) {
        if (i == key) continue;
        for (size_t j = 1; j <= 4; ++j) {
          if (j == i) continue;
          if (near(V[i], V[j], true) || near(V[i], W, true)) V[i] += step;
        }
      }
    if (keyWord == "E" && !trueMoved && key >= 1 && key <= 5) {
      V[key] += step;
      trueMoved = true;
      continue;
    }
    break;
  }
}

void LetterAnswerFrame::BuildAnswerChoices() {
  if (generation_ == Generation::A) {
    if (keyWord == "e") keyWord = "E";
    if (keyWord == "all") keyWord = "ALL";
  }
  if (choiceAction != 1) {
    boxOrder = {0, 1, 2, 3, 4, 5};
    if (keyWord != "ALL" && keyWord != "NONE") {
      if (generation_ == Generation::A) {
        DrawDistinctNumbers(3, 4);
        boxOrder[1] = static_cast<int>(R[1]);
        boxOrder[2] = static_cast<int>(R[2]);
        boxOrder[3] = static_cast<int>(R[3]);
        boxOrder[4] = 10 - boxOrder[1] - boxOrder[2] - boxOrder[3];
      } else {
        DrawDistinctNumbers(4);
        for (size_t k = 1; k <= 4; ++k) boxOrder[k] = P[k];
      }
    }
  }
  display::gChoiceCount = 5;
  answerLayout.Apply();
  display::ShowAnswerBoxes();
  gAnswerClickMode = GetResponseMode(typeValue);
  if (choiceAction != 1) Separate();

  const int lettered = keyWord == "ALL" ? 5 : 4;
  display::gAnswerYOffset = 0;
  for (int k = 1; k <= lettered; ++k) {
    display::gAnswerYOffset = letteredYOffset;
    display::LocateAnswer(k, 12, 55);
    display::vqPrintExponentExpression(k, NumberText(V[static_cast<size_t>(boxOrder[static_cast<size_t>(k)])]), 14);
  }
  if (keyWord != "ALL") NoneOfTheAbove();

  display::SetTextPos(rowValue + (generation_ == Generation::A ? 5 : 6), 1);
  WaitForLetter();

  if (keyWord == "E") {
    keyLetter = "E";
  } else {
    keyLetter = "E";
    for (int k = 4; k >= 1; --k)
      if (boxOrder[static_cast<size_t>(k)] == keyIndex) keyLetter = std::string(1, static_cast<char>('A' + k - 1));
  }
  keyWord = keyLetter;

  if (testFlag == 1) {
    choiceAction = 0;
    return;
  }
  ShowAnswerResult(keyLetter == answerText ? -1 : 0, typeValue);
  choiceAction = gFeedbackChoice;
}

void LetterAnswerFrame::WaitForLetter() {
  for (;;) {
    WaitForAnswer();
    answerText = gResponse;
    answerNumber = static_cast<int>(platform::Val(answerText));
    if (generation_ == Generation::B) return;
    if (answerText == "A" || answerText == "B" || answerText == "C" || answerText == "D" || answerText == "E") return;
  }
}

void LetterAnswerFrame::AfterExplanation() {
  ShowProblemHeading();
  HideExplanationWindow();
  ShowOptionsAfterExplanation(typeValue);
  choiceAction = gFeedbackChoice;
}

void LetterAnswerFrame::RecordTestAnswer() {
  ++gTestResultCount;
  const auto n = static_cast<size_t>(gTestResultCount);
  gTestAnswers.at(n) = answerText;
  gTestCorrectAnswers.at(n) = keyLetter;
  gTestProblemTypes.at(n) = typeText;
  if (gTestProblemNumber >= gTestLength) gProblemSeed = -1;
}

}  // namespace shell
