// Problem types 33 and 34. Type 33 evaluates a short linear expression in a and b; its wrong
// choices are four typical slips. Type 34 asks which fraction of powers is (or is NOT) equivalent
// to a given one: every fraction is built from a shift triple, so fractions of the same triple are
// equivalent and fractions of another triple are not.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <cstdlib>
#include <string>

namespace problems {

namespace vnk33 {
namespace {

using display::ExpandExponentCodes;
using display::ExpPrintParagraph;
using platform::Chr;
using platform::Str;

// Size handed to the exponent printer for every line of an explanation that shows raised
// exponents.
constexpr int kExponentSize = 14;

// The superscript code of one exponent digit.
std::string Superscript(int d) { return Chr(143 + d); }

// True when Rnd falls below 0.2. With Rnd uniform on [0,1), "none of the above" becomes the key in
// about one problem in five, for both types.
bool KeyIsNone() { return platform::Rnd() < 0.2f; }

// A coefficient as the fractions write it: a blank before a positive one, only the sign for 1.
std::string CoefficientText(int v) {
  // For -1 this keeps only "-". For 1 it keeps only the leading blank, which callers later remove
  // with LTrim. Other values stay as Str gives them.
  const std::string t = Str(v);
  return std::abs(v) == 1 ? t.substr(0, 1) : t;
}

// The digits of |c|, nothing for 1.
std::string DenominatorCoefficient(int v) {
  // Trimmed so the digits join the letters directly. For example, -3 gives "3" and -1 gives
  // nothing, leaving only the letters.
  return std::abs(v) == 1 ? std::string() : platform::LTrim(Str(std::abs(v)));
}

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// What both types share: working values and texts that the frame clears after each verdict.
class WorkTableFrame : public shell::IndexAnswerFrame {
 public:
  using IndexAnswerFrame::IndexAnswerFrame;

 protected:
  // Runs after each verdict, so NewProblem must set again every value and text a problem needs,
  // the letter names in workText included.
  void ClearProblemState() override {
    workValue.fill(0);
    workText.fill("");
  }

  // Type 33 keeps coefficients c1..c4 in 1..4, the values of a and b in 5..6 and the five answers
  // in 10..14. Type 34 keeps the given fraction's shift in 3..5 and the current shift in 10..12.
  std::array<int, 31> workValue{};
  // Type 33 keeps signed coefficient texts in 1..4 and letter texts in 5..8. Type 34 keeps the
  // five fractions in 1..10, an empty letter in 0 and x, y, z in 20..22.
  std::array<std::string, 31> workText{};
};

// Type 33: evaluating an expression.
class Vnk33 final : public WorkTableFrame {
 public:
  Vnk33() : WorkTableFrame(33) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // The form, the expression and the values of the letters.
  int form = 0;
  std::string expressionText, valuesText;
};

// Type 34: equivalent fractions of powers.
class Vnk34 final : public WorkTableFrame {
 public:
  Vnk34() : WorkTableFrame(34) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void PrintChoice(int box, int choice) override;
  void PrintNoneOfTheAbove() override;
  void Explain() override;

 private:
  void DrawPowerFraction();
  void FormatPowerFraction();
  std::string PowerText(int letter, int exponent) const;
  // Choice c owns workText[2c-1] and [2c], so choices 1..5 fill entries 1..10 and never touch
  // entry 0 or the letters.
  std::string& Numerator(int choice) { return workText[static_cast<size_t>(2 * choice - 1)]; }
  std::string& Denominator(int choice) { return workText[static_cast<size_t>(2 * choice)]; }

