// Problem types 18 and 25. Type 18, exponent rules: a power expression and three expressions
// that may equal it, shown as two lines (exponents one row above their bases); box D is always
// "None of the above". Type 25, simplifying radicals: the sum or product of two square-root
// terms and four terms that may equal it; its explanation is worked out line by line.
#include "problems/algebra/VNK18.h"

#include "problems/Entries.h"

#include "display/DisplayState.h"
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace problems {

// Builds both lines in one pass. After each caret, base and exponent have the same length, so
// every raised character sits over a blank in base. Trace "X^12": base "X  ", exponent " 12".
// Trace "X^(Y+Z)": base "X   ", exponent " Y+Z". Text after the last caret goes into base only.
ExponentLines SplitExponentLines(const std::string& s) {
  ExponentLines out;
  size_t p = 0, q = 0;  // 0-based: the start of the unread text, the search position
  for (;;) {
    q = s.find('^', q);
    if (q == std::string::npos) {
      out.base += s.substr(p);
      return out;
    }
    out.base += s.substr(p, q - p) + " ";
    // The q - p blanks cover the base characters just copied, and the raised character goes over
    // the blank just added to base.
    out.exponent += std::string(q - p, ' ') + s.substr(q + 1, 1);
    // p skips the caret and the character already raised; q moves onto that character so the tests
    // below look at it and at what follows it.
    p = q + 2;
    q = q + 1;
    if (s[q] != '(') {
      // Digits right after the first raised character are raised too, each with a blank under it
      // in base, so "X^12" raises both digits.
      while (q + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[q + 1]))) {
        out.base += " ";
        out.exponent += s[q + 1];
        ++q;
        ++p;
      }
      continue;
    }
    // A bracketed exponent is raised whole, without its brackets.
    q = s.find(')', q);
    // Drops the "(" that was raised above, so the bracket's contents are raised without it.
    out.exponent.pop_back();
    out.exponent += s.substr(p, q - p);
    // Pads base to the exponent's length so the text after the ")" starts beyond the raised part.
    out.base.resize(out.exponent.size(), ' ');
    p = q + 1;
  }
}

namespace vnk18 {
namespace {

using platform::Replace;

// A square-root term: "-" for a negative coefficient, its digits unless 1, "\/", the radicand's
// digits unless 1; 0 is "0".
std::string RadicalTermText(int c, int n) {
  // Examples: (-3, 12) gives "-3\/12", (1, 1) gives "\/", and (2, 1) gives "2\/".
  if (c == 0) return "0";
  return (c < 0 ? "-" : "") + (std::abs(c) == 1 ? std::string() : std::to_string(std::abs(c))) + "\\/" +
         (n == 1 ? std::string() : std::to_string(n));
}

// The line over a radical line: "_" over every radicand character, blanks elsewhere.
std::string OverbarLine(const std::string& line) {
  // Trace "2\/12+3\/5": the digits 1 and 2 after the first sign and the 5 after the second get
  // "_", so the bar line is "   __    _".
  std::string bar(line.size(), ' ');
  bool radicand = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "\\/") == 0) {
      radicand = true;
      // The extra step skips the sign's second character, so the two-character sign is read as
      // one.
      ++i;
      continue;
    }
    // A radicand ends at the first non-digit, and overbars stay off until the next sign.
    radicand = radicand && std::isdigit(static_cast<unsigned char>(line[i]));
    if (radicand) bar[i] = '_';
  }
  return bar;
}

// QuestionLine keeps only the part after "\r", and Explain separates the two parts at it.
std::string RadicalLine(const std::string& line) { return OverbarLine(line) + "\r" + line; }

// Type 18: exponent rules.
class Vnk18 final : public shell::LetterAnswerFrame {
 public:
  Vnk18() : LetterAnswerFrame(18, Generation::A) { initEachProblem = false; }

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void AskJoinedPower(int ruleKind);
  void AskSignsAndReciprocals();
  void AskZeroAndOne();
  void ShowFourChoiceBoxes();
  // Maps a pick slot 1..3 to its drawn symbol through symbolPick.
  const std::string& Symbol(int pick) const {
    return powerSymbols[static_cast<size_t>(symbolPick[static_cast<size_t>(pick)])];
  }

