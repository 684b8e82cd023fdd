// Problem type 6, the number line: which of four letters on a drawn line could stand for a
// whole number, or which number a point P on it approximates.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/ModuleSupport.h"
#include "shell/Contract.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace problems {

namespace vnk06 {
namespace {

using display::ExpPrintParagraph;
using platform::Rnd;
using platform::Str;

class Vnk06 final : public shell::IndexAnswerFrame {
 public:
  Vnk06() : IndexAnswerFrame(6) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // Where a number sits on the figure's scale.
  float PlaceOf(float v) const { return 21 + 9 * v / a; }
  // A lettered point as it stands among the labels -2a .. 2a: at one, or between two, nearer one.
  std::string PlaceWords(const std::string& letter, float v) const;
  void MarkPoint(const std::string& letter, float v) const;
  void DrawFigure();
  // The first (i, j) of the scan whose N(j) is too close to N(i) or off the line; 0 when none.
  int FirstCrowded() const;

  int form = 0;  // 0 the letter question, 1 the point-P question
  float a = 1;   // the unit: the labels read -2a, -a, 0, a, 2a
  // The numbers are single precision, as are their texts and the replaced values.
  std::array<float, 6> N{};
  std::string textX;
};

void Vnk06::TypeSetUp() {
  explanation = {.lines = 52};
  display::gWrapWidth = 36;
  answerLayout = {};
}

int Vnk06::FirstCrowded() const {
  for (size_t i = 1; i <= 4; ++i)
    for (size_t j = i + 1; j <= 5; ++j)
      if (std::fabs(N[i] - N[j]) < a / 4 || std::fabs(N[j]) > 2 * a) return static_cast<int>(j);
  return 0;
}

void Vnk06::NewProblem() {
  keyIndex = 1;
  if (Rnd() < 0.2f) keyIndex = 5;
  // The auxiliary draws c, e and f only decide whether the form and unit are kept.
  for (;;) {
    form = static_cast<int>(std::floor(2 * Rnd()));
    a = std::floor(9 * Rnd()) + 1;
    const float c = std::floor(4 * Rnd() * a) - 2 * a;
    const float e = std::floor(9 * Rnd()) + 1;
    const float f = std::floor(9 * Rnd()) + 1;
    if (!(std::fabs(c) + f / 10 + e / 10 > 2 * a)) break;
  }
  Rnd();  // drawn and not used; the draws after it depend on its place in the sequence

  N[1] = std::floor(Rnd() * (4 * a + 1)) - 2 * a;
  N[2] = -N[1];
  size_t j = static_cast<size_t>(std::floor(2 * Rnd())) + 1;
  N[3] = N[j] + 2 * std::floor(2 * Rnd()) - 1;
  j = static_cast<size_t>(std::floor(2 * Rnd())) + 1;
  N[4] = N[j] + 4 * std::floor(2 * Rnd()) - 2;
  N[5] = std::floor(Rnd() * (4 * a + 1)) - 2 * a;
  // A crowded number gives way to an unrounded one, and the scan starts over.
  for (int bad = FirstCrowded(); bad != 0; bad = FirstCrowded())
    N[static_cast<size_t>(bad)] = Rnd() * (4 * a + 1) - 2 * a;

  for (size_t i = 1; i <= 5; ++i) choiceText[i] = display::NumToText(N[i]);
  textX = choiceText[1];
  shuffleChoices = form != 0;
}

std::string Vnk06::PlaceWords(const std::string& letter, float v) const {
  const double steps = v / a;
  const double low = std::clamp(std::floor(steps + 1e-6), -2.0, 2.0);
  const auto label = [this](double k) { return display::NumToText(static_cast<float>(k * a)); };
  if (std::fabs(steps - low) < 1e-3) return letter + " is at " + label(low);
  const double high = low + 1;
  const double toLow = steps - low, toHigh = high - steps;
  const std::string nearer = std::fabs(toLow - toHigh) < 1e-3 ? "halfway"
                             : toLow < toHigh                ? "nearer " + label(low)
                                                             : "nearer " + label(high);
  return letter + " is between " + label(low) + " and " + label(high) + ", " + nearer;
}

void Vnk06::MarkPoint(const std::string& letter, float v) const {
  platform::Surface& g = *display::frmVNK().picGraph;
  g.SetForeColor(platform::kRed);
  display::PrintOnGraph(PlaceOf(v), 2.3, letter);
  display::SayOnGraph(PlaceWords(letter, v));
  g.SetForeColor(platform::kBlack);
}

void Vnk06::DrawFigure() {
  display::PlaceGraph(4, 3, 34, 3);
  platform::Surface& g = *display::frmVNK().picGraph;
  g.setVisible(true);
  g.Scaling().Scale(-1, 3, 42, -3);
  g.SetFigureDescription("number line");
  g.SetDrawWidth(1);
  g.SetFontSize(7);
  g.SetFontBold(true);
  g.SetForeColor(platform::kBlack);
  g.Line(1, 0, 40, 0);
  for (int x = 3; x <= 39; x += 3) g.Line(x, 1, x, -1);
  for (int i = 0; i <= 4; ++i) display::PrintOnGraph(9 * i + 2.5, -1.5, display::NumToText((i - 2) * a));
  display::SetTextPos(rowValue + 3, 1);
  g.setVisible(true);
}

void Vnk06::PoseQuestion() {
  // This frame keeps the student's option in gFeedbackChoice.
  const bool retry = shell::gFeedbackChoice == shell::Option::TryAgain;
  display::SetTextPos(8, 1);
  if (form == 0) {
    display::PrintRichTextNarrow("On the number line shown above, which letter could represent the number " + textX +
                                 "?");
    rowValue = 10;
    DrawFigure();
    if (!retry) {
      const float X = N[1];
      // X leaves the lettered places when box E is to be right.
      if (keyIndex == 5) display::SwapValues(N[1], N[5]);
      for (size_t i = 1; i <= 3; ++i)
        for (size_t k = i + 1; k <= 4; ++k)
          if (N[i] > N[k]) display::SwapValues(N[i], N[k]);
      for (size_t i = 1; i <= 4; ++i)
        if (std::fabs(N[i] - X) < a / 9) keyIndex = static_cast<int>(i);
    }
    for (size_t i = 1; i <= 4; ++i) {
      const std::string letter(1, static_cast<char>('O' + i));
      MarkPoint(letter, N[i]);
      choiceText[i] = letter;
    }
    rowValue = 16;
  } else {
    display::PrintRichTextNarrow("On the number line shown above, the point P approximates what number?");
    rowValue = 8;
    DrawFigure();
    MarkPoint("P", N[1]);
    // X's own text leaves the boxes when box E is to be right.
    if (!retry && keyIndex == 5) display::SwapStrings(choiceText[1], choiceText[5]);
    rowValue = 13;
  }
}

void Vnk06::Explain() {
  display::CopyFigureToExplanation(1, 2, 2, 1);
  display::ExpSetTextPos(7, 1);
  choiceText[5] = "NONE OF THE ABOVE";
  ExpPrintParagraph(
      "On a number line every point corresponds to a unique number,"
      "and every number has its place on the line.  "
      "By convention,  all positive numbers are shown to the "
      "right of zero, and all negative numbers are shown "
      "to the left of zero.");
  BlankLine();
  ExpPrintParagraph(
      "Although only a few numbers are labeled, the number line contains "
      "all real numbers.  On the above line only " +
      Str(-2 * a) + ", " + Str(-a) + ", 0," + Str(a) + ", and" + Str(2 * a) +
      " are labeled.  The distance between each of the "
      "labeled numbers is marked off with two unlabeled marks.  "
      "Each of these marks corresponds to its own number.");
  BlankLine();
  ExpPrintParagraph(
      "By finding the distance between marks, you can estimate where "
      "on the line a number should be.  On the line above, "
      "the distance between" +
      Str(a) + " and" + Str(2 * a) +
      " is divided into three equal areas "
      "by two marks.  So the distance from mark to mark is " +
      display::NumToText(2 * a) + " -" + Str(a) + " divided by 3, or" + Str(a) + "/3, which equals" + Str(a / 3) + ".");
  BlankLine();
  if (form == 0) {
    ExpPrintParagraph(
        "In the number line above, we can find the numbers that "
        "P, Q, R, and S represent.  By finding the distance "
        "between marks, we can see that the letters could "
        "stand for:");
    BlankLine();
    for (size_t i = 1; i <= 4; ++i) {
      // Tenths, half up; the product is single precision and the rest double.
      const float tenfold = 10 * N[i];
      ExpPrintParagraph("   " + choiceText[i] + " =" + Str(std::floor(static_cast<double>(tenfold) + 0.5) / 10));
    }
    BlankLine();
    ExpPrintParagraph("The answer is the letter which could correspond to " + textX + ".");
    BlankLine();
    ExpPrintParagraph("This letter is " + choiceText[static_cast<size_t>(keyIndex)] + ".");
  } else {
    const float tenfold = N[1] * 10;
    ExpPrintParagraph(
        "The problem was to find the number to which the point P corresponds.  "
        "By finding the distance between marks, one can "
        "estimate that the point P could correspond to" +
        std::string(N[1] < 0 ? " " : "") + Str(std::floor(static_cast<double>(tenfold)) / 10) + ".");
    BlankLine();
    ExpPrintParagraph("So the answer is " + choiceText[static_cast<size_t>(keyIndex)] + ".");
    BlankLine();
  }
  for (size_t k = 1; k <= 5; ++k) {
    const std::string letter(1, static_cast<char>('@' + k));
    if (boxOrder[k] == keyIndex) ExpPrintParagraph("(Answer choice " + letter + ")");
  }
}

}  // namespace
}  // namespace vnk06

void GenerateProblemType06(int problemType) { vnk06::Vnk06().Run(problemType); }

}  // namespace problems
