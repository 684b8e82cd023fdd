// Problem types 12 and 32. Type 12: a number in scientific notation or as a plain decimal, to be
// found in the other notation. Type 32: a statement about the boys (X) and girls (Y) of a class,
// to be found among equations.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace problems {

namespace vnk40 {
namespace {

using display::ExpPrintParagraph;
using display::NumToText;
using platform::Chr;
using platform::Rnd;

// The module's own code for a raised minus sign, kept apart from the display codes until printing.
const std::string kMinusCode = Chr(158);

// A text as it is printed: the working minus becomes the display's, the codes become runs.
std::string Printable(const std::string& text) {
  return display::ExpandExponentCodes(platform::Replace(text, kMinusCode, Chr(130)));
}

// m x 10 to the power e, the exponent written in raised codes.
std::string ScientificText(float m, int e) {
  return NumToText(m) + " x 10" + (e < 0 ? kMinusCode : std::string()) + Chr(143 + std::abs(e));
}

// m x 10^e written out, without exponent, leading zero or trailing zeros after the point.
std::string DecimalText(float m, int e) {
  const float size = std::fabs(m);
  std::string s;
  if (e == 0) {
    s = NumToText(size);
  } else {
    // The two digits of the mantissa, from a single-precision product.
    const float tenfold = 10 * size;
    const std::string t = NumToText(tenfold);
    const std::string zeros(static_cast<size_t>(std::abs(e) - 1), '0');
    if (e > 0) {
      s = t + zeros;
    } else {
      s = "." + zeros + t;
      if (s.back() == '0') s.pop_back();
    }
  }
  return m < 0 ? "-" + s : s;
}

// What both types share: five choice texts, each closed by a line break and printed with its codes
// expanded; under "None of the above" the right one, drawn in slot 1, trades places with slot 5,
// which no box shows.
class EquivalentTextFrame : public shell::IndexAnswerFrame {
 public:
  using IndexAnswerFrame::IndexAnswerFrame;

 protected:
  // Draws the problem: choiceText 1..5 with the right one in 1, keyIndex, questionText.
  virtual void DrawChoices() = 0;
  void NewProblem() final;
  void PrintChoice(int box, int choice) override;

  std::string questionText;
};

void EquivalentTextFrame::NewProblem() {
  DrawChoices();
  rowValue = answerLayout.row1;
  if (keyIndex == 5) std::swap(choiceText[1], choiceText[5]);
  for (size_t j = 1; j <= 5; ++j) choiceText[j] += Chr(13);
}

void EquivalentTextFrame::PrintChoice(int box, int choice) {
  display::vqPrintExponentExpression(box, Printable(WithoutBreak(choiceText[static_cast<size_t>(choice)])), 14);
}

// Type 12: scientific notation and plain decimals.
class Vnk12 final : public EquivalentTextFrame {
 public:
  Vnk12() : EquivalentTextFrame(12) {}

 protected:
  void TypeSetUp() override;
  void DrawChoices() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  int direction = 0;  // 0: the question in scientific notation, the choices as decimals
  int exponent = 0;
  float mantissa = 1;
  std::string mantissaText;
};

// Type 32: statements about the class as equations.
class Vnk32 final : public EquivalentTextFrame {
 public:
  Vnk32() : EquivalentTextFrame(32) {}

 protected:
  void TypeSetUp() override;
  void DrawChoices() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // The box that shows the key (5 for "None of the above").
  int KeyBox() const;

