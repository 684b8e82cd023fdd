// Problem types 11 and 10. Type 11: five terms of a sequence, to be continued with the next one.
// Type 10: a carpenter's weekly wages over two or three periods, asked for an average wage, a
// last period's wage or the weeks needed for an average.
#include "problems/Entries.h"

#include "display/DisplayState.h"
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace problems {

namespace vnk11 {
namespace {

using platform::Format;
using platform::Str;

// Type 10's line texts.
const std::string kPerWeek = " per week\\z during the ";
const std::string kWeeksOnJob = " weeks on the job";
const std::string kWagesAverage = "His wages average ";

// Type 11: sequences.
class Vnk11 final : public shell::LetterAnswerFrame {
 public:
  Vnk11() : LetterAnswerFrame(11, Generation::B) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // The numbers the families of sequences are made of: a first term, a difference, a base, an
  // addend and a factor.
  double start = 0, difference = 0, base = 0, addend = 0, factor = 0;
  int family = 0;
  std::array<double, 9> terms{};
};

// Type 10: a carpenter's wage averages.
class Vnk10 final : public shell::LetterAnswerFrame {
 public:
  Vnk10() : LetterAnswerFrame(10, Generation::B) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  std::string WageLine(int period, const std::string& ordinal) const;

  // wage(1..5), weeks(1..4); with two periods wage(2) and weeks(2) are 0.
  int variant = 0;
  int threePeriods = 0;
  std::array<double, 6> wage{};
  std::array<double, 5> weeks{};
  int lastShown = 0;  // the period whose wage the raise of variant 4 adds to
  int noneDraw = 0;
  double answer = 0;  // the correct value, before the frame moves it under key "E"
};

// ---- Type 11: sequences ----------------------------------------------------------------------

void Vnk11::TypeSetUp() {
  explanation = {};
  answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
  letteredYOffset = 0;
  rowValue = 15;
  display::gWrapWidth = 37;
}

void Vnk11::Generate() {
  DrawNumbers(5, 9);
  start = R[1] + 1;
  difference = R[2] + 1;
  if (coins[1] == 0) start = -start;
  if (coins[2] == 0) difference = -difference;
  DrawDistinctNumbers(5);
  family = P[1];
  keyIndex = 1;
  DrawNumbers(5, 3);
  base = R[1] + 2;
  addend = R[2] + 1;
  factor = R[3] + 1;
  if (coins[1] == 0) addend = -addend;
  if (coins[2] == 0) factor = -factor;
  textChoices = false;
  DrawNumbers(5, 9);
  const int n = static_cast<int>(R[1]);

  switch (family) {
    case 1:
      for (size_t i = 1; i <= 8; ++i) terms[i] = start + static_cast<double>(i - 1) * difference;
      break;
    case 2:
      terms[1] = start;
      for (size_t i = 2; i <= 8; ++i) terms[i] = terms[i - 1] * base;
      break;
    case 3:
      terms[1] = start;
      for (size_t i = 2; i <= 8; ++i) terms[i] = (terms[i - 1] + addend) * factor;
      break;
    case 4:
      if (addend == 1) addend = 2;
      terms[1] = std::pow(base, addend);
      for (size_t i = 2; i <= 8; ++i) terms[i] = terms[1] * terms[i - 1];
      break;
    default:
      terms[1] = start;
      terms[2] = start + difference;
      for (size_t i = 3; i <= 8; ++i) terms[i] = terms[i - 1] * factor + terms[i - 2];
      break;
  }

  // A step of 0 (as in 6, 5, 4, ...) would neither part repeated values nor take the sixth
  // term off its box under key "E"; one unit does both for these whole terms.
  separationStep = terms[7] != 0 ? terms[7] : 1;
  V[1] = terms[6];
  V[2] = terms[7];
  V[3] = terms[8];
  V[4] = terms[6] - start;
  keyWord = n == 0 ? KeyWord::NoneOfTheAbove : KeyWord::FollowBoxOrder;

  // Only short whole terms are shown; anything else is drawn again.
  for (size_t i = 1; i <= 5; ++i) {
    const std::string t = Format(terms[i]);
    if (t.size() > 4 || t.find('.') != std::string::npos) DrawAgain();
  }
}

void Vnk11::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("Consider the following sequence of numbers:");
  display::PrintLine();
  for (int i = 1; i <= 5; ++i) display::PrintLine(Str(i) + ": " + Str(terms[static_cast<size_t>(i)]));
  display::PrintLine();
  display::PrintLine();
  display::PrintRichTextNarrow("Which of the following is likely to be the next element of the sequence?");
}

void Vnk11::Explain() {
  std::string ordinal, phrase;
  switch (family) {
    case 1:
      ordinal = "first";
      phrase = "a =" + Str(start) + "  and d =" + Str(difference);
      break;
    case 2:
      ordinal = "second";
      phrase = "a =" + Str(start) + "  and d =" + Str(base);
      break;
    case 3:
      ordinal = "third";
      phrase = "r =" + Str(factor) + "  and d =" + Str(factor * addend);
      break;
    case 4:
      ordinal = "second";
      phrase = "a =" + Str(std::pow(base, addend)) + "  and d =" + Str(std::pow(base, addend));
      break;
    default:
      ordinal = "fourth";
      phrase = "r =" + Str(factor);
      break;
  }
  const std::string sentence = "In this case, we are using the " + ordinal + " formula with " + phrase +
                               "  to get the sequence:";
  std::string sequence;
  for (size_t i = 1; i <= 6; ++i) sequence += Str(terms[i]) + ",";
  sequence += " etc.";

  display::ExpSetTextPos(1, 1);
  display::ExpPrintParagraph("Sequences generally follow a pattern or formula, such as one of the following:");
  BlankLine();
  display::ExpPrintLine("     FORMULA               EXAMPLE");
  BlankLine();
  display::ExpPrintLine("a,a+d,a+2d,a+3d,etc.   3,-1,-5,-9,etc.");
  BlankLine();
  // The powers stand on the line above their bases; heard, they follow them.
  display::DrawReadAs(*display::frmVNK().picExpWindowScrolling, display::gExpX, display::gExpY,
                      "a,ad,ad^2,ad^3,etc.   3,-6,12,-24,48,etc.", [] {
                        display::ExpPrintLine("       2   3");
                        display::ExpPrintLine("a,ad,ad ,ad ,etc.      3,-6,12,-24,48,etc.");
                      });
  BlankLine();
  display::ExpPrintLine("s(n)=s(n-1)" + kDot + "r+d        3,12,30,66,138,etc.");
  BlankLine();
  display::ExpPrintLine("s(n)=s(n-1)" + kDot + "r+s(n-2)   2,3,8,19,46,etc.");
  BlankLine();
  display::ExpPrintLine("NOTE: s(n) refers to the nth term in the");
  display::ExpPrintLine("      sequence, s(n-1) refers to the term");
  display::ExpPrintLine("      before s(n), etc.");
  BlankLine();
  display::ExpPrintParagraph(sentence);
  BlankLine();
  display::ExpPrintLine(sequence);
}

// ---- Type 10: a carpenter's wage averages ------------------------------------------------------

void Vnk10::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 24};
  answerLayout = {.row1 = 18.5, .width = 19, .height = 45, .gap = 12};
  letteredYOffset = -4;
  rowValue = 17;
  display::gWrapWidth = 37;
}

