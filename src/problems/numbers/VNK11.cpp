#include "problems/numbers/VNK11.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace problems {

namespace {

using platform::Format;
using platform::Str;

// Type 10's line texts.
const std::string kPerWeek = " per week\\z during the ";
const std::string kWeeksOnJob = " weeks on the job";
const std::string kWagesAverage = "His wages average ";

class Vnk11 final : public shell::LetterAnswerFrame {
 public:
  Vnk11() : LetterAnswerFrame(Generation::B) {}

 protected:
  bool TypeSetUp(int type) override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  bool Wages() const { return typeText == "10"; }
  void GenerateSequence();
  void PoseSequence();
  void ExplainSequence();
  void GenerateWages();
  void PoseWages();
  void ExplainWages();
  std::string WageLine(int period, const std::string& ordinal) const;

  // Type 11.
  double a = 0, b = 0, c = 0, e = 0, r = 0;
  int family = 0;
  std::array<double, 9> T{};

  // Type 10: W(1..5), N(1..4); with two periods W(2) and N(2) are 0.
  int variant = 0;
  int threePeriods = 0;
  std::array<double, 6> W{};
  std::array<double, 5> N{};
  int lastShown = 0;  // the period whose wage the raise of variant 4 adds to
  int noneDraw = 0;
  double X = 0;  // the correct value, before the frame moves it under key "E"
};

bool Vnk11::TypeSetUp(int type) {
  if (type == 10) {
    explanation = {.layout = 1, .lines = 24};
    answerLayout = {.row1 = 18.5, .width = 19, .height = 45, .gap = 12};
    letteredYOffset = -4;
    rowValue = 17;
  } else if (type == 11) {
    explanation = {};
    answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
    letteredYOffset = 0;
    rowValue = 15;
  } else {
    return false;
  }
  display::gWrapWidth = 37;
  return true;
}

void Vnk11::Generate() {
  if (Wages())
    GenerateWages();
  else
    GenerateSequence();
}

void Vnk11::PoseQuestion() {
  if (Wages())
    PoseWages();
  else
    PoseSequence();
}

void Vnk11::Explain() {
  if (Wages())
    ExplainWages();
  else
    ExplainSequence();
}

// ---- Type 11: sequences ----------------------------------------------------------------------

void Vnk11::GenerateSequence() {
  DrawNumbers(5, 9);
  a = R[1] + 1;
  b = R[2] + 1;
  if (coins[1] == 0) a = -a;
  if (coins[2] == 0) b = -b;
  DrawDistinctNumbers(5);
  family = P[1];
  keyIndex = 1;
  DrawNumbers(5, 3);
  c = R[1] + 2;
  e = R[2] + 1;
  r = R[3] + 1;
  if (coins[1] == 0) e = -e;
  if (coins[2] == 0) r = -r;
  textChoices = false;
  DrawNumbers(5, 9);
  const int n = static_cast<int>(R[1]);

  switch (family) {
    case 1:
      for (size_t i = 1; i <= 8; ++i) T[i] = a + static_cast<double>(i - 1) * b;
      break;
    case 2:
      T[1] = a;
      for (size_t i = 2; i <= 8; ++i) T[i] = T[i - 1] * c;
      break;
    case 3:
      T[1] = a;
      for (size_t i = 2; i <= 8; ++i) T[i] = (T[i - 1] + e) * r;
      break;
    case 4:
      if (e == 1) e = 2;
      T[1] = std::pow(c, e);
      for (size_t i = 2; i <= 8; ++i) T[i] = T[1] * T[i - 1];
      break;
    default:
      T[1] = a;
      T[2] = a + b;
      for (size_t i = 3; i <= 8; ++i) T[i] = T[i - 1] * r + T[i - 2];
      break;
  }

  // A step of 0 (as in 6, 5, 4, ...) would neither part repeated values nor take the sixth
  // term off its box under key "E"; one unit does both for these whole terms.
  separationStep = T[7] != 0 ? T[7] : 1;
  V[1] = T[6];
  V[2] = T[7];
  V[3] = T[8];
  V[4] = T[6] - a;
  keyWord = n == 0 ? KeyWord::NoneOfTheAbove : KeyWord::FollowBoxOrder;

  // Only short whole terms are shown; anything else is drawn again.
  for (size_t i = 1; i <= 5; ++i) {
    const std::string t = Format(T[i]);
    if (t.size() > 4 || t.find('.') != std::string::npos) DrawAgain();
  }
}

void Vnk11::PoseSequence() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("Consider the following sequence of numbers:");
  display::PrintLine();
  for (int i = 1; i <= 5; ++i) display::PrintLine(Str(i) + ": " + Str(T[static_cast<size_t>(i)]));
  display::PrintLine();
  display::PrintLine();
  display::PrintRichTextNarrow("Which of the following is likely to be the next element of the sequence?");
}

