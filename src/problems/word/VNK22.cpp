// Problem types 20 and 22 in one module: salt-water mixtures, and facts about a factory's workers.
// The four choice values are kept for the whole run and shared by both types: a mixture problem
// that asks for an amount shows, as its first wrong choice, a value worked out from the first
// choice of the module's previous problem.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "problems/ProblemsState.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace problems {

namespace vnk22 {
namespace {

using platform::Format;
using platform::Str;

// A value the factory's facts make whole, truncated as such: a division's rounding error must not
// drop it to the number below.
double Whole(double x) { return std::floor(x + 1e-9); }

// What both types share: generation B, numbers to three decimals, and the choice values kept in
// one store, so a problem can start from the other type's last values.
class Vnk22Frame : public shell::LetterAnswerFrame {
 public:
  // Vnk20 and Vnk22 both construct through here, so both keep their choice values in the one
  // gProblemsState.vnk22 store. Vnk20::Generate reads V[1] from that store before writing it,
  // which is how the previous problem's first value reaches a new mixture problem.
  explicit Vnk22Frame(shell::ServedType<kAnswerBy> served) : LetterAnswerFrame(served, Generation::B) {
    KeepValuesIn(gProblemsState.vnk22);
  }

 protected:
  // Every choice value of both types goes through RoundTo3 before it is formatted, so a quotient
  // such as 400/7 pounds shows only three decimals.
  std::string NumberText(double value) const override { return Format(display::RoundTo3(value)); }
};

// Type 20: salt-water mixtures.
class Vnk20 final : public Vnk22Frame {
 public:
  Vnk20() : Vnk22Frame(20) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // variant picks one of four questions: 1 asks the percentage of the blend, 2 the pounds of the
  // second mixture, 3 the pounds of pure salt and 4 the pounds of water. p1, p2 and resultPct are
  // percentages; a1 and a2 are pounds in steps of 5.
  int variant = 1, p1 = 0, p2 = 0, resultPct = 0, a1 = 0, a2 = 0;
};

// Type 22: factory workers.
class Vnk22 final : public Vnk22Frame {
 public:
  Vnk22() : Vnk22Frame(22) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // Fact i of the problem: its number and the phrase after it.
  double FactNumber(int i) const;
  std::string FactPhrase(int i) const;