void Vnk10::Generate() {
  textChoices = false;
  separationStep = 10;
  keyWord = KeyWord::FollowBoxOrder;
  DrawDistinctNumbers(4);
  variant = P[1] == 1 ? 2 : P[1];
  DrawNumbers(5, -9);
  for (size_t i = 1; i <= 4; ++i) wage[i] = 200 + 10 * R[i];
  threePeriods = coins[1];
  DrawNumbers(5, -4);
  for (size_t i = 1; i <= 3; ++i) weeks[i] = R[i] + 1;
  wage[5] = 10 * R[5];
  lastShown = 2;
  if (threePeriods == 0) {
    weeks[2] = 0;
    wage[2] = 0;
    lastShown = 1;
  }
  weeks[4] = weeks[1] + weeks[2] + weeks[3];
  DrawDistinctNumbers(7);
  noneDraw = P[1];

  // The last period's wage that variant 2 asks for: a negative wage makes no problem, so the
  // whole problem is drawn again.
  if (variant == 2 && (wage[4] * weeks[4] - wage[1] * weeks[1] - wage[2] * weeks[2]) / weeks[3] < 0) return DrawAgain();

  if (variant == 3) {
    // The target average: the plain average of the wages cut to tens, with the remaining wage
    // raised until the weeks asked for come out positive.
    const double periods = 2 + threePeriods;
    auto target = [&] { return 10 * std::floor((wage[1] + wage[2] + wage[3]) / (10 * periods)); };
    wage[4] = target();
    while ((weeks[1] * (wage[4] - wage[1]) + weeks[2] * (wage[4] - wage[2])) * (wage[3] - wage[4]) <= 0) {
      wage[3] += 10;
      wage[4] = target();
    }
  }
  if (variant == 4) wage[3] = wage[static_cast<size_t>(lastShown)] + wage[5];

  const double M = weeks[1] + weeks[2] + weeks[3];
  const double K = wage[1] + wage[2] + wage[3];
  const double earned = wage[1] * weeks[1] + wage[2] * weeks[2] + wage[3] * weeks[3];
  const double lastWage = (wage[4] * weeks[4] - wage[1] * weeks[1] - wage[2] * weeks[2]) / weeks[3];
  switch (variant) {
    case 2:
      V[1] = earned / M;
      V[2] = lastWage;
      V[3] = K / 3;
      V[4] = (wage[1] + wage[2]) / 2;
      keyIndex = 2;
      break;
    case 3:
      V[1] = earned / K;
      V[2] = M / 3;
      V[3] = weeks[1] + weeks[2] +
             (weeks[1] * (wage[4] - wage[1]) + weeks[2] * (wage[4] - wage[2])) / (wage[3] - wage[4]);
      V[4] = (weeks[1] + weeks[2]) / 2;
      keyIndex = 3;
      break;
    default:
      V[1] = earned / M;
      V[2] = lastWage;
      V[3] = K / 3;
      V[4] = (wage[1] + wage[2]) / 2;
      keyIndex = 1;
      break;
  }
  answer = V[static_cast<size_t>(keyIndex)];
  if (answer == 0 || noneDraw == 1) keyWord = KeyWord::NoneOfTheAbove;
}

