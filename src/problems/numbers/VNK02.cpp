// Problem type 2, decimals, fractions and percents: the first of five fractions is shown as a
// fraction, a decimal or a percent, and the student finds it in one of the two other forms.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>

namespace problems {

namespace vnk02 {
namespace {

using display::ExpPrintParagraph;
using display::NumToText;
using platform::Chr;

// a/b in thousandths, rounded: the quotient 1000a/b is single precision, the rounding double.
double Thousandths(float a, float b) {
  const float q = 1000.0f * a / b;
  return std::floor(static_cast<double>(q) + 0.5);
}

// Text counts as a fraction when it holds Chr(252), the bar line that FractionText puts between
// numerator and denominator.
bool IsFraction(const std::string& text) { return platform::InStr(text, Chr(252)) > 0; }

// The numerator, a bar line and the denominator, as SplitFractionText takes them apart.
std::string FractionText(float a, float b) {
  const std::string pad = platform::Space(10);
  return NumToText(a) + Chr(13) + pad + Chr(252) + Chr(13) + pad + NumToText(b);
}

// NewProblem fills entry, q and choiceText, and PoseQuestion, PrintChoice and Explain only read
// them, so it must run first for each problem.
class Vnk02 final : public shell::IndexAnswerFrame {
 public:
  Vnk02() : IndexAnswerFrame(2) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void PrintChoice(int box, int choice) override;
  void PrintNoneOfTheAbove() override;
  void Explain() override;

 private:
  // True only when q is 1, since entries 6 and 11 hold decimal and percent text.
  bool FractionQuestion() const { return IsFraction(entry[static_cast<size_t>(q)]); }
  // Three blanks and a value in its own form; a fraction is stacked, then linesAfter blank lines.
  void ExplainValue(const std::string& text, int linesAfter);

