// The letter-answer frame: the student answers with a box letter "A".."E". What sets its
// generations apart is one row each of the table below.
#include "shell/Frames.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "shell/ChoiceSeparation.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/FrameParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace shell {

using platform::Rnd;

struct GenerationRules {
  // The text of a number in a box: NumToText, Str of RoundTo3, or Format of RoundTo3.
  enum class NumberText { Plain, SignedThreeDecimals, PlainThreeDecimals } numberText;
  // Whatever textChoices says, the boxes show choiceText.
  bool alwaysTextChoices;
  // DrawNumbers(count, hi): count values; count values and then three coins; or five values and
  // three coins whatever the count, values of a limit not above 0 made 1 or more and raised past
  // the earlier ones they equal.
  enum class Numbers { Count, CountThenCoins, FiveThenCoins } numbers;
  // DrawDistinctNumbers(count, hi): each value drawn again while it repeats one before it, or
  // taken from a shrinking pool (exactly one number of the generator each).
  enum class Distinct { Rejection, Pool } distinct;
  // The seeding step hands gProblemSeed to Rnd, so a positive seed restarts the fixed sequence.
  bool seedsGenerator;
  // InitAnswerChoices clears P.
  bool clearsPermutation;
  // The order of boxes A..D: DrawDistinctNumbers(3, 4) and the one left; the permutation
  // DrawDistinctNumbers(4) leaves in P; DrawDistinctNumbers(4, 4); or slots 1..4 as they are.
  enum class BoxOrder { ThreeDrawsAndTheRest, PermutationInP, FourDistinctDraws, Fixed } boxOrder;
  ValueSeparation valueSeparation;
  TextSeparation textSeparation;
  // A response that is not a letter of a shown box is not taken: the wait starts again.
  bool refusesOtherResponses;
  // The answer wait's row, this far below rowValue, unless the module sets waitRow; unset: the
  // cursor stays where the question left it.
  std::optional<double> waitRowBelowQuestion;
  // After an explanation the problem heading comes back; otherwise the explanation's stays.
  bool problemHeadingAfterExplanation;
  // The codes left in gProblemSeed on leaving for the practice menu or the main menu, and after
  // the last problem of a test.
  double practiceMenuSeed, mainMenuSeed, lastTestSeed;
  // The seed a test problem that is not the last leaves for the next one: the seeding step's, or
  // Int(|sin(seed)| * 29500 + 500), or Int(Rnd(-seed) * 29000 + 1000).
  enum class NextTestSeed { Kept, FromSine, FromRestart } nextTestSeed;
};