std::string Vnk10::WageLine(int period, const std::string& ordinal) const {
  const auto p = static_cast<size_t>(period);
  return kWagesAverage + "\\y$" + Format(wage[p]) + kPerWeek + ordinal + Str(weeks[p]) + kWeeksOnJob + ".";
}

void Vnk10::PoseQuestion() {
  // Each line half a row below the end of the one before.
  auto nextLine = [](const std::string& line) {
    display::UpdateCellPos();
    display::SetTextPos(display::gLessonRow + 0.5, 1);
    display::PrintRichTextNarrow(line);
  };
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("A carpenter is offered a job with the following wages:");
  nextLine(WageLine(1, "first"));
  if (threePeriods == 1) nextLine(WageLine(2, "next"));
  switch (variant) {
    case 2:
      nextLine(WageLine(4, "first"));
      nextLine("What is his average wage for the last" + Str(weeks[3]) + kWeeksOnJob + "?");
      break;
    case 3:
      nextLine(kWagesAverage + "\\y$" + Format(wage[3]) + kPerWeek + "remaining" + kWeeksOnJob + ".");
      nextLine("How many weeks must he work in order to average \\y$" + Format(wage[4]) + kPerWeek + "entire period?");
      break;
    default:
      nextLine("He then receives a raise of \\y$" + Format(wage[5]) + " per week\\z.");
      nextLine("What will his average wage be during the first" + Str(weeks[4]) + kWeeksOnJob + "?");
      break;
  }
}

void Vnk10::Explain() {
  const double M = weeks[1] + weeks[2] + weeks[3];
  std::array<std::string, 9> line{};
  line[1] = std::string("The general formula for averages over ") + (threePeriods ? "three" : "two") + " periods is:";
  line[2] = "WAGE1" + kDot + "TIME1 + WAGE2" + kDot + "TIME2" + (threePeriods ? " + WAGE3" + kDot + "TIME3" : "") +
            " = AVERAGE" + kHardBlank + "WAGE" + kDot + "TOTAL" + kHardBlank + "TIME";

  // The periods whose wages the question states.
  std::vector<int> known = {1};
  if (threePeriods == 1) known.push_back(2);
  if (variant == 4) known.push_back(3);
  std::string sum;
  for (size_t k = 0; k < known.size(); ++k) {
    const auto p = static_cast<size_t>(known[k]);
    sum += Str(weeks[p]) + " " + kDot + Str(wage[p]);
    if (variant != 4 || k + 1 < known.size()) sum += " +";
  }

  int last = 8;
  switch (variant) {
    case 2:
      line[3] = "Let X = Average for final period, then our equation is:";
      line[4] = sum + Str(weeks[3]) + "X = " + Str(wage[4]) + " " + kDot + Str(weeks[4]);
      line[5] = "Simplifying and solving for X, we get:";
      line[6] = Str(weeks[3]) + "X =" + Str(weeks[3] * answer);
      line[7] = "So X =" + Str(answer);
      break;
    case 3:
      line[3] = "Let X = Total Weeks Worked, then our equation is:";
      line[4] = sum + Str(wage[3]) + "(X" + Str(weeks[3] - weeks[4]) + ") =" + Str(wage[4]) + "X";
      line[5] = "Now simplify and solve to obtain:";
      line[6] = " X = " + Str(answer);
      last = 7;
      break;
    default:
      line[3] = "Let X = Total Average, then our equation is:";
      line[4] = sum + " =" + Str(M) + "X";
      line[5] = "Simplifying and solving for X, we get:";
      line[6] = Str(M * answer) + " =" + Str(M) + "X";
      line[7] = "So X =" + Str(answer);
      break;
  }
  display::ExpSetTextPos(1, 1);
  for (size_t i = 1; i <= static_cast<size_t>(last); ++i) {
    display::ExpPrintParagraph(platform::Replace(line[i], "  ", " "));
    BlankLine();
  }
}

}  // namespace
}  // namespace vnk11

void GenerateProblemType10(int problemType) { vnk11::Vnk10().Run(problemType); }

void GenerateProblemType11(int problemType) { vnk11::Vnk11().Run(problemType); }

}  // namespace problems