  // Slots 1..3 hold letters, 4 and 5 exponent numbers, and 6 to 9 the operators set by
  // AskJoinedPower; slot 0 is unused.
  std::array<std::string, 10> powerSymbols{};
  // Entries 1..3 index powerSymbols, so a value above 3 picks a number and 3 or below a letter.
  std::array<int, 4> symbolPick{};
  // Set only by AskSignsAndReciprocals, when the base is negated and the exponent is a letter.
  std::string parityWord;
  std::string question;  // the power the student is asked about, in exponent markup
  // "Try problem again" shows the key of the first showing: the retry stays within one call, and
  // the next showing clears the flag, so neither value outlives the call.
  int keepKeyFlag = 0;
  // The box key found at the first showing, restored on a retry.
  int savedKeyIndex = 0;
};

// Type 25: simplifying radicals.
class Vnk25 final : public shell::LetterAnswerFrame {
 public:
  Vnk25() : LetterAnswerFrame(25, Generation::A) { initEachProblem = false; }

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  void PrintChoiceBox(int box, int slot) override;

 private:
  void DrawRadicalTerms();
  void FormatRadicalTerm(int k) {
    const auto i = static_cast<size_t>(k);
    choiceText[i] = RadicalTermText(radicalCoefficient[i], radicalRadicand[i]);
  }
  void SetTerm(int k, int c, int radicand) {
    radicalCoefficient[static_cast<size_t>(k)] = c;
    radicalRadicand[static_cast<size_t>(k)] = radicand;
  }
  std::string QuestionLine() const;

  // 1 builds a product; Explain treats 0 as a sum.
  int radicalForm = 0;
  // For a product, entries 1..3 are radicand factors and 4 and 5 the coefficients; for a sum, 1..4
  // are the factors g1..g4.
  std::array<int, 6> radicalFactor{};
  // Terms 1 to 5 are the candidate answers, and 6 and 7 the question's two terms.
  std::array<int, 8> radicalCoefficient{}, radicalRadicand{};
  // Choices 1 to 4 in the radical printers' markup, built in PoseQuestion and printed by
  // PrintChoiceBox.
  std::array<std::string, 5> radicalChoiceText{};
  std::string operatorText;
  // A sum's two simplified coefficients and their common radicand.
  int firstCoefficient = 0, secondCoefficient = 0, commonRadicand = 0;
};

// ---- Type 18 -------------------------------------------------------------------------------

void Vnk18::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedPage, .lines = 20};
  boxCount = 4;  // its own four boxes (ShowFourChoiceBoxes)
}

void Vnk18::Generate() {
  display::gWrapWidth = 37;
  shell::SetAnswerBoxFontSize(0);
  DrawNumbers(1, 2);
  for (int i = 1; i <= 3; ++i)
    powerSymbols[static_cast<size_t>(i)] = platform::Chr(64 + 23 * static_cast<int>(R[1]) + i);
  DrawDistinctNumbers(2, 30);
  // Two different drawn values, each raised by one, become the number symbols.
  powerSymbols[4] = std::to_string(static_cast<int>(R[1]) + 1);
  powerSymbols[5] = std::to_string(static_cast<int>(R[2]) + 1);
  // Exponents 2 and 4 together would make one rule look like another.
  if (R[1] + R[2] == 4) powerSymbols[4] = "3";
  DrawDistinctNumbers(3, 5);
  for (size_t i = 1; i <= 3; ++i) symbolPick[i] = static_cast<int>(R[i]);
  textChoices = true;
  DrawNumbers(1, 7);
  // Halving pairs up the draws: kinds 0 and 1 go to AskJoinedPower, 2 to AskSignsAndReciprocals,
  // and any higher kind to AskZeroAndOne.
  const int ruleKind = static_cast<int>(R[1]) / 2;
  // Cleared here so a parity sentence from an earlier problem is not shown again.
  parityWord.clear();

  if (ruleKind <= 1)
    AskJoinedPower(ruleKind);
  else if (ruleKind == 2)
    AskSignsAndReciprocals();
  else
    AskZeroAndOne();
}