  // set 1 shows four facts, with fact 2 as the men 30 or over; set 2 shows three, with fact 2 as
  // the number of men. asked is the fact that is hidden and asked for, from 1 to factCount.
  int set = 1, factCount = 4, asked = 1;
  double total = 0, menOver30 = 0, womenPct = 0, underPct = 0;
};

// ---- Type 20: salt-water mixtures --------------------------------------------------------------

void Vnk20::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 38;
  waitRow = 19;
  answerLayout = {.row1 = 16, .width = 19};
}

void Vnk20::Generate() {
  textChoices = false;
  // An R[1] of zero makes None of the above the key; the flag is applied at the end, once keyIndex
  // is set.
  DrawNumbers(5, 9);
  const bool none = R[1] == 0;
  separationStep = 1;
  DrawDistinctNumbers(4);
  // variant also becomes keyIndex, so each case below writes its true answer into V[variant] and
  // fills the other three slots with decoys.
  variant = P[1];
  DrawDistinctNumbers(6);
  // The first three, largest first.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 1; i <= 2; ++i)
      if (!(P[i] > P[i + 1])) std::swap(P[i], P[i + 1]);
  // After the sort p1 > resultPct > p2, so the target lies between the two mixtures. Adding the
  // weaker second mixture (variant 2) or water (variant 4) lowers the first mixture's percentage
  // to it.
  p1 = P[1];
  resultPct = P[2];
  p2 = P[3];
  // Pure salt can only raise the percentage, so variant 3 gives the first mixture the middle value
  // and makes the largest the target.
  if (variant == 3) std::swap(p1, resultPct);
  // Distinct draws keep a1 and a2 different multiples of 5.
  DrawDistinctNumbers(5);
  a1 = 5 * P[1];
  a2 = 5 * P[2];

  const double sum = a1 + a2;
  // Variant 1 example with p1 40, a1 10, p2 10 and a2 30: V[1] = 700/40 = 17.5, the answer. V[2] =
  // 0.175, the percent as a fraction; V[4] = 7, the pounds of salt; V[3] = 1300/40 = 32.5, the
  // percentages swapped between the amounts.
  if (variant == 1) {
    V[1] = (p1 * a1 + p2 * a2) / sum;
    V[2] = V[1] / 100;
    V[4] = V[1] * sum / 100;
    V[3] = (p2 * a1 + p1 * a2) / sum;
  } else {
    // Each amount solves a1·p1 + X·q = (a1 + X)·resultPct, for q = p2, 100 and 0 in turn. With a1
    // 20, p1 50, p2 10 and resultPct 30, V[2] = 20·(−20)/(−20) = 20. V[3] is written with p1 −
    // resultPct, which is negative only in variant 3; the fabs below turns it into the pure-salt
    // amount.
    V[2] = a1 * static_cast<double>(resultPct - p1) / (p2 - resultPct);
    V[3] = a1 * static_cast<double>(p1 - resultPct) / (100 - resultPct);
    V[4] = a1 * static_cast<double>(p1 - resultPct) / resultPct;
    // The V[1] on the right is still the value the shared store kept from the module's previous
    // problem, of either type. This decoy averages it with the two new amounts: a previous 30 with
    // V[2] 20 and V[3] 10 gives 20.
    V[1] = (V[1] + V[2] + V[3]) / 3;
    if (variant == 3)
      for (size_t i = 1; i <= 4; ++i) V[i] = std::fabs(V[i]);
  }
  keyIndex = variant;
  if (none) keyWord = KeyWord::NoneOfTheAbove;
  // These are shared phrase pieces: every question in PoseQuestion uses text[1], and variants 2 to
  // 4 add text[2].
  text[1] = "added to " + Format(a1) + " lbs. of the first mixture";
  text[2] = " to obtain a mixture that is " + Format(resultPct) + "% salt?";
}

void Vnk20::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("A mixture of salt water is " + Format(p1) + "% salt.");
  display::PrintLine();
  display::PrintLine("A second mixture is " + Format(p2) + "% salt.");
  display::PrintLine();
  std::string question;
  switch (variant) {
    case 1:
      question = "If " + Format(a2) + " lbs. of the second mixture are " + text[1] +
                 " what % salt will the combined mixture be?";
      break;
    case 2: question = "How much of the second mixture must be " + text[1] + text[2]; break;
    case 3: question = "How many lbs. of pure salt must be " + text[1] + text[2]; break;
    default: question = "How many lbs. of salt-free water must be " + text[1] + text[2]; break;
  }
  display::PrintRichTextNarrow(question);
}

