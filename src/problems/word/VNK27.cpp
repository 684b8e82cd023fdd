// Problem type 27, fraction word problems: two statements about a fraction, one tying its
// numerator and denominator together, one saying what it becomes when both are changed. The
// student picks its value; the explanation solves the two statements as linear equations.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace problems {

namespace vnk27 {
namespace {

using platform::Format;
using platform::Str;

// The result fraction r1/r2 for each draw 0..7.
constexpr std::array<std::pair<int, int>, 8> kResults = {
    {{3, 2}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 2}, {2, 3}, {3, 4}}};
// Each statement form reads first + f·second = S: a sum, plus twice, two wordings of more or less
// than, less twice and less three times.
constexpr std::array<int, 6> kFormFactor = {1, 2, -1, -1, -2, -3};

// The wording of a change to one part: "add 2 to", "subtract 3 from" or "don't change".
std::string ChangeAction(int change) {
  if (change > 0) return "add" + Str(change) + " to";
  if (change < 0) return "subtract" + Str(-change) + " from";
  return "don't change";
}

class Vnk27 final : public shell::LetterAnswerFrame {
 public:
  Vnk27() : LetterAnswerFrame(27, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  std::string NumberText(double value) const override { return Format(value); }

 private:
  // Appends c x2 + k to the expression text, leaving out a term that is 0.
  void FormatLinearExpression(int c, int k);
  // The fraction of the expression text and X, the part that holds the numerator first.
  std::string JoinFractionParts(const std::string& X) const;

  // N/D is the fraction, and adding a to N and b to D turns it into r1/r2. p is 1 when the
  // numerator is named first as W1, and 2 when the denominator is.
  int r1 = 0, r2 = 0, N = 0, D = 0, a = 0, b = 0;
  int p = 1, form = 0, f = 1, S = 0;
  std::string W1, W2;
  std::array<std::string, 5> statement;
  std::string expression, x2;
};

void Vnk27::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 24, .headingLines = 0};
  display::gWrapWidth = 37;
  answerLayout = {.fontName = "TNR", .fontSize = 18.0};
  letteredYOffset = 0;
  waitRow = 20;
  redrawOnRefusal = true;
}

void Vnk27::Generate() {
  for (;;) {
    DrawNumbers(4, 8);
    std::tie(r1, r2) = kResults[static_cast<size_t>(R[1])];
    // The fraction is built backwards: with r1/r2 = 1/2, m 3, a 1 and b −1, N = 2 and D = 7, and
    // (2 + 1)/(7 − 1) = 1/2.
    const int m = static_cast<int>(R[2]) / 2 + 2;
    a = 3 - static_cast<int>(R[3]);
    N = m * r1 - a;
    b = 3 - static_cast<int>(R[4]);
    D = m * r2 - b;
    // The draw is repeated when the denominator is not positive or when neither part changes.
    if (D <= 0 || (a == 0 && b == 0)) continue;
    // The larger part, or the denominator on a tie, is named first, so a relation form reads "more
    // than" unless form 2 swaps the names.
    p = D < N ? 1 : 2;
    W1 = p == 1 ? "numerator" : "denominator";
    W2 = p == 1 ? "denominator" : "numerator";

    DrawNumbers(1, 6);
    form = static_cast<int>(R[1]);
    f = kFormFactor[static_cast<size_t>(form)];
    if (form == 2) {
      // The smaller part is named first.
      p = 3 - p;
      std::swap(W1, W2);
    }
    const int V1 = p == 1 ? N : D, V2 = p == 1 ? D : N;
    // S is what the first statement equals; for 2/7, with the denominator named first and form 0,
    // S = 7 + 2 = 9.
    S = V1 + f * V2;
    const int rFirst = p == 1 ? r1 : r2, rOther = p == 1 ? r2 : r1;
    // In that case c1 + f·c2, the coefficient Explain solves with, would be 0; a result of 1/1
    // with f −1 is one such case.
    if (rFirst + f * rOther == 0) continue;  // the two statements leave the fraction open
    break;
  }

  std::string relation = "The " + W1 + " is";
  if (S > 0)
    relation += Str(S) + " more than";
  else if (S < 0)
    relation += Str(-S) + " less than";
  else
    relation += " equal to";
  const std::string isS = " is" + SpacedNumber(S) + ".";
  // clang-format off
  switch (form) {
    case 0: statement[0] = "The sum of the numerator and the"; statement[1] = "denominator" + isS; break;
    case 1: statement[0] = "The " + W1 + " plus twice the "; statement[1] = W2 + isS; break;
    case 4: statement[0] = relation; statement[1] = " twice the " + W2 + "."; break;
    case 5: statement[0] = relation; statement[1] = " three times the " + W2 + "."; break;
    default: statement[0] = relation; statement[1] = "the " + W2 + "."; break;
  }
  // clang-format on
  statement[2] = "If you " + ChangeAction(a) + " the numerator,";
  statement[3] = "and " + ChangeAction(b) + " the denominator,";
  // r1 + r2 is 2 only for 1/1, so that result prints as a whole number.
  statement[4] = "the result is" + Str(r1) + (r1 + r2 > 2 ? "/" + Format(r2) : "") + ".";

  // The decoys in slots 2 to 4 are built like the answer: m·r1 and m·r2, each shifted by a random
  // amount, redrawn until the denominator is positive.
  for (size_t slot = 2; slot <= 4; ++slot) {
    int m = 0, den = 0;
    do {
      DrawNumbers(3, 8);
      m = static_cast<int>(R[3]) / 2 + 2;
      den = m * r2 + static_cast<int>(R[2]) - 3;
    } while (den <= 0);
    V[slot] = display::RoundTo4(static_cast<double>(m * r1 + static_cast<int>(R[1]) - 3) / den);
  }
  // The answer always sits in slot 1, rounded to four decimals.
  V[1] = display::RoundTo4(static_cast<double>(N) / D);
  keyIndex = 1;
  textChoices = false;
  separationStep = 0.5;
  DrawNumbers(1, 6);
  if (R[1] == 0) keyWord = KeyWord::NoneOfTheAbove;
}

