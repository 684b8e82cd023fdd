#include "shell/Frames.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace shell {

using platform::Rnd;

void AnswerLayout::Apply() const {
  display::picAnswerSetParameters(type, row1, col1, col2, col3, width, height, gap, fontName, fontSize, yOffset);
}

std::vector<int> DrawPermutation(int n, int count) {
  std::vector<int> pool(static_cast<size_t>(std::max(n, 0)) + 1);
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

// "None of the above" in box 5, at the cursor.
void NoneOfTheAboveText() {
  display::SetAnswerFont(5, "Times New Roman", true, 18);
  display::PrintAnswerText(5, "None of the above");
  display::ResetAnswerFont(5);
}

void NoneOfTheAbove(double yOffset) {
  display::gAnswerYOffset = yOffset;
  display::LocateAnswer(5, 12, 55);
  NoneOfTheAboveText();
}

// A frame answers in one way; the shell expects the type's own. Disagreeing, the module could
// never be answered (or be judged by the wrong rule), so the program stops with a message.
void RequireAnswerMode(int type, int frameMode) {
  const int expected = GetResponseMode(type);
  if (expected == frameMode) return;
  auto way = [](int mode) { return mode == 2 ? std::string("box numbers") : std::string("box letters"); };
  platform::MsgBox("Problem type " + std::to_string(type) + " is answered with " + way(expected) +
                   ", but its module takes " + way(frameMode) + ".");
  platform::EndProgram();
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

void IndexAnswerFrame::PrintNoneOfTheAbove() { NoneOfTheAboveText(); }

void IndexAnswerFrame::ClearProblemState() {
  problemValues.fill(0);
  problemTexts.fill("");
}

void IndexAnswerFrame::Run() {
  typeValue = gProblemType;
  gFeedbackChoice = 4;
  ClearProblemWindow();
  Start();
  RequireAnswerMode(typeValue, 2);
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
        return;
      case 1: newProblem = false; continue;
      case 2: newProblem = true; continue;
      case 5: gReturnToMainMenu = 1; [[fallthrough]];
      default:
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
  if (gFeedbackChoice != 1 && !ownBoxOrder) {
    boxOrder = {0, 1, 2, 3, 4, 5};
    if (choiceMode >= 0) {
      const int n = choiceMode == 3 ? 5 : 4;
      const std::vector<int> perm = DrawPermutation(n, n);
      for (int k = 1; k <= n; ++k) boxOrder[static_cast<size_t>(k)] = perm[static_cast<size_t>(k)];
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
    if (k == 5 && std::abs(choiceMode) == 2)
      PrintNoneOfTheAbove();
    else
      PrintChoice(k, boxOrder[static_cast<size_t>(k)]);
  }
  WaitForAnswer();
  answerText = gResponse;
  answerNumber = static_cast<int>(platform::Val(answerText));
  if (gTestMode == 1) {
    gFeedbackChoice = 0;
    return;
  }
  const bool right = answerNumber >= 1 && answerNumber <= 5 && boxOrder[static_cast<size_t>(answerNumber)] == keyIndex;
  ShowAnswerResult(right ? -1 : 0, typeValue);
  StoreFeedbackChoice();
}

void IndexAnswerFrame::StoreFeedbackChoice() {
  if (gFeedbackChoice != 1 && gFeedbackChoice != 3) ClearProblemState();
}

void IndexAnswerFrame::AfterExplanation() {
  ShowProblemHeading();
  HideExplanationWindow();
  ShowOptionsAfterExplanation(typeValue);
  StoreFeedbackChoice();
}

void IndexAnswerFrame::RecordTestAnswer() {
  const int right = FirstPositionOf(boxOrder, 5, keyIndex, 0);
  ++gTestResultCount;
  const auto n = static_cast<size_t>(gTestResultCount);
  gTestAnswers.at(n) = answerText;
  gTestCorrectAnswers.at(n) = display::NumToText(right);
  gTestProblemTypes.at(n) = display::NumToText(typeValue);
  if (raiseTestListIndex) ++gTestListIndex;
}

// ---- Letter-answer frame ---------------------------------------------------------------------

namespace {

std::map<std::string, KeptValues>& KeptStore() {
  static std::map<std::string, KeptValues> store;
  return store;
}

// Where the leading number of a choice text ends: from, just past its sign, equals to when the
// text has no leading number (a formula such as "x+1").
struct LeadingNumber {
  size_t lead = 0, from = 0, to = 0;
  bool Present() const { return to > from; }
};

LeadingNumber FindLeadingNumber(const std::string& s) {
  LeadingNumber n;
  size_t p = s.find_first_not_of(' ');
  if (p == std::string::npos) return {s.size(), s.size(), s.size()};
  n.lead = p;
  if (s[p] == '-' || s[p] == '+') ++p;
  n.from = p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  if (p < s.size() && s[p] == '.') ++p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  n.to = s.substr(n.from, p - n.from) == "." ? n.from : p;
  return n;
}

// A repeated text choice with its leading number raised by 10 and the rest (a unit) kept:
// "20 degrees" becomes "30 degrees", " 7" becomes " 17". Without a leading number it becomes the
// signed form of 10; the frame draws such a problem again before it is shown.
std::string RaisedKeepingUnit(const std::string& s) {
  const LeadingNumber n = FindLeadingNumber(s);
  if (!n.Present()) return platform::Str(10.0);
  std::string number = platform::Str(platform::Val(s.substr(n.lead, n.to - n.lead)) + 10);
  if (number[0] == ' ') number.erase(0, 1);
  return s.substr(0, n.lead) + number + s.substr(n.to);
}

// Generation A's rule: a plain number becomes its signed form + 10, a number with more after it
// keeps the rest.
std::string RaisedByTen(const std::string& s) {
  const LeadingNumber n = FindLeadingNumber(s);
  if (n.Present() && s.find_first_not_of(' ', n.to) != std::string::npos) return RaisedKeepingUnit(s);
  return platform::Str(platform::Val(s) + 10);
}

}  // namespace

KeptValues& KeptFor(const std::string& module) { return KeptStore()[module]; }

void ForgetKeptValues() { KeptStore().clear(); }

LetterAnswerFrame::LetterAnswerFrame(Generation generation) : generation_(generation) {
  if (generation == Generation::C || generation == Generation::Type15)
    seedCodes = {.practiceMenu = -1, .mainMenu = -3, .lastTest = -2};
}

void LetterAnswerFrame::ShowProblemHeading() { ProblemHeading(testFlag, typeValue); }

void LetterAnswerFrame::ShowExplanationHeading() { ExplanationHeading(typeValue, explanation); }

std::string LetterAnswerFrame::NumberText(double value) const {
  switch (generation_) {
    case Generation::B: return platform::Str(display::RoundTo3(value));
    case Generation::C: return platform::Format(display::RoundTo3(value));
    default: return display::NumToText(value);
  }
}

std::string LetterAnswerFrame::BoxText(int slot) const {
  const auto s = static_cast<size_t>(slot);
  if (choiceKind > 0 || generation_ == Generation::Type15) return choiceText[s];
  return NumberText(V[s]);
}

void LetterAnswerFrame::PrintChoiceBox(int box, int slot) {
  display::LocateAnswer(box, 12, 55);
  display::vqPrintExponentExpression(box, BoxText(slot), 14);
}

void LetterAnswerFrame::DrawNumbers(int count, int hi) {
  lastDrawCount_ = count;
  lastDrawLimit_ = hi;
  if (generation_ != Generation::B) {
    for (int i = 1; i <= count; ++i) R[static_cast<size_t>(i)] = std::floor(static_cast<double>(Rnd()) * hi);
    if (generation_ == Generation::C)
      for (int c = 1; c <= 3; ++c) coins[static_cast<size_t>(c)] = static_cast<int>(std::floor(2 * static_cast<double>(Rnd())));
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
  lastDrawCount_ = count;
  lastDrawLimit_ = hi;
  if (generation_ == Generation::C) {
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
  if (presetTextTable) {
    for (size_t i = 1; i <= 4; ++i) text[i] = " ";
    text[5] = text[6] = "+";
  } else {
    answerLabels = {"", " ", " ", " ", " ", "+", "+"};
  }
  choiceLetters = {"", "A", "B", "C", "D", "E", "F", "O"};
  keyWord = " ";
  choiceAction = 0;
  if (generation_ == Generation::B) P.fill(0);
}

void LetterAnswerFrame::SeedingStep() {
  // A stored positive seed restarts the generator's fixed sequence.
  if (generation_ == Generation::A || generation_ == Generation::B) Rnd(gProblemSeed);
  gProblemSeed = std::fabs(gProblemSeed);
}

void LetterAnswerFrame::Keep(bool store) {
  if (keepValuesAs.empty()) return;
  KeptValues& k = KeptFor(keepValuesAs);
  if (store) {
    k.R = R, k.P = P, k.coins = coins, k.V = V, k.text = text, k.choiceText = choiceText;
  } else {
    R = k.R, P = k.P, coins = k.coins, V = k.V, text = k.text, choiceText = k.choiceText;
  }
}

void LetterAnswerFrame::Run() {
  RunProblems();
  Keep(true);
}

void LetterAnswerFrame::RunProblems() {
  typeValue = gProblemType;
  testFlag = 0;
  typeText = display::NumToText(typeValue);
  ClearProblemWindow();
  gProblemSeed = -gProblemSeed;
  typeValue = static_cast<int>(platform::Val(typeText));
  testFlag = gTestLength != 0 ? 1 : 0;
  RequireAnswerMode(typeValue, 1);
  if (!TypeSetUp(typeValue)) platform::EndProgram(false);
  Keep(false);
  bool newProblem = true;
  for (;;) {
    if (newProblem) {
      // A formula is never shown as a bare number: a problem whose repeated texts would need
      // that is drawn again (a module that always repeated one would fall back to the number).
      for (int attempt = 0; attempt < 1000; ++attempt) {
        SeedingStep();
        if (initEachProblem) InitAnswerChoices();
        Generate();
        if (!RepeatTurnsTextIntoNumber()) break;
      }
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
      case 0: RecordTestAnswer(); return;
      case 1: newProblem = false; continue;
      case 2: newProblem = true; continue;
      case 5:
        gProblemSeed = seedCodes.mainMenu;
        gReturnToMainMenu = 1;
        return;
      default: gProblemSeed = seedCodes.practiceMenu; return;
    }
  }
}

void LetterAnswerFrame::Separate() { SeparateChoiceValues(generation_, V, keyIndex, keyWord == "E", separationStep); }

void SeparateChoiceValues(LetterAnswerFrame::Generation g, std::array<double, 6>& V, int keyIndex, bool keyIsE,
                          double step) {
  using Generation = LetterAnswerFrame::Generation;
  // A step of 0 would never move a repeated value apart; one whole unit does.
  if (step == 0) step = 1;
  const auto key = static_cast<size_t>(keyIndex);
  const double W = key >= 1 && key <= 5 ? V[key] : 0;
  auto near = [](double a, double b, bool inclusive) {
    const double d = std::fabs(a - b);
    return inclusive ? d <= 0.01 : d < 0.01;
  };
  if (g == Generation::A) {
    if (keyIsE && key >= 1 && key <= 5) V[key] = W + step;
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
  // B and C: three passes over every pair; B then moves the true value off under "E" and makes
  // three more.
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
    if (g == Generation::B && keyIsE && !trueMoved && key >= 1 && key <= 5) {
      V[key] += step;
      trueMoved = true;
      continue;
    }
    break;
  }
}

bool LetterAnswerFrame::RepeatTurnsTextIntoNumber() {
  if (choiceKind <= 0 || keyWord == "NONE" || generation_ == Generation::Type15) return false;
  const auto before = choiceText;
  SeparateTexts();
  bool lost = false;
  for (size_t i = 1; i <= 4; ++i)
    lost = lost || (choiceText[i] != before[i] && !FindLeadingNumber(before[i]).Present());
  choiceText = before;
  return lost;
}

void LetterAnswerFrame::SeparateTexts() {
  const auto key = static_cast<size_t>(keyIndex);
  // Texts that differ only by blanks read alike in the boxes.
  auto same = [this](size_t i, size_t j) {
    return platform::Trim(choiceText[i]) == platform::Trim(choiceText[j]);
  };
  if (generation_ == Generation::C) {
    // Each slot but the key against the slots before it and against the key, until no two
    // boxes read alike: the later slot (never the key) moves, and a unit after its number stays.
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t i = 1; i <= 4; ++i) {
        if (i == key) continue;
        for (size_t j = 1; j <= 4; ++j)
          if (j != i && (j < i || j == key) && same(i, j)) {
            choiceText[i] = RaisedKeepingUnit(choiceText[i]);
            moved = true;
          }
      }
    }
    return;
  }
  // A repeat becomes its number + 10 in the signed form and is checked again from the start.
  for (size_t i = 1; i <= 4; ++i) {
    if (i == key) continue;
    for (size_t j = 1; j <= 4; ++j)
      if (j != i && same(i, j)) {
        choiceText[i] = RaisedByTen(choiceText[i]);
        j = 0;
      }
  }
}

void LetterAnswerFrame::BuildAnswerChoices() {
  if (generation_ == Generation::A) {
    if (keyWord == "e") keyWord = "E";
    if (keyWord == "all") keyWord = "ALL";
  }
  const bool fixed = keyWord == "ALL" || keyWord == "NONE" || fixedBoxOrder || generation_ == Generation::Type15;
  if (choiceAction != 1) {
    boxOrder = {0, 1, 2, 3, 4, 5};
    if (!fixed) {
      if (generation_ == Generation::B) {
        DrawDistinctNumbers(4);
        for (size_t k = 1; k <= 4; ++k) boxOrder[k] = P[k];
      } else if (generation_ == Generation::C) {
        DrawDistinctNumbers(4, 4);
        for (size_t k = 1; k <= 4; ++k) boxOrder[k] = static_cast<int>(R[k]);
      } else {
        DrawDistinctNumbers(3, 4);
        boxOrder[1] = static_cast<int>(R[1]);
        boxOrder[2] = static_cast<int>(R[2]);
        boxOrder[3] = static_cast<int>(R[3]);
        boxOrder[4] = 10 - boxOrder[1] - boxOrder[2] - boxOrder[3];
      }
    }
  }
  if (keyWord != "NONE") {
    display::gChoiceCount = boxCount;
    answerLayout.Apply();
    display::ShowAnswerBoxes();
    gAnswerClickMode = GetResponseMode(typeValue);
    if (choiceAction != 1 && generation_ != Generation::Type15) {
      if (choiceKind > 0)
        SeparateTexts();
      else
        Separate();
    }
    const int lettered = std::min(keyWord == "ALL" ? 5 : 4, boxCount);
    for (int k = 1; k <= lettered; ++k) {
      display::gAnswerYOffset = k == 5 ? 0 : letteredYOffset;
      PrintChoiceBox(k, boxOrder[static_cast<size_t>(k)]);
    }
    if (keyWord != "ALL" && boxCount >= 5 && choiceKind != -1 && choiceKind != 4) NoneOfTheAbove(noneYOffset);
  }

  if (waitRow)
    display::SetTextPos(*waitRow, 1);
  else if (generation_ == Generation::A)
    display::SetTextPos(rowValue + 5, 1);
  else if (generation_ == Generation::B)
    display::SetTextPos(rowValue + 6, 1);
  WaitForLetter();

  if (keyWord != "E") keyWord = std::string(1, static_cast<char>('A' - 1 + FirstPositionOf(boxOrder, 4, keyIndex, 5)));
  keyLetter = keyWord;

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
    if (generation_ != Generation::A) return;
    const char c = answerText.empty() ? ' ' : answerText[0];
    const bool eRefused = choiceKind == -1 || choiceKind == 4;
    if ((c >= 'A' && c <= 'D') || (c == 'E' && !eRefused)) return;
    if (redrawOnRefusal) DrawNumbers(lastDrawCount_, lastDrawLimit_);
  }
}

void LetterAnswerFrame::AfterExplanation() {
  // C and Type15 leave the explanation heading on the lesson panel.
  if (generation_ == Generation::A || generation_ == Generation::B) ShowProblemHeading();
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
  // The test number is compared as the next problem's; the runner sets it before each call.
  if (gTestProblemNumber >= gTestLength) {
    gProblemSeed = seedCodes.lastTest;
    return;
  }
  // A seed for the next problem, fixed by this one's.
  if (generation_ == Generation::C)
    gProblemSeed = std::floor(std::fabs(std::sin(gProblemSeed)) * 29500 + 500);
  else if (generation_ == Generation::Type15)
    gProblemSeed = std::floor(static_cast<double>(Rnd(-gProblemSeed)) * 29000 + 1000);
}

}  // namespace shell