namespace {

using Rules = GenerationRules;
using Generation = LetterAnswerFrame::Generation;

// One row per generation, in the order of Generation.
// clang-format off
constexpr std::array<GenerationRules, 4> kGenerations = {{
    // A
    {.numberText = Rules::NumberText::Plain, .alwaysTextChoices = false,
     .numbers = Rules::Numbers::Count, .distinct = Rules::Distinct::Rejection,
     .seedsGenerator = true, .clearsPermutation = false,
     .boxOrder = Rules::BoxOrder::ThreeDrawsAndTheRest,
     .valueSeparation = ValueSeparation::UntilClear, .textSeparation = TextSeparation::RaiseByTen,
     .refusesOtherResponses = true, .waitRowBelowQuestion = 5, .problemHeadingAfterExplanation = true,
     .practiceMenuSeed = -3, .mainMenuSeed = -2, .lastTestSeed = -1,
     .nextTestSeed = Rules::NextTestSeed::Kept},
    // B
    {.numberText = Rules::NumberText::SignedThreeDecimals, .alwaysTextChoices = false,
     .numbers = Rules::Numbers::FiveThenCoins, .distinct = Rules::Distinct::Rejection,
     .seedsGenerator = true, .clearsPermutation = true,
     .boxOrder = Rules::BoxOrder::PermutationInP,
     .valueSeparation = ValueSeparation::ThreePassesThenKeySlot, .textSeparation = TextSeparation::RaiseByTen,
     .refusesOtherResponses = false, .waitRowBelowQuestion = 6, .problemHeadingAfterExplanation = true,
     .practiceMenuSeed = -3, .mainMenuSeed = -2, .lastTestSeed = -1,
     .nextTestSeed = Rules::NextTestSeed::Kept},
    // C
    {.numberText = Rules::NumberText::PlainThreeDecimals, .alwaysTextChoices = false,
     .numbers = Rules::Numbers::CountThenCoins, .distinct = Rules::Distinct::Pool,
     .seedsGenerator = false, .clearsPermutation = false,
     .boxOrder = Rules::BoxOrder::FourDistinctDraws,
     .valueSeparation = ValueSeparation::ThreePasses, .textSeparation = TextSeparation::RaiseLaterKeepingUnit,
     .refusesOtherResponses = false, .waitRowBelowQuestion = std::nullopt, .problemHeadingAfterExplanation = false,
     .practiceMenuSeed = -1, .mainMenuSeed = -3, .lastTestSeed = -2,
     .nextTestSeed = Rules::NextTestSeed::FromSine},
    // Type15: four text choices in the module's order, nothing moved apart.
    {.numberText = Rules::NumberText::Plain, .alwaysTextChoices = true,
     .numbers = Rules::Numbers::Count, .distinct = Rules::Distinct::Rejection,
     .seedsGenerator = false, .clearsPermutation = false,
     .boxOrder = Rules::BoxOrder::Fixed,
     .valueSeparation = ValueSeparation::None, .textSeparation = TextSeparation::None,
     .refusesOtherResponses = false, .waitRowBelowQuestion = std::nullopt, .problemHeadingAfterExplanation = false,
     .practiceMenuSeed = -1, .mainMenuSeed = -3, .lastTestSeed = -2,
     .nextTestSeed = Rules::NextTestSeed::FromRestart},
}};
// clang-format on

const GenerationRules& RulesOf(Generation g) { return kGenerations[static_cast<size_t>(g)]; }

}  // namespace

void SeparateChoiceValues(Generation g, std::array<double, 6>& V, int keyIndex, bool keyIsE, double step) {
  SeparateValues(RulesOf(g).valueSeparation, V, keyIndex, keyIsE, step);
}

LetterAnswerFrame::LetterAnswerFrame(ServedType<records::AnswerBy::Letter> served, Generation generation)
    : ProblemCycle(served.type), rules_(RulesOf(generation)) {}

void LetterAnswerFrame::ShowProblemHeading() { ProblemHeading(InTest(), typeValue); }

void LetterAnswerFrame::ShowExplanationHeading() { ExplanationHeading(typeValue, explanation); }

std::string LetterAnswerFrame::NumberText(double value) const {
  switch (rules_.numberText) {
    case Rules::NumberText::SignedThreeDecimals: return platform::Str(display::RoundTo3(value));
    case Rules::NumberText::PlainThreeDecimals: return platform::Format(display::RoundTo3(value));
    case Rules::NumberText::Plain: break;
  }
  return display::NumToText(value);
}

std::string LetterAnswerFrame::BoxText(int slot) const {
  const auto s = static_cast<size_t>(slot);
  if (textChoices || rules_.alwaysTextChoices) return choiceText[s];
  return NumberText(V[s]);
}

void LetterAnswerFrame::PrintChoiceBox(int box, int slot) {
  display::LocateAnswer(box, 12, 55);
  display::vqPrintExponentExpression(box, BoxText(slot), 14);
}

void LetterAnswerFrame::DrawNumbers(int count, int hi) {
  lastDrawCount_ = count;
  lastDrawLimit_ = hi;
  auto drawCoins = [this] {
    for (size_t c = 1; c <= 3; ++c) coins[c] = static_cast<int>(std::floor(2 * static_cast<double>(Rnd())));
  };
  if (rules_.numbers != Rules::Numbers::FiveThenCoins) {
    for (size_t i = 1; i <= static_cast<size_t>(std::max(count, 0)); ++i)
      R[i] = std::floor(static_cast<double>(Rnd()) * hi);
    if (rules_.numbers == Rules::Numbers::CountThenCoins) drawCoins();
    return;
  }
  const int h = std::abs(hi);
  for (size_t i = 1; i <= 5; ++i) R[i] = std::floor(static_cast<double>(Rnd()) * h);
  drawCoins();
  if (hi <= 0) {
    for (size_t i = 1; i <= 5; ++i) {
      if (R[i] == 0) R[i] = 1;
      for (size_t j = 1; j < i; ++j)
        if (R[i] == R[j]) R[i] += 1;
    }
  }
}