  // The numbers, each slot's kind and statement.
  int difference = 15, percent = 1, multiple = 2;
  std::array<int, 6> kind{};
  std::array<std::string, 6> statement{};
};

// ---- Type 12 -----------------------------------------------------------------------------

void Vnk12::TypeSetUp() {
  display::gWrapWidth = 36;
  explanation = {};
  shell::SetAnswerBoxFontSize(0);
  answerLayout = {.row1 = 17, .width = 19, .gap = 22};
}

void Vnk12::DrawChoices() {
  keyIndex = Rnd() < 0.2f ? 5 : 1;
  direction = Draw(2);
  const float r = Rnd();
  exponent = (std::floor(2 * static_cast<double>(r)) == 0 ? 1 : -1) * Draw(6);
  // Int(199 * Rnd) in single precision: a product in double rounds differently for some draws.
  do mantissa = static_cast<float>(static_cast<int>(std::floor(199.0f * Rnd())) - 99) / 10.0f;
  while (mantissa == 0 || std::fabs(mantissa) < 1);
  std::array<int, 6> e{};
  e[1] = exponent;
  for (int j = 2; j <= 5; ++j) e[static_cast<size_t>(j)] = exponent + (2 * Draw(2) - 1) * (j - 1);

  mantissaText = NumToText(mantissa);
  for (size_t j = 1; j <= 5; ++j)
    choiceText[j] = direction == 0 ? DecimalText(mantissa, e[j]) : ScientificText(mantissa, e[j]);
  questionText = direction == 0 ? ScientificText(mantissa, exponent) : DecimalText(mantissa, exponent);
}

void Vnk12::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("Which of the expressions below is equivalent to:");
  // Centred by its length before the codes are expanded: each code counts one.
  const std::string shown = questionText + "?";
  display::SetTextPos(7, std::floor((40 - platform::Len(shown)) / 2.0));
  display::PrintRichText(Printable(shown));
}

void Vnk12::Explain() {
  const std::string Q = "\"";
  display::ExpSetTextPos(2, 1);
  ExpPrintParagraph("Scientific notation is used as an alternative way of writing very large or very small numbers.");
  BlankLine();
  ExpPrintParagraph("Specifically, the power of the " + Q + "10" + Q +
                    " tells how far to the left or right you should move the decimal point of the number.  If the "
                    "power is negative, move the decimal to the left, and if the power is positive, move the "
                    "decimal to the right.");
  BlankLine();
  ExpPrintParagraph("The problem was to find a number equivalent to:");
  BlankLine();
  display::ExpvqPrintExponentExpression("   " + Printable(questionText), 14);
  BlankLine();
  BlankLine();
  const std::string places = std::string(" place") + (std::abs(exponent) == 1 ? "" : "s");
  const std::string distance = NumToText(std::abs(exponent));
  if (direction == 0) {
    ExpPrintParagraph("Starting with the number " + mantissaText + ", the decimal point has been moved to the " +
                      (exponent < 0 ? "left " : "right ") + distance + places +
                      ".  This indicates that the correct answer is: ");
  } else {
    ExpPrintParagraph("The power of the " + Q + "10" + Q + " in this number is " + NumToText(exponent) +
                      ".  So move the decimal point " + distance + places + " to the " +
                      (exponent < 0 ? "left" : "right") + ".  The correct answer is:");
  }
  BlankLine();
  display::ExpvqPrintExponentExpression("   " + Printable(WithoutBreak(choiceText[static_cast<size_t>(keyIndex)])), 14);
}

// ---- Type 32 -----------------------------------------------------------------------------

// Words 20..27 of the statements.
std::string Word(int n) {
  static const std::array<const char*, 8> words = {"more", "less", "more", "less", "boys", "boys", "girls", "girls"};
  return words[static_cast<size_t>(n - 20)];
}

void Vnk32::TypeSetUp() {
  display::gWrapWidth = 36;
  explanation = {.lines = 50};
  answerLayout = {.row1 = 17, .width = 19, .gap = 22, .fontName = "Courier New", .fontSize = 18};
}

int Vnk32::KeyBox() const {
  for (int i = 1; i <= 5; ++i)
    if (boxOrder[static_cast<size_t>(i)] == keyIndex) return i;
  return 5;
}

void Vnk32::DrawChoices() {
  for (;;) {
    difference = Draw(46) + 15;
    percent = Draw(15) + 1;
    multiple = Draw(8) + 2;
    const int C = Draw(2);
    keyIndex = Rnd() < 0.2f ? 5 : 1;
    if (C == 0) {
      kind = {0, 1, 2, 3, 4, 5};
      kind[static_cast<size_t>(Draw(2) + 2)] += 5;
      kind[static_cast<size_t>(Draw(2) * 3 + 1)] += 5;
    } else {
      const std::vector<int> drawn = shell::DrawPermutation(6, 5);
      for (size_t j = 1; j <= 5; ++j) kind[j] = drawn[j] + 5;
      if (kind[1] >= 10)
        percent = multiple;
      else
        multiple = percent;
    }
    // At 10 (percent and multiple alike) "X = .10Y" and "Y = 10X" say the same: a question of
    // kind 8 or 9 with the matching multiple on show would have two right boxes, or a right box
    // under "None of the above". Such a problem is drawn anew.
    const int twin = kind[1] == 8 ? 11 : kind[1] == 9 ? 10 : 0;
    bool twinShown = false;
    for (size_t j = 2; j <= 5; ++j)
      if (kind[j] == twin && (j < 5 || keyIndex == 5)) twinShown = true;
    if (!(percent == 10 && multiple == 10 && twinShown)) break;
  }

  const std::string Nt = NumToText(difference), Dt = NumToText(percent), Ft = NumToText(multiple);
  const std::string twoDigits = percent < 10 ? "0" + Dt : Dt;
  for (size_t j = 1; j <= 5; ++j) {
    const int K = kind[j];
    std::string A, B, n, L, R;
    if (K <= 5) {
      switch (K) {
        case 1: A = "X", B = "Y", n = Nt; break;
        case 2: A = "Y", B = "X", n = Nt; break;
        case 3: A = "Y", B = "X", n = Nt; break;
        case 4: A = "X", B = "Y", n = Nt; break;
        default:
          A = Nt, B = "Y", n = "X";
          if (Rnd() < 0.5f) B = "X", n = "Y";
          break;
      }
      L = A;
      R = B + "+" + n;
      if (Rnd() < 0.5f) {
        L = B;
        R = A + "-" + n;
      }
      if (Rnd() < 0.5f) std::swap(L, R);
    } else if (K <= 9) {
      A = K == 6 || K == 7 ? "(X+Y)" : K == 8 ? "Y" : "X";
      B = K == 6 || K == 8 ? "X" : "Y";
      L = "." + twoDigits + A;
      R = B;
      if (Rnd() >= 0.5f) L = "(" + Dt + "/100)" + A;
      if (Rnd() < 0.5f) std::swap(L, R);
    } else {
      A = K == 10 ? "X" : "Y";
      B = K == 10 ? "Y" : "X";
      L = A;
      R = Ft + B;
      if (Rnd() < 0.5f) {
        L = Ft + B;
        R = A;
      }
    }
    choiceText[j] = L + " = " + R + " ";

    if (K <= 4)
      statement[j] = "There are " + Nt + " " + Word(19 + K) + " " + Word(23 + K) + " than" + Chr(13) + "   " +
                     Word(28 - K) + " in the class";
    else if (K == 5)
      statement[j].clear();
    else if (K <= 7)
      statement[j] = Dt + "% of the students are " + Word(19 + K);
    else if (K <= 9)
      statement[j] = "The number of " + Word(17 + K) + " in the class" + Chr(13) + "   is " + Dt +
                     "% of the number of " + Word(34 - K);
    else
      statement[j] = "There are " + Ft + " times as many" + Chr(13) + "   " + Word(15 + K) + " in the class as " +
                     Word(36 - K);
  }
  questionText = "   " + statement[1] + "." + Chr(13);
}

void Vnk32::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow(
      "The number of girls in a class is represented by Y.  The number of boys in the class is represented by X.");
  display::AdvanceLines();
  display::PrintRichTextNarrow("Which equation below is the same as the following statement:");
  display::AdvanceLines();
  display::PrintLine(platform::Left(questionText, platform::Len(questionText) - 2) + "?");
  display::AdvanceLines();
}