// Two symbols joined by an operation: their power (ruleKind 0), or a symbol raised to them (1).
void Vnk18::AskJoinedPower(int ruleKind) {
  DrawNumbers(1, 6);
  keyIndex = static_cast<int>(R[1]) - 1;
  // A value below 1 is lifted by 2: 0 becomes 2 and -1 becomes 1.
  if (keyIndex < 1) keyIndex += 2;
  // A number and a letter always stand number first.
  if (symbolPick[2] > 3 && symbolPick[1] < 4) std::swap(symbolPick[1], symbolPick[2]);
  powerSymbols[6] = "-";
  powerSymbols[7] = "+";
  powerSymbols[8] = kDot;
  powerSymbols[9] = "/";
  // The operator is chosen so that keyIndex names the matching choice. With ruleKind 0, key 1
  // picks "/" for (a/b)^c = a^c/b^c and key 2 the dot. With ruleKind 1, key 1 picks "-" for
  // c^(a-b) = c^a/c^b, 2 picks "+", 3 the dot for c^(ab) = (c^a)^b, and 4 picks "/", which no
  // choice matches.
  std::string o = powerSymbols[static_cast<size_t>(ruleKind == 0 ? 10 - keyIndex : 5 + keyIndex)];
  // A number times a letter is written without the dot, as in "3X".
  if (o == kDot && symbolPick[2] < 4 && symbolPick[1] > 3) o.clear();
  const std::string &a = Symbol(1), &b = Symbol(2), &c = Symbol(3);
  const std::string G = "(" + a + o + b + ")";
  if (ruleKind == 0) {
    question = G + "^" + c;
    choiceText[1] = a + "^" + c + "/" + b + "^" + c;
    choiceText[2] = a + "^" + c + kDot + b + "^" + c;
    // With key 2, the "+" here is a decoy. Keys 3 and 4 mean the bracket holds "+" or "-", which
    // no expanded choice matches, so both end at key 4.
    choiceText[3] = a + "^" + c + (keyIndex == 2 || keyIndex == 3 ? "+" : "-") + b + "^" + c;
    if (keyIndex == 3) keyIndex = 4;
  } else {
    question = c + "^" + G;
    choiceText[1] = c + "^" + a + "/" + c + "^" + b;
    choiceText[2] = c + "^" + a + kDot + c + "^" + b;
    choiceText[3] = "(" + c + "^" + a + ")^" + b;
  }
  // Choice 4 is the answer whenever no other choice matches.
  choiceText[4] = "None of the above";
}

// A power with minus signs and reciprocals about it: which of four signed forms it equals.
void Vnk18::AskSignsAndReciprocals() {
  const std::string &a = Symbol(1), &b = Symbol(2);
  std::array<int, 6> f{};
  do {
    DrawNumbers(5, 2);
    for (size_t i = 1; i <= 5; ++i) f[i] = static_cast<int>(R[i]);
  } while (f[3] == 0 && f[4] == 0);
  // The key is the sign (1 plus, 2 minus) plus 2 for a reciprocal: 1 a^b, 2 -a^b, 3 1/a^b, 4
  // -1/a^b, matching the choice texts.
  keyIndex = 1;
  question.clear();
  choiceText[1] = a + "^" + b;
  choiceText[2] = "-" + choiceText[1];
  choiceText[3] = "1/" + choiceText[1];
  choiceText[4] = "-" + choiceText[3];
  if (f[1] == 1) {
    keyIndex = 2;
    question = "- ";
  }
  int reciprocalOffset = 0;
  if (f[2] == 1) {
    question += "1/";
    reciprocalOffset = 2;
  }
  std::string base = a;
  if (f[3] == 1) {
    base = "(-" + a + ")";
    // For a number exponent, a negated base flips the sign only when that number is odd; 3 -
    // keyIndex swaps 1 and 2.
    if (symbolPick[2] > 3 && std::stoi(b) % 2 != 0) keyIndex = 3 - keyIndex;
    // For a letter exponent, the parity is drawn and told to the student; only "odd" flips the
    // sign.
    if (symbolPick[2] < 4) {
      parityWord = "even";
      if (f[5] == 1) {
        parityWord = "odd";
        keyIndex = 3 - keyIndex;
      }
    }
  }
  std::string exponent = b;
  if (f[4] == 1) {
    exponent = "(-" + b + ")";
    // A negated exponent turns the power into its reciprocal, so it toggles the offset between 0
    // and 2.
    reciprocalOffset = 2 - reciprocalOffset;
  }
  question += base + "^" + exponent;
  // Trace flags 1,1,1,0 with exponent 3. The leading minus gives 2, the reciprocal gives offset 2,
  // and the odd negated base flips 2 to 1. So "- 1/(-a)^3" has key 3, "1/a^3".
  keyIndex += reciprocalOffset;
}