void Vnk27::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("You are to find a fraction:");
  display::PrintLine("");
  for (const std::string& line : statement) display::PrintLine(platform::Trim(line));
  display::PrintLine("");
  display::PrintLine("What is the value of the fraction?");
}

void Vnk27::FormatLinearExpression(int c, int k) {
  AppendTerm(expression, c, x2);
  AppendTerm(expression, k, "");
}

// When the denominator is named first (p 2), X goes under the bar.
std::string Vnk27::JoinFractionParts(const std::string& X) const {
  return p == 2 ? expression + "/" + X : X + "/" + expression;
}

void Vnk27::Explain() {
  const std::string x1 = W1.substr(0, 1);
  x2 = W2.substr(0, 1);
  const int V1 = p == 1 ? N : D, V2 = p == 1 ? D : N;
  const int A1 = p == 1 ? a : b, A2 = p == 1 ? b : a;
  const int c1 = p == 1 ? r1 : r2, c2 = p == 1 ? r2 : r1;
  auto linear = [this](int c, int k) {
    expression.clear();
    FormatLinearExpression(c, k);
    return expression;
  };

  // Solving the first statement for the first-named part gives first = S − f·second, held as E1.
  const std::string E1 = linear(-f, S);
  std::vector<std::string> lines(11);
  lines[1] = "Let " + x1 + " = " + W1 + " and let " + x2 + " = " + W2 + ".";
  lines[2] = "The first statement is equivalent to";
  expression = x2;
  lines[3] = x1 + " = " + E1 + ", so our fraction is " + JoinFractionParts("(" + E1 + ")") + ".        ";
  lines[4] = "The second statement gives us this:";
  expression = E1;
  FormatLinearExpression(0, A1);
  const std::string changed = "(" + expression + ")";
  expression = "(" + linear(1, A2) + ")";
  lines[5] = kReturn + "   " + JoinFractionParts(changed) + " = " + Format(r1) + "/" + Format(r2) + ".";
  lines[6] = "Cross multiply to get " + linear(c1, c1 * A2) + " = " + linear(-f * c2, c2 * (S + A1)) + ", or";
  lines[7] = linear(c1 + f * c2, c1 * A2 - c2 * (S + A1)) + " = 0.";
  lines[8] = "Solve this equation to obtain";
  lines[9] = x2 + " = " + Str(V2) + ", and hence " + x1 + " = " + Str(V1) + ".";
  lines[10] = "So the fraction is n/d =" + SpacedNumber(N) + " /" + Str(D) + kReturn + "and has a value of " +
              Str(display::RoundTo4(static_cast<double>(N) / D)) + ".";
  // Odd lines end with kReturn, and SplitLinesAtReturns splits the text into printed rows at these
  // returns.
  for (size_t i : {1, 3, 5, 7, 9}) lines[i] += kReturn;

  const std::vector<std::string> split = display::SplitLinesAtReturns(lines, 10);
  // Rows are 25 units apart; j counts from 1, so the first row is at 25.
  for (size_t j = 1; j <= split.size(); ++j)
    display::ExpPrintShadowText(split[j - 1], 25.0 * j, 16, "Arial", true, false, 18, platform::kBlack,
                                platform::kBlack, 0, 1);
}

}  // namespace
}  // namespace vnk27

void GenerateProblemType27(int problemType) { vnk27::Vnk27().Run(problemType); }

}  // namespace problems