void Vnk32::Explain() {
  const std::string Q = "\"";
  display::ExpSetTextPos(2, 1);
  ExpPrintParagraph(
      "Let's translate the statements shown into algebraic equations.  Y represents the number of girls in the "
      "class, and X represents the number of boys in the class.");
  BlankLine();
  // Every equation listed with its own statement: the right one goes back to slot 1 for the list.
  if (keyIndex == 5) std::swap(choiceText[1], choiceText[5]);
  for (int j = 1; j <= 4; ++j) {
    const auto s = static_cast<size_t>(boxOrder[static_cast<size_t>(j)]);
    ExpPrintParagraph(Chr(48 + j) + ") " + WithoutBreak(choiceText[s]));
    BlankLine();
    ExpPrintParagraph("   is equivalent to the statement");
    BlankLine();
    ExpPrintParagraph("   " + Q + statement[s] + "." + Q);
    BlankLine();
  }
  BlankLine();
  ExpPrintParagraph(
      "An equation can take many forms.  For example, (5/100)Y=X is the same as .05Y=X, and X=Y+5 is the same as "
      "Y=X-5.");
  BlankLine();
  if (keyIndex == 5) std::swap(choiceText[1], choiceText[5]);
  ExpPrintParagraph("Specifically, the answer to the previous problem was");
  BlankLine();
  const std::string T = Chr(64 + KeyBox()) + ") ";
  ExpPrintParagraph(T == "E) " ? T + "NONE OF THE ABOVE" : T + choiceText[1]);
}

}  // namespace
}  // namespace vnk40

void GenerateProblemType12(int problemType) { vnk40::Vnk12().Run(problemType); }

void GenerateProblemType32(int problemType) { vnk40::Vnk32().Run(problemType); }

}  // namespace problems