  // Kind 1 powers of x, y and z; kind 2 a two-term numerator in x.
  int kind = 1;
  // Either " NOT" or empty. It is spliced into the question and decides whether the key is the
  // equivalent fraction or the non-equivalent one.
  std::string notText;
  // The given fraction's coefficients: of the first term, of a second term (kind 2), and the factor
  // that multiplies them.
  int tailCoefficient = 0, leadCoefficient = 0, factor = 0;
  // The exponents of x, y and z (kind 1), or of the leading x (kind 2).
  int xExponent = 0, yExponent = 0, zExponent = 0, leadExponent = 0;
  std::string numeratorText, denominatorText;  // what the last DrawPowerFraction built
  std::string givenNumerator, givenDenominator;
};

// ---- Type 33 -------------------------------------------------------------------------------

void Vnk33::TypeSetUp() {
  display::gWrapWidth = 36;
  raiseTestListIndex = true;
  explanation = {.layout = ExplanationWindow::Page, .lines = 23};
  answerLayout = {.row1 = 15};
}

void Vnk33::NewProblem() {
  // Key 1 keeps the correct value in the first choice. Key 5 moves it out of the four shown
  // choices at the end of NewProblem.
  keyIndex = KeyIsNone() ? 5 : 1;
  // Every form but 1 keeps the c2 b term. Only form 2 keeps c3 a, and only form 3 keeps c4 b.
  // Forms 4 and 6 square a, and forms above 4 put parentheses around the first two terms.
  form = Draw(7);
  int e = 1;
  // Each of c1..c4, a and b gets a sign and a magnitude of Draw(9)+1. The sign 2*Draw(2)-1 is ±1
  // when Draw(2) yields 0 or 1.
  for (size_t i = 1; i <= 6; ++i) {
    const int s = 2 * Draw(2) - 1;
    const int m = Draw(9) + 1;
    workValue[i] = s * m;
  }
  int& c1 = workValue[1];
  int& c2 = workValue[2];
  int& c3 = workValue[3];
  int& c4 = workValue[4];
  const int va = workValue[5], vb = workValue[6];
  if (form != 3) c4 = 0;
  if (form != 2) c3 = 0;
  if (form == 1) c2 = 0;
  if (form == 4 || form == 6) e = 2;

  // ae is the value of the a term as it is written: a itself, or a squared.
  const int ae = e == 2 ? va * va : va;
  // Slot 10 is the true value of the forms without parentheses. Slot 11 swaps a and b, slot 12
  // flips the sign of the b terms, slot 13 multiplies every term by c1 and slot 14 negates slot
  // 10. For example, form 4 with c1=3, c2=-2, a=2, b=5 gives ae=4 and the values 2, 11, 22, -18,
  // -2.
  workValue[10] = (c1 + c3) * ae + (c2 + c4) * vb;
  workValue[11] = (c2 + c4) * va + (c1 + c3) * vb;
  workValue[12] = (c1 + c3) * ae - (c2 + c4) * vb;
  workValue[13] = c1 * (ae + c2 * vb + c3 * va + c4 * vb);
  // For the forms with parentheses, the distributed value in slot 13 is the true one. It trades
  // places with slot 10 so the key stays in slot 10 and slot 14 negates it.
  if (form > 4) display::SwapValues(workValue[10], workValue[13]);
  workValue[14] = -workValue[10];

  // A later value equal to an earlier one is drawn anew, and the whole scan starts again.
  for (size_t i = 1; i <= 4; ++i)
    for (size_t j = i + 1; j <= 5; ++j)
      if (workValue[9 + i] == workValue[9 + j]) {
        // The duplicate gets a fresh draw. Setting i to 0 lets the outer loop's increment restart
        // the scan at the first pair, so the five values end up pairwise distinct.
        workValue[9 + j] = Draw(60) + 1;
        i = 0;
        break;
      }

  // Letter texts 5 and 6 follow c1 and c2, and 7 and 8 follow c3 and c4. A zero coefficient blanks
  // its letter in the loop below.
  workText[5] = "a";
  workText[6] = "b";
  workText[7] = "a";
  workText[8] = "b";
  std::string open, close;
  for (size_t i = 1; i <= 4; ++i) {
    const int ci = workValue[i];
    std::string t = Str(ci);
    if (ci == 0) {
      t.clear();
      workText[i + 4].clear();
    }
    // Replaces the blank that Str puts before a positive number with a plus, so later terms read
    // "+2b". A coefficient of ±1 then keeps only its sign, giving "+b" or "-b".
    if (ci > 0) t[0] = '+';
    if (std::abs(ci) == 1) t = t.substr(0, 1);
    workText[i] = t;
  }
  // The first term needs no plus sign, so its leading character is dropped. With c1=3 the
  // expression starts "3a"; with c1=1 it starts with just "a".
  if (c1 > 0) workText[1] = platform::Mid(workText[1], 2);
  if (e == 2) workText[5] += Superscript(2);
  if (form > 4) {
    open = "(";
    close = ")";
  }
  expressionText = workText[1] + open + workText[5] + workText[2] + workText[6] + close + workText[3] + workText[7] +
                   workText[4] + workText[8];
  // b is named only when its letter survives, that is when c2 is nonzero. Form 1 therefore gives a
  // value for a alone.
  valuesText = "a=" + platform::LTrim(Str(va));
  if (!workText[6].empty()) valuesText += " and b=" + platform::LTrim(Str(vb));

  for (size_t i = 1; i <= 5; ++i) choiceText[i] = platform::LTrim(Str(workValue[9 + i]));
  // With key 5, the true value moves to the fifth slot and the negated value takes the first slot.
  if (keyIndex == 5) display::SwapStrings(choiceText[1], choiceText[5]);
}

void Vnk33::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("Evaluate:");
  display::AdvanceLines();
  display::PrintRichText(ExpandExponentCodes(expressionText) + " when " + valuesText + ".");
}

void Vnk33::Explain() {
  const auto exponentLine = [](const std::string& text) {
    display::ExpvqPrintExponentExpression(ExpandExponentCodes(text), kExponentSize);
  };
  // Mirrors the values text: "b" is mentioned only when its letter appears in the expression.
  const bool withB = !workText[6].empty();
  const std::string quote = "\"";
  display::ExpSetTextPos(2, 1);
  ExpPrintParagraph("To evaluate expressions, substitute in the value for each letter that it is given.");
  BlankLine();
  ExpPrintParagraph("The previous problem was to evaluate");
  exponentLine(expressionText + " when " + valuesText + ".");
  BlankLine();
  BlankLine();
  ExpPrintParagraph("Substitute the value given for " + quote + "a" + quote +
                    (withB ? " and the value given for " + quote + "b" + quote : std::string()) + ".  You get:");
  BlankLine();
  exponentLine(expressionText + " [" + valuesText + "]");
  BlankLine();
  BlankLine();
  ExpPrintParagraph("   =");
  BlankLine();
  // Each letter is shown as its value in parentheses, so negative values read correctly. For
  // example, 3a with a=-2 becomes 3(-2).
  const std::string aValue = "(" + platform::LTrim(Str(workValue[5])) + ")";
  const std::string bValue = "(" + platform::LTrim(Str(workValue[6])) + ")";
  // Rewrites the expression character by character. Parentheses become brackets to set them apart
  // from the value parentheses, and letters become their values. Every other character,
  // superscript codes included, passes through unchanged.
  for (char ch : expressionText) {
    if (ch == '(')
      display::ExpPrintText("[");
    else if (ch == ')')
      display::ExpPrintText("]");
    else if (ch == 'a')
      exponentLine(aValue);
    else if (ch == 'b')
      exponentLine(bValue);
    else
      exponentLine(std::string(1, ch));
  }
  display::ExpPrintLine(".");
  BlankLine();
  ExpPrintParagraph("Evaluating this expression gives the");
  // keyIndex points at the true value in both cases, because the swap in NewProblem moved the
  // value together with the key.
  ExpPrintParagraph("correct answer:  " + choiceText[static_cast<size_t>(keyIndex)] + ".");
}

// ---- Type 34 -------------------------------------------------------------------------------

void Vnk34::TypeSetUp() {
  display::gWrapWidth = 36;
  raiseTestListIndex = true;
  // The module supplies its own box order.
  ownBoxOrder = true;
  explanation = {.lines = 23};
  answerLayout = {.row1 = 12, .col1 = 3, .col2 = 23, .col3 = 29, .height = 90, .gap = 20};
  shell::SetAnswerBoxFontSize(0);
}

void Vnk34::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("Which expression is" + notText + " equivalent to");
  // Centres the given fraction on a 40-column line, using the numerator's length.
  display::SetTextPos(7, (40 - static_cast<int>(givenNumerator.size())) / 2);
  display::PrintFraction(ExpandExponentCodes(givenNumerator), ExpandExponentCodes(givenDenominator));
}

void Vnk34::PrintChoice(int box, int choice) {
  display::LocateAnswerCell(box, 2.2, 5.5);
  display::PrintAnswerFraction(box, ExpandExponentCodes(platform::Trim(Numerator(choice))),
                               ExpandExponentCodes(platform::Trim(Denominator(choice))));
}

void Vnk34::PrintNoneOfTheAbove() {
  display::SetAnswerFont(5, "Times New Roman", true, 18);
  display::LocateAnswerCell(5, 1.6, 6);
  display::PrintAnswerText(5, "None of");
  display::LocateAnswerCell(5, 2.8, 6);
  display::PrintAnswerText(5, "the above");
  display::ResetAnswerFont(5);
}

std::string Vnk34::PowerText(int letter, int exponent) const {
  // An exponent of 0 yields the empty text in workText[0], and 1 yields the bare letter. An
  // exponent of 2 or more adds its superscript digit; DrawPowerFraction keeps every exponent at 9
  // or below, so one digit is enough.
  std::string t = exponent > 0 ? workText[static_cast<size_t>(letter)] : workText[0];
  if (exponent >= 2) t += Superscript(exponent);
  return t;
}

void Vnk34::FormatPowerFraction() {
  // The current shift triple: for each letter, the numerator exponent minus the denominator
  // exponent. Fractions that share a triple reduce to the same expression.
  const int sx = workValue[10], sy = workValue[11], sz = workValue[12];
  if (kind == 1) {
    // Cancels when every denominator exponent is zero. The factor then drops out, only its sign
    // stays on the coefficient, and the denominator is empty.
    const bool cancels = xExponent - sx == 0 && yExponent - sy == 0 && zExponent - sz == 0;
    const int coefficient = cancels ? Sign(factor) * leadCoefficient : leadCoefficient * factor;
    // Example: lead 2, factor 3, shift (2,0,-1) and exponents 5, 1, 3 give the numerator 6x^5yz^3
    // over the denominator 3x^3yz^4.
    numeratorText = CoefficientText(coefficient) + PowerText(20, xExponent) + PowerText(21, yExponent) +
                    PowerText(22, zExponent);
    denominatorText = cancels ? std::string()
                              : DenominatorCoefficient(factor) + PowerText(20, xExponent - sx) +
                                    PowerText(21, yExponent - sy) + PowerText(22, zExponent - sz);
  } else {
    // Kind 2 builds lead·x^L + tail·x^(L-1), which is x^(L-1) times (lead x + tail), over
    // factor·x^(L-sx). Only x carries a shift here, so sy and sz play no part.
    const bool cancels = leadExponent - sx == 0;
    const int first = cancels ? Sign(factor) * leadCoefficient : leadCoefficient * factor;
    const int second = cancels ? Sign(factor) * tailCoefficient : tailCoefficient * factor;
    std::string secondTerm = Str(second);
    if (second > 0) secondTerm[0] = '+';
    // When L is 1 the second term is a bare constant and keeps its digit even if it is ±1.
    // Otherwise ±1 shows only as a sign before the x power.
    if (std::abs(second) == 1 && leadExponent != 1) secondTerm = secondTerm.substr(0, 1);
    std::string xPower;
    // The x power on the second term: none for L=1, a bare x for L=2, and a superscript L-1 above
    // that.
    if (leadExponent != 1) xPower = "x" + (leadExponent == 2 ? std::string() : Superscript(leadExponent - 1));
    numeratorText = CoefficientText(first) + "x" + (leadExponent == 1 ? std::string() : Superscript(leadExponent)) +
                    secondTerm + xPower;
    denominatorText = cancels ? std::string()
                              : DenominatorCoefficient(factor) + "x" +
                                    (leadExponent - sx == 1 ? std::string() : Superscript(leadExponent - sx));
  }
  // Removes the blank that CoefficientText leaves before a positive coefficient.
  numeratorText = platform::LTrim(numeratorText);
  denominatorText = platform::LTrim(denominatorText);
}

void Vnk34::DrawPowerFraction() {
  const int sx = workValue[10], sy = workValue[11], sz = workValue[12];
  // Denominator exponents must stay in 0..9 so PowerText can show them with one superscript digit.
  // Numerator exponents are redrawn until that holds.
  const auto fits = [](int v) { return v >= 0 && v <= 9; };
  if (kind == 1) {
    do xExponent = Draw(9) + 1;
    while (!fits(xExponent - sx));
    do yExponent = Draw(9);
    while (!fits(yExponent - sy));
    do zExponent = Draw(9);
    while (!fits(zExponent - sz));
  } else {
    do leadExponent = Draw(9) + 1;
    while (!fits(leadExponent - sx));
  }
  FormatPowerFraction();
}

void Vnk34::NewProblem() {
  // One shift component: a magnitude of Draw(3)+1 with a random sign.
  const auto shift = [] { return (Draw(3) + 1) * (2 * Draw(2) - 1); };
  // Draws exponents under the current shift and stores the resulting fraction as the given choice.
  const auto into = [this](int choice) {
    DrawPowerFraction();
    Numerator(choice) = numeratorText;
    Denominator(choice) = denominatorText;
  };
  const auto swapFirstAndSpare = [this] {
    display::SwapStrings(Numerator(1), Numerator(5));
    display::SwapStrings(Denominator(1), Denominator(5));
  };
  // Repeats until no fraction's denominator cancels away.
  for (;;) {  // a fresh start
    keyIndex = KeyIsNone() ? 5 : 1;
    // Zeroes every working value, the shift triple in 10..12 included. On a fresh start the given
    // fraction therefore has shift zero in each letter; a repeat of the inner loop keeps the last
    // triple drawn.
    for (size_t i = 1; i <= 30; ++i) workValue[i] = 0;
    kind = Draw(2) + 1;
    bool repeated = false;
    do {
      const int notFlag = Draw(2);
      notText = notFlag == 1 ? " NOT" : "";
      workText[0].clear();
      workText[20] = "x";
      workText[21] = "y";
      workText[22] = "z";
      tailCoefficient = Draw(9) + 1;
      leadCoefficient = Draw(9) + 1;
      // A nonzero signed factor that scales both coefficients unless the denominator cancels.
      do factor = Draw(19) - 9;
      while (factor == 0);
      DrawPowerFraction();
      givenNumerator = numeratorText;
      givenDenominator = denominatorText;
      // Saves the given fraction's shift in 3..5. New triples are compared with it, and Explain
      // rebuilds the reduced form from it.
      workValue[3] = workValue[10];
      workValue[4] = workValue[11];
      workValue[5] = workValue[12];
      // Choice 1 shares the given shift, so it is equivalent.
      into(1);
      // For NOT, choices 2..4 also share the given shift and are equivalent.
      if (notFlag == 1)
        for (int k = 2; k <= 4; ++k) into(k);
      // The new triple differs in x, so fractions built from it are not equivalent. y and z are
      // also kept from matching both at once.
      do workValue[10] = shift();
      while (workValue[10] == workValue[3]);
      do {
        workValue[11] = shift();
        workValue[12] = shift();
      } while (workValue[11] == workValue[4] && workValue[12] == workValue[5]);
      into(5);
      // For NOT, the non-equivalent fraction in choice 5 moves to choice 1 and becomes the key.
      // Otherwise choices 2..4 are drawn with the new triple, and only choice 1 is equivalent.
      if (notFlag == 1) {
        swapFirstAndSpare();
      } else {
        for (int k = 2; k <= 4; ++k) into(k);
      }
      // With key 5, choice 1 trades places with the spare, so all four shown choices fall on the
      // same side of the test. For NOT this undoes the earlier swap and leaves four equivalent
      // fractions.
      if (keyIndex == 5) swapFirstAndSpare();
      repeated = false;
      // Any two identical fractions among the five send the whole draw back, new coefficients and
      // NOT flag included.
      for (int j = 1; j <= 4 && !repeated; ++j)
        for (int k = j + 1; k <= 5 && !repeated; ++k)
          repeated = Numerator(j) == Numerator(k) && Denominator(j) == Denominator(k);
    } while (repeated);
    const std::vector<int> order = shell::DrawPermutation(4, 4);
    // The first four choices go to the boxes in the drawn order; box 5 always holds choice 5.
    for (size_t k = 1; k <= 4; ++k) boxOrder[k] = order[k];
    boxOrder[5] = 5;
    // A blank given denominator, or a blank entry among 1..10 (the five choices' texts), means a
    // fraction cancelled. The problem is then started afresh.
    bool blank = platform::Trim(givenDenominator).empty();
    for (size_t i = 1; i <= 10; ++i) blank = blank || platform::Trim(workText[i]).empty();
    if (!blank) return;
  }
}

void Vnk34::Explain() {
  const std::string dot = kDot;
  display::ExpSetTextPos(2, 1);
  ExpPrintParagraph(
      "Since x/x equals 1, you can multiply any expression by x/x and get an equivalent expression.  For "
      "example:");
  BlankLine();
  BlankLine();
  display::ExpPrintText("   ");
  display::ExpPrintFraction("x^2^" + dot + "x", "x^6^" + dot + "x");
  display::ExpPrintText(" = ");
  display::ExpPrintFraction("x^3^", "x^7^");
  for (int i = 0; i < 3; ++i) BlankLine();
  ExpPrintParagraph("Applying this method to the original");
  ExpPrintParagraph("expression gives:");
  BlankLine();
  BlankLine();
  display::ExpPrintText("   ");
  display::ExpPrintFraction(ExpandExponentCodes(givenNumerator), ExpandExponentCodes(givenDenominator));
  display::ExpPrintText(" = ");

  // Positive shifts stay above the bar, negative ones go below it.
  if (kind == 1) {
    // With exponents of max(shift, 0), each denominator exponent becomes 0 or minus the shift, so
    // positive shifts stay above the bar. For example, shift (2,-1,0) gives x^2 over y, each with
    // its coefficient.
    xExponent = std::max(workValue[3], 0);
    yExponent = std::max(workValue[4], 0);
    zExponent = std::max(workValue[5], 0);
  } else {
    // For kind 2, a positive shift s uses L = s, which cancels the denominator. Otherwise L = 1
    // leaves (lead x + tail) over x^(1-s).
    leadExponent = workValue[3] > 0 ? workValue[3] : 1;
  }
  // FormatPowerFraction reads the shift from 10..12, so the saved given shift is put back there
  // first.
  workValue[10] = workValue[3];
  workValue[11] = workValue[4];
  workValue[12] = workValue[5];
  FormatPowerFraction();
  // If every shift is zero and the coefficient is +1, the numerator trims to nothing and is shown
  // as 1; a coefficient of -1 leaves only the sign, shown as -1. A cancelled denominator prints
  // the numerator alone.
  if (numeratorText.empty() && denominatorText.empty())
    display::ExpPrintText("1");
  else if (numeratorText == "-" && denominatorText.empty())
    display::ExpPrintText("-1");
  else if (denominatorText.empty())
    display::ExpvqPrintExponentExpression(ExpandExponentCodes(numeratorText), kExponentSize);
  else
    display::ExpPrintFraction(ExpandExponentCodes(numeratorText), ExpandExponentCodes(denominatorText));
  for (int i = 0; i < 3; ++i) BlankLine();
  ExpPrintParagraph("All those expressions which can be");
  ExpPrintParagraph("reduced to the expression above are");
  ExpPrintParagraph("equivalent to the original expression.");
}

}  // namespace
}  // namespace vnk33

void GenerateProblemType33(int problemType) { vnk33::Vnk33().Run(problemType); }

void GenerateProblemType34(int problemType) { vnk33::Vnk34().Run(problemType); }

}  // namespace problems