void Vnk11::ExplainSequence() {
  std::string ordinal, phrase;
  switch (family) {
    case 1:
      ordinal = "first";
      phrase = "a =" + Str(a) + "  and d =" + Str(b);
      break;
    case 2:
      ordinal = "second";
      phrase = "a =" + Str(a) + "  and d =" + Str(c);
      break;
    case 3:
      ordinal = "third";
      phrase = "r =" + Str(r) + "  and d =" + Str(r * e);
      break;
    case 4:
      ordinal = "second";
      phrase = "a =" + Str(std::pow(c, e)) + "  and d =" + Str(std::pow(c, e));
      break;
    default:
      ordinal = "fourth";
      phrase = "r =" + Str(r);
      break;
  }
  const std::string sentence =
      "In this case, we are using the " + ordinal + " formula with " + phrase + "  to get the sequence:";
  std::string sequence;
  for (size_t i = 1; i <= 6; ++i) sequence += Str(T[i]) + ",";
  sequence += " etc.";

  display::ExpSetTextPos(1, 1);
  display::ExpPrintParagraph("Sequences generally follow a pattern or formula, such as one of the following:");
  display::ExpPrintLine("");
  display::ExpPrintLine("     FORMULA               EXAMPLE");
  display::ExpPrintLine("");
  display::ExpPrintLine("a,a+d,a+2d,a+3d,etc.   3,-1,-5,-9,etc.");
  display::ExpPrintLine("");
  display::ExpPrintLine("       2   3");
  display::ExpPrintLine("a,ad,ad ,ad ,etc.      3,-6,12,-24,48,etc.");
  display::ExpPrintLine("");
  display::ExpPrintLine("s(n)=s(n-1)" + kDot + "r+d        3,12,30,66,138,etc.");
  display::ExpPrintLine("");
  display::ExpPrintLine("s(n)=s(n-1)" + kDot + "r+s(n-2)   2,3,8,19,46,etc.");
  display::ExpPrintLine("");
  display::ExpPrintLine("NOTE: s(n) refers to the nth term in the");
  display::ExpPrintLine("      sequence, s(n-1) refers to the term");
  display::ExpPrintLine("      before s(n), etc.");
  display::ExpPrintLine("");
  display::ExpPrintParagraph(sentence);
  display::ExpPrintLine("");
  display::ExpPrintLine(sequence);
}

// ---- Type 10: a carpenter's wage averages ------------------------------------------------------