// An exponent of 0, 1 or -1, or 0 or 1 raised to a power.
void Vnk18::AskZeroAndOne() {
  const std::string& b = Symbol(2);
  // symbolPick[1] - 1 selects one of five forms: 0 b^0, 1 0^b, 2 1^b, 3 b^1, 4 b^(-1). Their
  // values are choices 2, 1, 2, 3 and 4.
  keyIndex = symbolPick[1] - 1;
  const std::string& e = b;
  std::string p = "0";
  if (keyIndex > 1) p = "1";
  if (keyIndex == 4) p = "(-1)";
  question = keyIndex == 0 || keyIndex > 2 ? e + "^" + p : p + "^" + e;
  if (keyIndex == 0) keyIndex = 2;
  choiceText[1] = "0";
  choiceText[2] = "1";
  choiceText[3] = e;
  choiceText[4] = "1/" + e;
}

void Vnk18::PoseQuestion() {
  // "Try problem again" shows the same boxes with the key of the first showing.
  if (choiceAction == shell::Option::TryAgain) keepKeyFlag = 1;
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("You may assume that all variables are positive.");
  display::PrintLine("");
  if (!parityWord.empty()) {
    display::PrintRichTextNarrow("You are also given that " + Symbol(2) + " is " + parityWord + ".");
    display::PrintLine("");
  }
  // Split once here and used by the print callback below.
  const ExponentLines lines = SplitExponentLines(question);
  display::PrintLine("Which of the answer choices is");
  display::PrintLine("the same as:");
  display::PrintLine("");
  display::DrawReadAs(*display::frmVNK().pnlLesson, display::gLessonX, display::gLessonY, question, [&] {
    display::PrintLine(platform::Space(15) + lines.exponent);
    display::PrintLine(platform::Space(15) + lines.base);
  });
  display::PrintLine("");
  // Showing the boxes also turns the choice key into a box key, so it must come after the question
  // is set.
  ShowFourChoiceBoxes();
}

// One worked example, the same for every problem.
void Vnk18::Explain() {
  // What stored page 25 shows, a line of it at a time.
  ShowStoredExplanation(4, 25,
                        {
                            {15, "Here are some useful identities"},
                            {49, "involving exponents:"},
                            {88, "(X*Y)^Z = X^Z*Y^Z, and (X/Y)^Z = X^Z/Y^Z"},
                            {148, "X^(Y+Z) = X^Y*X^Z, and X^(Y-Z) = X^Y/X^Z"},
                            {206, "X^(Y*Z) = (X^Y)^Z"},
                            {255, "To solve the previous problem, find the"},
                            {286, "form above that matches the one given"},
                            {317, "in the problem. Then apply the rule that"},
                            {348, "is shown above."},
                        });
}