void Vnk20::Explain() {
  display::ExpSetTextPos(1, 1);
  display::ExpPrintParagraph("The general formula for problems of this sort is:");
  BlankLine();
  display::ExpPrintParagraph("(amt1 " + kDot + " % of salt)+(amt2 " + kDot + " % of salt) = (amt1 + amt2) " + kDot +
                             " % of salt in result");
  BlankLine();
  display::ExpPrintParagraph("First mixture: " + Format(a1) + " pounds with " + Format(p1) + "% salt.");

  const std::string A1 = Format(a1), P1 = Format(p1), Tt = Format(resultPct);
  // The equation with the second mixture's percentage, pure salt's 100 or water's 0.
  auto equation = [&](const std::string& second) {
    // Variants 2 to 4 use this equation, where X is the unknown added amount and second is the
    // percentage of what is added.
    return "(" + A1 + " " + kDot + " " + P1 + ")+(X " + kDot + " " + second + ") = (" + A1 + " + X) " + kDot + " " + Tt;
  };
  auto x = [](double value) { return Format(display::RoundTo3(value)); };
  std::vector<std::string> lines;
  // Each case recomputes its answer from p1, p2, resultPct, a1 and a2 instead of reading V, since
  // in variants 2 to 4 V[1] holds the averaged decoy. Case 3 writes resultPct − p1, which is
  // positive because Generate put the target above p1.
  switch (variant) {
    case 1:
      lines = {"Second mixture: " + Format(a2) + " pounds with " + Format(p2) + "% salt.",
               "Let X = % of salt in the resultant mixture.",
               "(" + A1 + " " + kDot + " " + P1 + ")+(" + Format(a2) + " " + kDot + " " + Format(p2) + ") = (" + A1 +
                   " + " + Format(a2) + ") " + kDot + " X",
               "Solving for X, the % of salt in the resultant mixture is " +
                   x((p1 * a1 + p2 * a2) / static_cast<double>(a1 + a2)) + "%."};
      break;
    case 2:
      lines = {"Second mixture: " + Format(p2) + "% salt.", "The resulting mixture will be " + Tt + "% salt.",
               "Let X = pounds of the second mixture to add.", equation(Format(p2)),
               "Solving for X, the pounds of the second mixture to add is " +
                   x(a1 * static_cast<double>(resultPct - p1) / (p2 - resultPct)) + "."};
      break;
    case 3:
      lines = {"Second mixture: not used.",
               "100% pure salt will be added.",
               "The resulting mixture will be " + Tt + "% salt.",
               "Let X = pounds of pure salt to be added.",
               equation("100"),
               "Solving for X, the pounds of pure salt to add is " +
                   x(a1 * static_cast<double>(resultPct - p1) / (100 - resultPct)) + "."};
      break;
    default:
      lines = {"Second mixture: not used.",
               "Salt-free water is added, which has 0% salt.",
               "The resulting mixture will be " + Tt + "% salt.",
               "Let X = pounds of salt-free water to add.",
               equation("0"),
               "Solving for X, the pounds of salt free water to be added to the first mixture is " +
                   x(a1 * static_cast<double>(p1 - resultPct) / resultPct) + "."};
      break;
  }
  // The lines are copied into text[1] onward, replacing the phrase pieces Generate stored there;
  // cases 3 and 4 fill six slots.
  for (size_t i = 0; i < lines.size(); ++i) text[i + 1] = lines[i];
  display::ExpRestoreFontSize();
  for (size_t i = 1; i <= lines.size(); ++i) {
    BlankLine();
    display::ExpPrintParagraph(text[i]);
  }
}

// ---- Type 22: factory workers ------------------------------------------------------------------

void Vnk22::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 24};
  display::gWrapWidth = 37;
  waitRow = 20;
  answerLayout = {.row1 = 16, .width = 19};
}

void Vnk22::Generate() {
  textChoices = false;
  DrawNumbers(5, 9);
  const bool none = R[1] == 0;
  separationStep = 5;
  DrawDistinctNumbers(2);
  set = P[1];
  DrawDistinctNumbers(3);
  const int nU = P[1], nW = P[2];
  DrawDistinctNumbers(2);
  const int dW = P[1] + 3, dU = P[2] + 3;
  DrawDistinctNumbers(6);
  const int m = P[1];
  // total = m·dU·dW makes every count whole: women are m·dU·nW, men m·dU·(dW − nW) and men 30 or
  // over m·(dU − nU)·(dW − nW). With nU 1, nW 2, dW 5, dU 4 and m 3 this gives 60 workers, 40%
  // women, 36 men, 25% of them under 30 and 27 aged 30 or over.
  total = m * dU * dW;
  menOver30 = m * (dU - nU) * (dW - nW);
  womenPct = nW * 100.0 / dW;
  underPct = nU * 100.0 / dU;
  if (none) keyWord = KeyWord::NoneOfTheAbove;
  // V[1] to V[4] hold the four fact numbers in FactNumber's order, so keyIndex = asked points at
  // the value of the hidden fact.
  V[1] = womenPct;
  V[2] = menOver30;
  factCount = 4;
  if (set == 2) {
    factCount = 3;
    // Set 2 shows menOver30 as the count of all men, so total is rebuilt to match: 27 men at 3/5
    // of the workers gives 27·5/3 = 45. With factCount 3 the fourth fact is not shown, though V[4]
    // still holds underPct.
    total = menOver30 * dW / (dW - nW);
  }
  DrawDistinctNumbers(factCount);
  asked = P[1];
  V[3] = total;
  V[4] = underPct;
  keyIndex = asked;
}