  // Fractions 1..5, then their decimals (6..10) and percents (11..15) made from fractions 1 and 4.
  std::array<std::string, 16> entry{};
  int q = 1;  // the question's entry: 1, 6 or 11
};

void Vnk02::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 37;
}

void Vnk02::NewProblem() {
  for (;;) {
    std::array<float, 11> digit{};
    // Fraction k is digit[2k-1]/digit[2k].
    for (size_t i = 1; i <= 10; ++i) digit[i] = static_cast<float>(Draw(9) + 1);
    std::array<double, 6> thousandths{};
    for (size_t k = 1; k <= 5; ++k) thousandths[k] = Thousandths(digit[2 * k - 1], digit[2 * k]);
    // Fractions that round to the same thousandth, such as 1/2 and 2/4 (both 500), would give two
    // equal right answers, so the digits are drawn again.
    bool sameValue = false;
    for (size_t j = 1; j <= 4; ++j)
      for (size_t k = j + 1; k <= 5; ++k) sameValue = sameValue || thousandths[j] == thousandths[k];
    if (sameValue) continue;

    for (size_t k = 1; k <= 5; ++k) entry[k] = FractionText(digit[2 * k - 1], digit[2 * k]);
    const double d1 = thousandths[1] / 1000, d4 = thousandths[4] / 1000;
    // For 1/3: thousandths 333, d1 = .333 and p1 = floor(333 + 0.5)/10 = 33.3.
    const double p1 = std::floor(1000 * d1 + 0.5) / 10, p4 = std::floor(1000 * d4 + 0.5) / 10;
    // Entries 6 and 11 are fraction 1's true decimal and percent, and 9 and 14 are fraction 4's;
    // the others are misscaled decoys, such as floor(100*.333) = 33 for 1/3.
    entry[6] = NumToText(d1);
    entry[7] = NumToText(std::floor(100 * d1));
    entry[8] = NumToText(std::floor(100 * d4));
    entry[9] = NumToText(d4);
    entry[10] = NumToText(std::floor(10 * d1));
    entry[11] = NumToText(p1) + "%";
    entry[12] = NumToText(p1 / 100) + "%";
    entry[13] = NumToText(std::floor(100 * p4)) + "%";
    entry[14] = NumToText(p4) + "%";
    entry[15] = NumToText(p1 / 10) + "%";

    // Picks the block whose first entry (fraction 1 as a fraction, decimal or percent) is the
    // question.
    q = Draw(3) * 5 + 1;
    int x = q;
    // Each wrong choice comes from a block other than the question's, offset Draw(4)+1 from that
    // block's start.
    for (size_t c = 2; c <= 5; ++c) {
      do x = Draw(3) * 5 + 1;
      while (x == q);
      // Every choice, the key included, gets the same Chr(13) ending, so the duplicate test below
      // compares like with like.
      choiceText[c] = entry[static_cast<size_t>(x + Draw(4) + 1)] + Chr(13);
    }
    // The key: fraction 1 in the form of the block drawn last.
    choiceText[1] = entry[static_cast<size_t>(x)] + Chr(13);

    // Decoys can coincide, for example when entries 7 and 10 come out equal, and then the whole
    // problem is drawn again.
    bool repeated = false;
    for (size_t j = 1; j <= 4; ++j)
      for (size_t k = j + 1; k <= 5; ++k) repeated = repeated || choiceText[j] == choiceText[k];
    if (!repeated) break;
  }
  // The key is always choice 1; Explain finds the box it lands in through boxOrder.
  keyIndex = 1;
  // Stacked fractions need the taller boxes.
  answerLayout =
      FractionQuestion()
          ? shell::AnswerLayout{.row1 = 15, .col1 = 3, .col2 = 23, .col3 = 29}
          : shell::AnswerLayout{.row1 = 11.5, .col1 = 3, .col2 = 23, .col3 = 29, .width = 12, .height = 90, .gap = 20};
  rowValue = answerLayout.row1;
}

void Vnk02::PoseQuestion() {
  const std::string& text = entry[static_cast<size_t>(q)];
  display::SetTextPos(4.5, 1);
  display::PrintLine("Rounding decimals, which choice is ");
  if (!IsFraction(text)) {
    display::AdvanceLines();
    display::PrintLine("equal to " + text + "?");
    return;
  }
  const auto [num, den] = display::SplitFractionText(text);
  display::SetTextPos(7, 1);
  display::PrintText("equal to: ");
  display::PrintFraction(num, den);
  display::PrintLine(" ?");
}

void Vnk02::PrintChoice(int box, int choice) {
  const std::string& text = choiceText[static_cast<size_t>(choice)];
  // In a fraction question no choice comes from the fraction block, so every choice takes the
  // expression path below; only decimal and percent questions can show stacked fraction choices.
  if (!FractionQuestion()) {
    display::LocateAnswerCell(box, 2.2, 5.5);
    if (IsFraction(text)) {
      const auto [num, den] = display::SplitFractionText(text);
      display::PrintAnswerFraction(box, num, den, 2);
      return;
    }
  }
  display::vqPrintExponentExpression(box, display::ExpandExponentCodes(WithoutBreak(text)), 14);
}

void Vnk02::PrintNoneOfTheAbove() {
  if (FractionQuestion())
    IndexAnswerFrame::PrintNoneOfTheAbove();
  else
    PrintNoneOfTheAboveOnTwoLines();
}

void Vnk02::ExplainValue(const std::string& text, int linesAfter) {
  // A decimal or percent takes one paragraph and one blank line, and linesAfter is used only for
  // stacked fractions.
  if (!IsFraction(text)) {
    ExpPrintParagraph("   " + text);
    BlankLine();
    return;
  }
  const auto [num, den] = display::SplitFractionText(text);
  BlankLine();
  display::ExpPrintText("   ");
  display::ExpPrintFraction(num, den);
  for (int i = 0; i < linesAfter; ++i) BlankLine();
}

void Vnk02::Explain() {
  display::ExpSetTextPos(2, 1);
  ExpPrintParagraph(
      "To convert a decimal to a percent, multiply by 100.  We do this since percent means \"per one "
      "hundred\".  For example, .5 = 50 per 100 = 50%.");
  BlankLine();
  ExpPrintParagraph(
      "To go from percents to decimals, do the reverse:  Divide by 100.  For example, 50% = 50/100 = .5.");
  BlankLine();
  ExpPrintParagraph("If you apply these methods to all the answer choices, you can see which one is equal to:");
  BlankLine();
  ExplainValue(entry[static_cast<size_t>(q)], 3);
  // boxOrder[i] is the choice shown in box i; Chr(64 + keyBox) turns boxes 1 to 4 into the letters
  // A to D.
  int keyBox = 1;
  for (int i = 1; i <= 4; ++i)
    if (boxOrder[static_cast<size_t>(i)] == 1) keyBox = i;
  ExpPrintParagraph("The correct answer is (" + Chr(64 + keyBox) + "):");
  BlankLine();
  // The key's own text, in the form of the block it was drawn from.
  ExplainValue(choiceText[1], 1);
}

}  // namespace
}  // namespace vnk02

void GenerateProblemType02(int problemType) { vnk02::Vnk02().Run(problemType); }

}  // namespace problems