// Shows choices 1 to 3 in boxes 1 to 3 in a drawn order and fixed text in box 4, and turns
// keyIndex from a choice number into a box number; key 4 matches no box and stays 4.
void Vnk18::ShowFourChoiceBoxes() {
  display::gChoiceCount = 4;
  shell::AnswerLayout{.row1 = 18, .width = 19, .height = 58}.Apply();
  display::ShowAnswerBoxes();
  shell::gAnswerClickMode = AnswerMode();
  if (choiceAction != shell::Option::TryAgain) {
    DrawDistinctNumbers(2, 3);
    // When the two draws are two different values of 1 to 3, 6 minus their sum is the third (3 and
    // 1 give 2). A retry keeps the order already in R.
    R[3] = 6 - R[1] - R[2];
  }
  // The key becomes the number of the box that shows it: the first such box only, since a box
  // number can itself be the number of a later box's choice.
  bool found = false;
  for (int j = 1; j <= 3; ++j) {
    const int shown = static_cast<int>(R[static_cast<size_t>(j)]);
    // Example: key 3 with order 3,1,2. Box 1 shows choice 3, so keyIndex becomes 1. Box 2 shows
    // choice 1 and would match again without found.
    if (shown == keyIndex && !found) {
      keyIndex = j;
      found = true;
    }
    const ExponentLines lines = SplitExponentLines(choiceText[static_cast<size_t>(shown)]);
    display::gAnswerYOffset = 0;
    // A choice with any raised character gets two lines, exponent at row 1 and base at row 20;
    // otherwise its base alone goes at row 13.
    if (lines.exponent.find_first_not_of(' ') != std::string::npos) {
      display::DrawReadAs(*display::frmVNK().picAnswer[static_cast<size_t>(j)], 55, 1,
                          choiceText[static_cast<size_t>(shown)], [&] {
                            display::LocateAnswer(j, 1, 55);
                            display::vqPrintExponentExpression(j, " " + lines.exponent, 14);
                            display::LocateAnswer(j, 20, 55);
                            display::vqPrintExponentExpression(j, " " + lines.base, 14);
                          });
    } else {
      display::LocateAnswer(j, 13, 55);
      display::vqPrintExponentExpression(j, " " + lines.base, 14);
    }
  }
  display::gAnswerYOffset = 0;
  display::LocateAnswer(4, 13, 55);
  display::SetAnswerFont(4, "Times New Roman", true, 18);
  display::PrintAnswerText(4, "None of the above");
  display::ResetAnswerFont(4);
  // The first showing saves the box key; a retry, flagged in PoseQuestion, restores it and clears
  // the flag.
  if (keepKeyFlag == 0) {
    savedKeyIndex = keyIndex;
  } else {
    keyIndex = savedKeyIndex;
    keepKeyFlag = 0;
  }
  rowValue = 16;
  keyWord = KeyWord::ModulesOwnBoxes;
}

// ---- Type 25 -------------------------------------------------------------------------------

void Vnk25::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 0, .headingLines = 0};
  answerLayout = {.row1 = 15.5, .width = 19};
}

void Vnk25::DrawRadicalTerms() {
  // The first value only uses up a number: the table it once picked from is never shown.
  DrawNumbers(1, 9);
  DrawNumbers(2, 2);
  // 1 builds a product, and any other value a sum.
  radicalForm = static_cast<int>(R[2]);
  if (radicalForm == 1) {
    DrawDistinctNumbers(3, 4);
    // Three different radicand factors, with a drawn 4 replaced by 5.
    for (size_t i = 1; i <= 3; ++i) radicalFactor[i] = R[i] == 4 ? 5 : static_cast<int>(R[i]);
    DrawNumbers(2, 4);
    radicalFactor[4] = static_cast<int>(R[1]) + 1;
    radicalFactor[5] = static_cast<int>(R[2]) + 1;
    const int p1 = radicalFactor[1], p2 = radicalFactor[2], p3 = radicalFactor[3], a = radicalFactor[4],
              b = radicalFactor[5];
    // a\/(p1p2) times b\/(p1p3) is ab\/(p1²p2p3) = ab·p1\/(p2p3), which is term 1 and the key;
    // terms 2 to 5 each change one part of it. Example: p1=2, p2=3, p3=5, a=2, b=3 gives 2\/6 ·
    // 3\/10 with key 12\/15.
    SetTerm(6, a, p1 * p2);
    SetTerm(7, b, p1 * p3);
    operatorText = kDot;
    SetTerm(1, a * b * p1, p2 * p3);
    SetTerm(2, a * b * p1, p2 == 1 ? 2 : p2);
    SetTerm(3, a * b, p2 * p3);
    SetTerm(4, 2 * a * b, p2 * p3);
    SetTerm(5, a * b * p1, 2 * radicalRadicand[2]);
    keyIndex = 1;
    return;
  }
  DrawNumbers(1, 4);
  commonRadicand = static_cast<int>(R[1]);
  // Radicands 0 and 1 become 5 and 6.
  if (commonRadicand < 2) commonRadicand += 5;
  DrawNumbers(4, 4);
  for (size_t i = 1; i <= 4; ++i) radicalFactor[i] = static_cast<int>(R[i]) + 1;
  const int g1 = radicalFactor[1], g2 = radicalFactor[2], g3 = radicalFactor[3], g4 = radicalFactor[4];
  firstCoefficient = g1 * g2;
  secondCoefficient = g3 * g4;
  // g1\/(n·g2²) and g3\/(n·g4²) simplify to g1g2\/n and g3g4\/n, so term 1 is their sum and term 2
  // their difference. Example: n=3 and g=2,3,1,2 give 2\/27 + \/12 = 6\/3 + 2\/3 = 8\/3.
  SetTerm(1, firstCoefficient + secondCoefficient, commonRadicand);
  SetTerm(2, firstCoefficient - secondCoefficient, commonRadicand);
  DrawNumbers(1, 2);
  // Key 1 makes the question a sum and key 2 a difference; the operator follows the key.
  keyIndex = static_cast<int>(R[1]) + 1;
  int t = firstCoefficient + g1;
  operatorText = "+";
  if (keyIndex == 2) {
    t = -t;
    operatorText = "-";
  }
  // Term 3 is a decoy: 2·first + g1 for a sum, or first - g1 for a difference.
  SetTerm(3, firstCoefficient + t, commonRadicand);
  const int c = radicalCoefficient[static_cast<size_t>(keyIndex)];
  // Terms 4 and 5 keep the key's coefficient but have a wrong radicand.
  SetTerm(4, c, 2);
  SetTerm(5, c, commonRadicand * g2);
  SetTerm(6, g1, commonRadicand * g2 * g2);
  SetTerm(7, g3, commonRadicand * g4 * g4);
}