// Index 0 is padding, so the facts number 1 to 4, in the same order as V.
double Vnk22::FactNumber(int i) const {
  const std::array<double, 5> numbers = {0, womenPct, menOver30, total, underPct};
  return numbers[static_cast<size_t>(i)];
}

std::string Vnk22::FactPhrase(int i) const {
  // Set 2's phrase for fact 2 ends in a space, which the Replace calls in PoseQuestion remove
  // before the '.' or '?'.
  const std::array<std::string, 5> phrases = {"", "% of the workers are women",
                                              set == 1 ? " of the men are 30 or over" : " of the workers are men ",
                                              " is the total number of workers", "% of the men are under 30"};
  return phrases[static_cast<size_t>(i)];
}

void Vnk22::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("You know the following about the men and women who work in a factory:");
  display::PrintLine();
  for (int i = 1; i <= factCount; ++i) {
    // The hidden fact is left out of the list and asked instead below.
    if (i == asked) continue;
    display::PrintLine(platform::Replace(Str(FactNumber(i)) + FactPhrase(i) + ".", " .", "."));
    display::PrintLine("");
  }
  // Each opener, chosen by asked, is followed by FactPhrase(asked). Asked 2 in set 1 reads "How
  // many of the men are 30 or over?", and asked 3 reads "What is the total number of workers?".
  static const std::array<std::string, 5> kQuestionWords = {"", "What ", "How many", "What", "What "};
  display::PrintLine(
      platform::Replace(kQuestionWords[static_cast<size_t>(asked)] + FactPhrase(asked) + "?", " ?", "?"));
}