void LetterAnswerFrame::DrawDistinctNumbers(int count, int hi) {
  lastDrawCount_ = count;
  lastDrawLimit_ = hi;
  if (rules_.distinct == Rules::Distinct::Pool) {
    const std::vector<int> drawn = DrawPermutation(hi, count);
    for (int i = 1; i <= count; ++i) R[static_cast<size_t>(i)] = drawn[static_cast<size_t>(i)];
    return;
  }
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
  const std::vector<int> drawn = DrawPermutation(hi, hi);
  for (int i = 1; i <= hi; ++i) P[static_cast<size_t>(i)] = drawn[static_cast<size_t>(i)];
}

void LetterAnswerFrame::InitAnswerChoices() {
  for (size_t i = 1; i <= 4; ++i) text[i] = " ";
  text[5] = text[6] = "+";
  keyWord = KeyWord::FollowBoxOrder;
  choiceAction = Option::Record;
  if (rules_.clearsPermutation) P.fill(0);
}

void LetterAnswerFrame::SeedingStep() {
  if (rules_.seedsGenerator) Rnd(gProblemSeed);
  gProblemSeed = std::fabs(gProblemSeed);
}

void LetterAnswerFrame::Keep(bool store) {
  if (!kept_) return;
  KeptValues& k = *kept_;
  if (store) {
    k.R = R, k.P = P, k.coins = coins, k.V = V, k.text = text, k.choiceText = choiceText;
  } else {
    R = k.R, P = k.P, coins = k.coins, V = k.V, text = k.text, choiceText = k.choiceText;
  }
}

void LetterAnswerFrame::Run(int problemType) {
  typeValue = problemType;
  ClearProblemWindow();
  gProblemSeed = -gProblemSeed;
  EndUnlessServed(typeValue);
  TypeSetUp();
  Keep(false);
  switch (RunCycle()) {
    case Option::Record: break;
    case Option::MainMenu: gProblemSeed = rules_.mainMenuSeed; break;
    default: gProblemSeed = rules_.practiceMenuSeed; break;
  }
  Keep(true);
}

Option LetterAnswerFrame::Answer() {
  BuildAnswerChoices();
  return choiceAction;
}

void LetterAnswerFrame::DrawProblem() {
  for (int textRedraws = 0;;) {
    SeedingStep();
    if (initEachProblem) InitAnswerChoices();
    drawAgain_ = false;
    Generate();
    if (drawAgain_) continue;
    // A formula is never shown as a bare number: a problem whose repeated texts would need that
    // is drawn again (a module that always repeated one would fall back to the number).
    if (RepeatTurnsTextIntoNumber() && ++textRedraws < 1000) continue;
    return;
  }
}

bool LetterAnswerFrame::RepeatTurnsTextIntoNumber() const {
  return textChoices && keyWord != KeyWord::ModulesOwnBoxes &&
         SeparationLosesAFormula(rules_.textSeparation, choiceText, keyIndex);
}

void LetterAnswerFrame::BuildAnswerChoices() {
  if (choiceAction != Option::TryAgain) OrderBoxes();
  if (keyWord != KeyWord::ModulesOwnBoxes) FillBoxes();
  if (waitRow)
    display::SetTextPos(*waitRow, 1);
  else if (rules_.waitRowBelowQuestion)
    display::SetTextPos(rowValue + *rules_.waitRowBelowQuestion, 1);
  WaitForLetter();

  keyLetter = keyWord == KeyWord::NoneOfTheAbove
                  ? "E"
                  : std::string(1, static_cast<char>('A' - 1 + FirstPositionOf(boxOrder, 4, keyIndex, 5)));
  keyWord = keyLetter == "E" ? KeyWord::NoneOfTheAbove : KeyWord::FollowBoxOrder;

  if (InTest()) {
    choiceAction = Option::Record;
    return;
  }
  ShowAnswerResult(keyLetter == response_ ? kAnswerRight : kAnswerWrong, typeValue);
  choiceAction = gFeedbackChoice;
}