void Vnk25::Generate() {
  display::gWrapWidth = 38;
  DrawRadicalTerms();
  // Terms of equal size (c²n) would show equal or opposite choices: raise the later one.
  const auto size = [this](size_t k) { return radicalCoefficient[k] * radicalCoefficient[k] * radicalRadicand[k]; };
  for (size_t i = 2; i <= 5; ++i)
    for (size_t j = 1; j < i; ++j)
      if (size(i) == size(j)) {
        radicalCoefficient[i] += 2;
        // Setting i to 1 and breaking makes the outer ++i restart the scan at term 2, so a raised
        // coefficient is checked against every earlier term again; term 1 is never raised.
        i = 1;
        break;
      }
  for (int k = 1; k <= 7; ++k) FormatRadicalTerm(k);
  textChoices = true;
  choiceAction = shell::Option::Record;
  keyWord = KeyWord::FollowBoxOrder;
  const std::string line = "     " + choiceText[6] + operatorText + choiceText[7];
  // choiceText[0] holds the bar line, "\r" and the question line, indented five blanks.
  choiceText[0] = RadicalLine(line);
  DrawNumbers(2, 5);
  // Choice 5 is copied into one of slots 1 to 5; slot 5 itself changes nothing. If the slot is the
  // key's and the second draw is below 2, the copy goes to the other of 1 and 2 instead. Otherwise
  // the key's text is lost and keyWord becomes NoneOfTheAbove.
  int swapChoice = static_cast<int>(R[1]) + 1;
  if (swapChoice == keyIndex && R[2] < 2) swapChoice = 3 - keyIndex;
  choiceText[static_cast<size_t>(swapChoice)] = choiceText[5];
  if (swapChoice == keyIndex) keyWord = KeyWord::NoneOfTheAbove;
  // Only sums and products are shown.
  if (choiceText[0].find('-') != std::string::npos) DrawAgain();
}

// The question line in the radical printers' markup: "2`12` + 3`27`".
std::string Vnk25::QuestionLine() const {
  // Keeps the text after "\r", dropping the bar line. A backtick goes before each operator and in
  // place of each radical sign, and a final backtick closes the last radicand.
  std::string l = platform::Trim(choiceText[0].substr(choiceText[0].find('\r') + 1));
  l = Replace(Replace(Replace(l, "+", "` + "), "-", "` - "), kDot, "` " + kDot + " ");
  return Replace(l + "`", "\\/", "`");
}

void Vnk25::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("Which of the choices below is the same as:");
  display::SetTextPos(7.5, 1);
  const std::string line = QuestionLine();
  display::PrintRichTextInline(
      platform::Space(static_cast<int>(std::nearbyint(19 - static_cast<double>(line.size()) / 2))));
  display::PrintRadicalExpression(line);
  display::AdvanceLines();
  display::PrintLine("");
  rowValue = 15;
  for (size_t i = 1; i <= 4; ++i) {
    const std::string t = platform::Trim(choiceText[i]);
    // Every nonzero term holds a radical sign; "0" holds none and is kept as it is.
    radicalChoiceText[i] = t == "0" ? t : Replace(t + "`", "\\/", "`");
  }
}

