// Problem type 29, factoring: a trinomial made from two drawn binomials (every sign reversed in
// half of the problems), and four binomials of which one is a factor. The explanation guesses the
// factors and multiplies them back, in shadowed lines.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace problems {

namespace vnk29 {
namespace {

using platform::Str;

// Pairs of variable names are read at 2r+1 and 2r+2. An empty second name makes each binomial
// Pu+Q, with Q as a constant term.
constexpr std::array<const char*, 11> kFactorLetters = {"", "X", "", "Z", "", "X", "Y", "M", "N", "V", "W"};

class Vnk29 final : public shell::LetterAnswerFrame {
 public:
  Vnk29() : LetterAnswerFrame(29, Generation::A) { initEachProblem = false; }

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void DrawBinomial();
  // The terms with a coefficient joined into one text, stored in choiceText[k]; the
  // coefficients are used up.
  void FormatBinomial(int k);
  void SetBinomialTerms(int entry) {
    termCoefficient[1] = binomialP[static_cast<size_t>(entry)];
    termCoefficient[2] = binomialQ[static_cast<size_t>(entry)];
  }

  std::string u, w;
  // Term texts 1..5: u, w, u with the square mark, uw (or u alone when w is empty), and w with the
  // square mark (empty when w is). Index 0 is unused.
  std::array<std::string, 6> termText{};
  // Coefficients match termText entry for entry; FormatBinomial reads and zeroes them.
  std::array<int, 6> termCoefficient{};
  // Binomial n is binomialP[n]·u + binomialQ[n]·w. Entries 1 and 2 are the factors, 3 to 6 the
  // decoys, and 7 keeps the second factor for Explain.
  std::array<int, 11> binomialP{}, binomialQ{};
  int binomialCount = 0;
  bool negated = false;
};

void Vnk29::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 20, .headingLines = 0};
  answerLayout = {.row1 = 15};
}

void Vnk29::DrawBinomial() {
  const auto n = static_cast<size_t>(++binomialCount);
  for (;;) {
    DrawDistinctNumbers(3, 7);
    int r1 = static_cast<int>(R[1]), r2 = static_cast<int>(R[2]);
    const int r3 = static_cast<int>(R[3]);
    // Pairs with a common factor become coprime ones.
    if (r1 * r2 == 8) r1 = 1, r2 = 1;
    if (r1 + r2 == 8 && std::abs(r1 - r2) == 4) r1 = 1, r2 = 8;
    if (r1 * r2 == 18) r1 = 3, r2 = 8;
    if (r1 * r2 == 24) r1 = 5, r2 = 8;
    // Q is negated when the third drawn value is above 4.
    if (r3 > 4) r2 = -r2;
    binomialP[n] = r1;
    binomialQ[n] = r2;
    bool repeated = false;
    // Redraws until the pair differs from every entry already drawn.
    for (size_t j = 1; j < n; ++j) repeated = repeated || (binomialP[j] == r1 && binomialQ[j] == r2);
    if (!repeated) return;
  }
}

void Vnk29::FormatBinomial(int k) {
  std::string t;
  for (size_t i = 1; i <= 5; ++i) {
    const int c = termCoefficient[i];
    if (c == 0) continue;
    // A minus for a negative coefficient, a plus between terms, and nothing before the first term.
    const std::string sign = c < 0 ? "-" : t.empty() ? "" : "+";
    termCoefficient[i] = 0;
    // A coefficient of 1 or -1 is written only on a constant term, so 1·X becomes "X" and -1·X
    // becomes "-X".
    const std::string digits = termText[i].empty() || std::abs(c) > 1 ? std::to_string(std::abs(c)) : "";
    t += sign + digits + termText[i];
  }
  choiceText[static_cast<size_t>(k)] = t;
}