void LetterAnswerFrame::OrderBoxes() {
  boxOrder = {0, 1, 2, 3, 4, 5};
  if (keyWord == KeyWord::AllFiveInOrder || keyWord == KeyWord::ModulesOwnBoxes || fixedBoxOrder) return;
  switch (rules_.boxOrder) {
    case Rules::BoxOrder::ThreeDrawsAndTheRest:
      DrawDistinctNumbers(3, 4);
      for (size_t k = 1; k <= 3; ++k) boxOrder[k] = static_cast<int>(R[k]);
      boxOrder[4] = 10 - boxOrder[1] - boxOrder[2] - boxOrder[3];
      return;
    case Rules::BoxOrder::PermutationInP:
      DrawDistinctNumbers(4);
      for (size_t k = 1; k <= 4; ++k) boxOrder[k] = P[k];
      return;
    case Rules::BoxOrder::FourDistinctDraws:
      DrawDistinctNumbers(4, 4);
      for (size_t k = 1; k <= 4; ++k) boxOrder[k] = static_cast<int>(R[k]);
      return;
    case Rules::BoxOrder::Fixed: return;
  }
}

void LetterAnswerFrame::FillBoxes() {
  display::gChoiceCount = boxCount;
  answerLayout.Apply();
  display::ShowAnswerBoxes();
  gAnswerClickMode = AnswerMode();
  if (choiceAction != Option::TryAgain) {
    if (textChoices)
      SeparateTexts(rules_.textSeparation, choiceText, keyIndex);
    else
      SeparateValues(rules_.valueSeparation, V, keyIndex, keyWord == KeyWord::NoneOfTheAbove, separationStep);
  }
  const int lettered = std::min(keyWord == KeyWord::AllFiveInOrder ? 5 : 4, boxCount);
  for (int k = 1; k <= lettered; ++k) {
    display::gAnswerYOffset = k == 5 ? 0 : letteredYOffset;
    PrintChoiceBox(k, boxOrder[static_cast<size_t>(k)]);
  }
  if (keyWord != KeyWord::AllFiveInOrder && boxCount == 5) NoneOfTheAbove(noneYOffset);
}

void LetterAnswerFrame::WaitForLetter() {
  for (;;) {
    WaitForAnswer();
    response_ = gResponse;
    if (!rules_.refusesOtherResponses) return;
    const char c = response_.empty() ? ' ' : response_[0];
    if ((c >= 'A' && c <= 'D') || (c == 'E' && boxCount == 5)) return;
    if (redrawOnRefusal) DrawNumbers(lastDrawCount_, lastDrawLimit_);
  }
}

Option LetterAnswerFrame::AfterExplanation() {
  if (rules_.problemHeadingAfterExplanation) ShowProblemHeading();
  HideExplanationWindow();
  ShowOptionsAfterExplanation(typeValue);
  choiceAction = gFeedbackChoice;
  return choiceAction;
}

void LetterAnswerFrame::RecordTestAnswer() {
  ++gTestResultCount;
  const auto n = static_cast<size_t>(gTestResultCount);
  gTestAnswers.at(n) = response_;
  gTestCorrectAnswers.at(n) = keyLetter;
  gTestProblemTypes.at(n) = typeValue;
  // The test number is compared as the next problem's; the runner sets it before each call.
  if (gTestProblemNumber >= gTestLength) {
    gProblemSeed = rules_.lastTestSeed;
    return;
  }
  switch (rules_.nextTestSeed) {
    case Rules::NextTestSeed::Kept: return;
    case Rules::NextTestSeed::FromSine:
      gProblemSeed = std::floor(std::fabs(std::sin(gProblemSeed)) * 29500 + 500);
      return;
    case Rules::NextTestSeed::FromRestart:
      gProblemSeed = std::floor(static_cast<double>(Rnd(-gProblemSeed)) * 29000 + 1000);
      return;
  }
}

}  // namespace shell