void Vnk25::PrintChoiceBox(int box, int slot) {
  display::LocateAnswer(box, 12, 55);
  // slot is the choice number that box shows.
  display::PrintAnswerRadicalExpression(box, radicalChoiceText[static_cast<size_t>(slot)]);
}

void Vnk25::Explain() {
  // choiceText[0] brings its bar line along, joined by "\r", and each line is treated below.
  std::vector<std::string> lines = {"", "We are asked to simplify:", choiceText[0]};
  const std::string term6 = choiceText[6], term7 = choiceText[7];
  if (radicalForm == 0) {
    // Choices 1 to 3 are reused for the step terms, so after this they no longer hold the answer
    // choices.
    SetTerm(1, firstCoefficient, commonRadicand);
    SetTerm(2, secondCoefficient, commonRadicand);
    SetTerm(3, firstCoefficient + secondCoefficient, commonRadicand);
    for (int k = 1; k <= 3; ++k) FormatRadicalTerm(k);
    lines.push_back("First, simplify both radicals:");
    lines.push_back(RadicalLine("  " + term6 + " = " + choiceText[1] + " , " + term7 + " = " + choiceText[2]));
    lines.push_back("Then, you can add them:");
    lines.push_back(RadicalLine("  " + choiceText[1] + " + " + choiceText[2] + " = " + choiceText[3]));
  } else {
    const int a = radicalFactor[4], b = radicalFactor[5], p1 = radicalFactor[1], p2 = radicalFactor[2],
              p3 = radicalFactor[3];
    // Term 1 is the unsimplified product ab\/(p1²p2p3), and term 2 its simplified form.
    SetTerm(1, a * b, p1 * p1 * p2 * p3);
    SetTerm(2, a * b * p1, p2 * p3);
    FormatRadicalTerm(1);
    FormatRadicalTerm(2);
    lines.push_back("First, multiply the terms outside the radical and then multiply the terms  ");
    lines.push_back("inside the radical.");
    lines.push_back(RadicalLine("     " + term6 + operatorText + term7 + " = " + choiceText[1]));
    // The two texts differ unless p1 is 1, and only then is the simplifying step shown.
    if (choiceText[1] != choiceText[2]) {
      lines.push_back("Then, simplify the result to get:");
      lines.push_back(RadicalLine("  " + choiceText[1] + " = " + choiceText[2]));
    }
  }
  std::vector<std::string> split = display::SplitLinesAtReturns(lines, static_cast<int>(lines.size()) - 1);
  display::ExpSetTextPos(2, 1);
  for (std::string& l : split) {
    // Overbar lines print as a blank line, since the radical markup draws the radicals itself.
    if (l.find('_') != std::string::npos) l = " ";
    l = Replace(Replace(Replace(l, "+", " + "), "-", " - "), kDot, " " + kDot + " ");
    // Removes the doubled blanks left where the added spacing meets existing blanks.
    l = Replace(l, "  ", " ");
    for (const std::string& sep : std::array<std::string, 5>{" + ", " - ", " , ", " = ", " " + kDot + " "})
      l = Replace(l, sep, "`" + sep);
    l = Replace(l, "\\/", "`");
    if (l.find('`') != std::string::npos) l += "`";
    // Puts a blank line before each step heading.
    if (l.rfind("First", 0) == 0 || l.rfind("Then", 0) == 0) display::ExpPrintLine(" ");
    if (l.find('`') != std::string::npos) {
      display::ExpPrintRadicalExpression(l);
      display::ExpPrintLine(" ");
    } else {
      display::ExpPrintLine(l);
    }
  }
}

}  // namespace
}  // namespace vnk18

// Entry for type 18: runs one Vnk18 frame with the given problem type.
void GenerateProblemType18(int problemType) { vnk18::Vnk18().Run(problemType); }

// Entry for type 25: runs one Vnk25 frame with the given problem type.
void GenerateProblemType25(int problemType) { vnk18::Vnk25().Run(problemType); }

}  // namespace problems