void Vnk29::Generate() {
  display::gWrapWidth = 38;
  shell::SetAnswerBoxFontSize(0);
  DrawNumbers(1, 5);
  const auto r = static_cast<size_t>(R[1]);
  u = kFactorLetters[2 * r + 1];
  w = kFactorLetters[2 * r + 2];
  const std::string square = "\x91";
  termText = {"", u, w, u + square, w.empty() ? u : u + w, w.empty() ? "" : w + square};

  binomialCount = 0;
  DrawBinomial();
  DrawBinomial();
  // If binomial 2 is already binomial 1 with Q negated, the negations would repeat 1 and 2, so
  // decoys 3 and 4 are drawn fresh instead.
  if (binomialP[1] == binomialP[2] && binomialQ[1] == -binomialQ[2]) {
    DrawBinomial();
    DrawBinomial();
  } else {
    // Otherwise 3 and 4 are the two factors with Q negated, set without the repetition check;
    // counting them makes the last two draws avoid them.
    binomialP[3] = binomialP[1];
    binomialQ[3] = -binomialQ[1];
    binomialP[4] = binomialP[2];
    binomialQ[4] = -binomialQ[2];
    binomialCount = 4;
  }
  DrawBinomial();
  DrawBinomial();

  DrawNumbers(2, 6);
  if (R[1] == 0) {  // a perfect square
    binomialP[2] = binomialP[1];
    binomialQ[2] = binomialQ[1];
  }
  negated = R[2] > 2;
  const int sign = negated ? -1 : 1;
  // (P1u+Q1w)(P2u+Q2w) = P1P2u² + (P1Q2+Q1P2)uw + Q1Q2w². Example: (2X+3)(X-1) with w empty gives
  // coefficients 2, 1, -3, so 2X² + X - 3.
  termCoefficient[3] = sign * binomialP[1] * binomialP[2];
  termCoefficient[4] = sign * (binomialP[1] * binomialQ[2] + binomialQ[1] * binomialP[2]);
  termCoefficient[5] = sign * binomialQ[1] * binomialQ[2];
  FormatBinomial(0);

  // Binomial 2 is kept in 7 for Explain and replaced by decoy 6, so choice 2 does not show the
  // other factor.
  binomialP[7] = binomialP[2];
  binomialQ[7] = binomialQ[2];
  binomialP[2] = binomialP[6];
  binomialQ[2] = binomialQ[6];
  for (int k = 1; k <= 5; ++k) {
    SetBinomialTerms(k);
    FormatBinomial(k);
  }

  DrawNumbers(1, 9);
  // A draw of 0 gives slot 1 and a draw of 2 gives slot 2, so pairs of draws share a slot.
  const auto slot = static_cast<size_t>(std::floor((R[1] + 3) / 2));
  choiceText[slot] = choiceText[5];
  // Only slot 1 overwrites the factor in choice 1; then the key becomes 5, and otherwise it stays
  // 1.
  keyIndex = slot == 1 ? 5 : 1;
  rowValue = 7;
  textChoices = true;
  keyWord = KeyWord::FollowBoxOrder;
  choiceAction = shell::Option::Record;
}

void Vnk29::PoseQuestion() {
  const std::string& trinomial = choiceText[0];
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("Which of the following is a");
  display::PrintRichTextNarrow("factor of:");
  display::AdvanceLines();
  // Centres in 36 columns: a 20-character trinomial gets 8 blanks.
  const auto blanks = static_cast<int>(std::nearbyint((36 - static_cast<double>(trinomial.size())) / 2));
  display::PrintRichText(platform::Space(blanks) + display::ExpandExponentCodes(trinomial));
  display::PrintLine("");
}

void Vnk29::Explain() {
  // b is the row of the "Look for factors" line: row 1, overwriting the negative-term sentence, or
  // row 4 after the three lines that factor out -1.
  const int b = negated ? 4 : 1;
  std::array<std::string, 10> line{};
  line[1] = "Since the first term is negative,";
  // Rebuilds the unnegated trinomial from binomial 1 and saved binomial 7. Its first and last
  // coefficients are read for the divisor lines before FormatBinomial(5) zeroes them.
  termCoefficient[3] = binomialP[1] * binomialP[7];
  termCoefficient[4] = binomialP[1] * binomialQ[7] + binomialQ[1] * binomialP[7];
  termCoefficient[5] = binomialQ[1] * binomialQ[7];
  line[static_cast<size_t>(b + 1)] = "the form P" + u + "+Q" + w + ", where P divides" + Str(termCoefficient[3]);
  line[static_cast<size_t>(b + 2)] = "and Q divides " + Str(termCoefficient[5]) + ".  Eventually you will";
  FormatBinomial(5);
  if (negated) {
    // choiceText[0] still holds the negated trinomial built in Generate.
    line[2] = "factor out -1: " + choiceText[0];
    line[3] = "= (-1)(" + choiceText[5] + ").";
  }
  line[static_cast<size_t>(b)] = "Look for factors of " + choiceText[5] + " of";
  // Formats factors 1 and 7 into choices 2 and 3 for the guess line.
  SetBinomialTerms(1);
  FormatBinomial(2);
  SetBinomialTerms(7);
  FormatBinomial(3);
  line[static_cast<size_t>(b + 3)] = "guess the factors " + choiceText[2] + " and " + choiceText[3] + ".";
  line[static_cast<size_t>(b + 4)] = "You can then check these by multiplying";
  line[static_cast<size_t>(b + 5)] = "them, which gives " + choiceText[5] + ".";
  display::ExpSetTextPos(2, 1);
  for (int i = 1; i <= b + 5; ++i)
    display::ExpPrintShadowText(display::ExpandExponentCodes(line[static_cast<size_t>(i)]), 25 + 50 * (i - 1), 16,
                                "Arial", true, false, 18, platform::kBlack, platform::kBlack, 0);
}

}  // namespace
}  // namespace vnk29

// Entry for type 29: runs one Vnk29 frame with the given problem type.
void GenerateProblemType29(int problemType) { vnk29::Vnk29().Run(problemType); }

}  // namespace problems