void Vnk22::Explain() {
  display::ExpSetTextPos(1, 1);
  const std::string sT = Str(total), sO = Str(menOver30), sW = Str(womenPct), sU = Str(underPct);
  std::vector<std::string> paragraphs;  // an empty text is an empty line
  // The key 2·(asked − 1) + set names each pair once: asked 1 gives 1 or 2, asked 2 gives 3 or 4
  // and asked 3 gives 5 or 6. Asked 4, shown only in set 1, gives 7 and takes the default.
  switch (2 * (asked - 1) + set) {
    case 1: {
      // Case 1 finds the men as menOver30/(100 − underPct)·100 and takes the women as the rest:
      // 27/75·100 = 36 men, leaving 24 women, or 40%. Whole stops a quotient that falls just under
      // a whole number from truncating one lower.
      const double s = 100 - underPct, M = menOver30 / s * 100, w = Whole((total - M) / total * 100);
      paragraphs = {"It is given that" + sO + " men are 30 or over, " + sU + "% of the men are under 30, " + "and" +
                        sT + " is the total number of workers.",
                    "",
                    "The percent of women workers is 100 less the percent of men workers.",
                    "",
                    "The percent of men 30 or over is" + Str(s) + "%.",
                    "",
                    "Since" + sO + " is" + Str(s) + "% of the number of men workers, there must be" + Str(M) + " men.",
                    "",
                    "This leaves" + sT + " -" + Str(M) + " or" + Str(total - M) + " women, or" + Str(w) +
                        "% of the total number of workers."};
      break;
    }
    case 2: {
      // In case 2 the women are total − men, so 45 workers with 27 men gives 18 women, or 40%.
      const double s = total - menOver30, q = s / total * 100;
      paragraphs = {"It is given that there are" + sT + " workers, of which" + sO + " are men.", "",
                    "Therefore, there are" + Str(s) + " women or" + Str(q) + "% of the workers are women."};
      break;
    }
    case 3: {
      // Case 3 first finds the men from total and the women's share, then reuses s for the share
      // of men 30 or over: 60 workers at 40% women gives 36 men, and 75% of them is 27.
      double s = 100 - womenPct;
      const double M = s * total / 100;
      const std::string first = Str(s) + "% of the workers (or" + Str(M) + ") are men.";
      s = 100 - underPct;
      const double x = s * M / 100;
      paragraphs = {"It is given that there are" + sT + " workers of which" + sW + "% are women and" + sU +
                        "% of the men are workers that are under 30.",
                    "",
                    "",
                    first,
                    "",
                    "The number of men 30 or over is" + Str(s) + "% of the total number of men.",
                    "",
                    "Therefore, the number of men 30 or over is" + Str(s) + "% of" + Str(M) + ", or" + Str(x) + "."};
      break;
    }
    case 4: {
      const double s = 100 - womenPct, x = total * s / 100;
      paragraphs = {"It is given that there are" + sT + " workers of which" + sW + "% are women.", "",
                    "Therefore," + Str(s) + "% (or" + Str(x) + ") are men."};
      break;
    }
    case 5: {
      // Case 5 works back in two steps, each through Whole because either division can land just
      // below a whole number. It finds the men from menOver30 and the over-30 share, then the
      // workers from the men and their share.
      double s = 100 - underPct;
      const double M = Whole(menOver30 / s * 100);
      const std::string since = "Since" + sO + " is" + Str(s) + "% of the number of men workers, there must be" +
                                Str(M) + " men.";
      const std::string percent30 = "The percent of men 30 or over is" + Str(s) + "%.";
      s = 100 - womenPct;
      const double x = Whole(M / s * 100);
      paragraphs = {"It is given that" + sW + "% of the workers are women," + sO + " are men 30 or over, " + "and" +
                        sU + "% of the men are under 30.",
                    "",
                    percent30,
                    "",
                    since,
                    "",
                    "Also, since" + sW + "% of the workers are women, then" + Str(s) + "% of the workers must be men.",
                    "",
                    "Since" + Str(M) + " men are" + Str(s) + "% of the workers, there must be" + Str(x) + " workers."};
      break;
    }
    case 6: {
      // In case 6 menOver30 counts all men, so total is men/(100 − womenPct)·100: 27/60·100 = 45.
      const double s = 100 - womenPct, x = menOver30 / s * 100;
      paragraphs = {"It is given that" + sW + "% of the workers are women and that" + sO + " workers are men.", "",
                    "Since" + Str(s) + "% of the workers are men, there must be" + Str(x) + " workers."};
      break;
    }
    default: {
      // The default case, asked 4, takes the men as total less the women, the men under 30 as
      // those not 30 or over, and passes their share through Whole. For example, 60 workers with
      // 40% women and 27 men 30 or over gives 36 men, 9 under 30, or 25%.
      const double M = total - total * womenPct / 100, u = M - menOver30, x = Whole(u / M * 100);
      paragraphs = {"It is given that there are" + sT + " workers of which" + sW + "% are women and" + sO +
                        " of the men " + "are 30 or over.",
                    "",
                    "There are" + Str(M) + " men. Of these," + sO + " are 30 or over, and" + Str(u) + " are under 30.",
                    "", "Therefore," + Str(x) + "% of the men are under 30."};
      break;
    }
  }
  for (const std::string& p : paragraphs) {
    // An empty string in the list stands for a blank line.
    if (p.empty())
      BlankLine();
    else
      display::ExpPrintParagraph(p);
  }
}

}  // namespace
}  // namespace vnk22

// Each entry builds a fresh frame and passes the problem type to Run.
void GenerateProblemType20(int problemType) { vnk22::Vnk20().Run(problemType); }

void GenerateProblemType22(int problemType) { vnk22::Vnk22().Run(problemType); }

}  // namespace problems