void Vnk11::GenerateWages() {
  textChoices = false;
  separationStep = 10;
  keyWord = KeyWord::FollowBoxOrder;
  DrawDistinctNumbers(4);
  variant = P[1] == 1 ? 2 : P[1];
  DrawNumbers(5, -9);
  for (size_t i = 1; i <= 4; ++i) W[i] = 200 + 10 * R[i];
  threePeriods = coins[1];
  DrawNumbers(5, -4);
  for (size_t i = 1; i <= 3; ++i) N[i] = R[i] + 1;
  W[5] = 10 * R[5];
  lastShown = 2;
  if (threePeriods == 0) {
    N[2] = 0;
    W[2] = 0;
    lastShown = 1;
  }
  N[4] = N[1] + N[2] + N[3];
  DrawDistinctNumbers(7);
  noneDraw = P[1];

  // The last period's wage that variant 2 asks for: a negative wage makes no problem, so the
  // whole problem is drawn again.
  if (variant == 2 && (W[4] * N[4] - W[1] * N[1] - W[2] * N[2]) / N[3] < 0) return DrawAgain();

  if (variant == 3) {
    // The target average: the plain average of the wages cut to tens, with the remaining wage
    // raised until the weeks asked for come out positive.
    const double periods = 2 + threePeriods;
    auto target = [&] { return 10 * std::floor((W[1] + W[2] + W[3]) / (10 * periods)); };
    W[4] = target();
    while ((N[1] * (W[4] - W[1]) + N[2] * (W[4] - W[2])) * (W[3] - W[4]) <= 0) {
      W[3] += 10;
      W[4] = target();
    }
  }
  if (variant == 4) W[3] = W[static_cast<size_t>(lastShown)] + W[5];

  const double M = N[1] + N[2] + N[3];
  const double K = W[1] + W[2] + W[3];
  const double earned = W[1] * N[1] + W[2] * N[2] + W[3] * N[3];
  const double lastWage = (W[4] * N[4] - W[1] * N[1] - W[2] * N[2]) / N[3];
  switch (variant) {
    case 2:
      V[1] = earned / M;
      V[2] = lastWage;
      V[3] = K / 3;
      V[4] = (W[1] + W[2]) / 2;
      keyIndex = 2;
      break;
    case 3:
      V[1] = earned / K;
      V[2] = M / 3;
      V[3] = N[1] + N[2] + (N[1] * (W[4] - W[1]) + N[2] * (W[4] - W[2])) / (W[3] - W[4]);
      V[4] = (N[1] + N[2]) / 2;
      keyIndex = 3;
      break;
    default:
      V[1] = earned / M;
      V[2] = lastWage;
      V[3] = K / 3;
      V[4] = (W[1] + W[2]) / 2;
      keyIndex = 1;
      break;
  }
  X = V[static_cast<size_t>(keyIndex)];
  if (X == 0 || noneDraw == 1) keyWord = KeyWord::NoneOfTheAbove;
}

std::string Vnk11::WageLine(int period, const std::string& ordinal) const {
  const auto p = static_cast<size_t>(period);
  return kWagesAverage + "\\y$" + Format(W[p]) + kPerWeek + ordinal + Str(N[p]) + kWeeksOnJob + ".";
}

void Vnk11::PoseWages() {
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
      nextLine("What is his average wage for the last" + Str(N[3]) + kWeeksOnJob + "?");
      break;
    case 3:
      nextLine(kWagesAverage + "\\y$" + Format(W[3]) + kPerWeek + "remaining" + kWeeksOnJob + ".");
      nextLine("How many weeks must he work in order to average \\y$" + Format(W[4]) + kPerWeek + "entire period?");
      break;
    default:
      nextLine("He then receives a raise of \\y$" + Format(W[5]) + " per week\\z.");
      nextLine("What will his average wage be during the first" + Str(N[4]) + kWeeksOnJob + "?");
      break;
  }
}

void Vnk11::ExplainWages() {
  const double M = N[1] + N[2] + N[3];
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
    sum += Str(N[p]) + " " + kDot + Str(W[p]);
    if (variant != 4 || k + 1 < known.size()) sum += " +";
  }

  int last = 8;
  switch (variant) {
    case 2:
      line[3] = "Let X = Average for final period, then our equation is:";
      line[4] = sum + Str(N[3]) + "X = " + Str(W[4]) + " " + kDot + Str(N[4]);
      line[5] = "Simplifying and solving for X, we get:";
      line[6] = Str(N[3]) + "X =" + Str(N[3] * X);
      line[7] = "So X =" + Str(X);
      break;
    case 3:
      line[3] = "Let X = Total Weeks Worked, then our equation is:";
      line[4] = sum + Str(W[3]) + "(X" + Str(N[3] - N[4]) + ") =" + Str(W[4]) + "X";
      line[5] = "Now simplify and solve to obtain:";
      line[6] = " X = " + Str(X);
      last = 7;
      break;
    default:
      line[3] = "Let X = Total Average, then our equation is:";
      line[4] = sum + " =" + Str(M) + "X";
      line[5] = "Simplifying and solving for X, we get:";
      line[6] = Str(M * X) + " =" + Str(M) + "X";
      line[7] = "So X =" + Str(X);
      break;
  }
  display::ExpSetTextPos(1, 1);
  for (size_t i = 1; i <= static_cast<size_t>(last); ++i) {
    display::ExpPrintParagraph(platform::Replace(line[i], "  ", " "));
    display::ExpPrintLine("");
  }
}

}  // namespace

void GenerateProblemType11() {
  Vnk11 module;
  module.Run();
}

}  // namespace problems
