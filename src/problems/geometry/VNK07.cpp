// Problem type 7: a triangle ABC inscribed in a circle with centre O and radius 1, under one of
// three premises; find one of seven arcs or angles. The explanation is one worked example.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>

namespace problems {

namespace vnk07 {
namespace {

using namespace platform::palette;

// "340 degrees": the digits of a measure, no blank before them.
std::string Degrees(double x) { return Digits(x) + " degrees"; }

// One straight stroke of a figure, from (x1, y1) to (x2, y2), in the figure's scaled coordinates.
struct Segment {
  double x1, y1, x2, y2;
};
// A caption printed with its start at (x, y). The text is only pointed to, so it must outlive the
// draw; every caller passes literals.
struct Label {
  double x, y;
  const char* text;
};

// The circle of radius 7 with its segments and labels, in the scale (-10, 10)-(10, -10).
template <size_t S, class PrintAt>
void DrawCircleFigure(platform::Surface& g, const std::array<Segment, S>& segments, const std::array<Label, 4>& labels,
                      PrintAt printAt) {
  // The scale is set first, so every later coordinate, the radius 7 included, is read in it.
  // Labels out to ±8 still fall inside the picture.
  g.Scaling().Scale(-10, 10, 10, -10);
  g.SetDrawWidth(1);
  g.Circle(0, 0, 7);
  g.SetFontSize(6);
  g.SetForeColor(platform::kBlack);
  for (const Segment& s : segments) g.Line(s.x1, s.y1, s.x2, s.y2);
  // The labels go through the caller's printAt, so one routine serves both the question graph and
  // the explanation graph.
  for (const Label& l : labels) printAt(l.x, l.y, l.text);
  g.Refresh();
  g.setVisible(true);
}

// Generate picks the premise, the asked quantity and the four measures. PoseQuestion prints the
// premise and calls DrawFigure. Explain ignores the problem and shows one fixed worked example
// with its own figure.
class Vnk07 final : public shell::LetterAnswerFrame {
 public:
  Vnk07() : LetterAnswerFrame(7, Generation::C) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void DrawFigure();

  // 1 equilateral, 2 AB = 1 with AC = 2, and any other value AB = AC with apex angle a.
  // PoseQuestion and DrawFigure treat every value besides 1 and 2 as 3.
  int premise = 1;
  // An index into kQuantity; Generate gives it one of 2..7.
  int asked = 1;
  // The apex angle BAC in degrees, used only under premise 3.
  double a = 0;
  // After an explanation the next problem keeps the explanation's wrap width.
  bool explained = false;
};

const std::array<std::string, 8> kQuantity = {"",       "arc BC",       "arc ABC",      "arc BAC",
                                              "arc AB", kAngle + "OBC", kAngle + "BOC", kAngle + "ABC"};

// No test of the type: the module serves whatever type it is called for as type 7.
void Vnk07::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 25};
  answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
}

void Vnk07::Generate() {
  if (!explained) display::gWrapWidth = 37;
  // Cleared at once, so only the one problem right after an explanation keeps the narrower width.
  explained = false;
  textChoices = true;
  choiceText[1] = "120 degrees";
  choiceText[2] = "180 degrees";
  choiceText[3] = "240 degrees";
  choiceText[4] = "60 degrees";
  DrawDistinctNumbers(1, 8);
  // Only e == 3 is tested below; it turns the problem into a "none of the above" key.
  const int e = static_cast<int>(R[1]);
  DrawDistinctNumbers(1, 3);
  premise = static_cast<int>(R[1]);
  DrawDistinctNumbers(2, 7);
  const int q1 = static_cast<int>(R[1]), q2 = static_cast<int>(R[2]);
  if (premise == 3) {
    DrawNumbers(1, 17);
    a = 10 * R[1] + 10;
    // 60 and 90 would make two choices equal.
    if (a == 90) a = 100;
    // For example a = 60 gives 180 + a = 240 = 360 - 2a, and a = 90 gives 2a = 180 = 360 - 2a.
    if (a == 60) a = 70;
  }
  asked = q1;
  // The quantity replaced is the one whose slot is 0 in that premise's table below: angle ABC when
  // equilateral, arc ABC when AC is a diameter. Then the second distinct draw is asked instead.
  if ((premise == 1 && q1 == 7) || (premise == 2 && q1 == 2)) asked = q2;

  // Slots 1..4 hold the measures shown in boxes A..D; keyIndex names the slot holding the right
  // one.
  std::array<double, 5> measure = {0, 120, 180, 240, 60};
  if (premise == 1) {
    // Equilateral: arcs BC and AB and angle BOC are 120 (slot 1); arcs ABC and BAC are 240 (slot
    // 3). Angle OBC is 30, written into slot 3 in place of 240.
    static const std::array<int, 8> slot = {0, 1, 3, 3, 1, 3, 1, 0};
    keyIndex = slot[static_cast<size_t>(asked)];
    if (asked == 5) measure[3] = 30;
  } else if (premise == 2) {
    // AB equals the radius, so triangle ABO is equilateral: arc AB 60 (slot 4), arc BC and angle
    // BOC 120 (slot 1), arc BAC 240 (slot 3). Angle OBC 30 and angle ABC 90, inscribed in a
    // semicircle, replace slot 1.
    static const std::array<int, 8> slot = {0, 1, 0, 3, 4, 1, 1, 1};
    keyIndex = slot[static_cast<size_t>(asked)];
    if (asked == 5) measure[1] = 30;
    if (asked == 7) measure[1] = 90;
  } else {
    // For apex a, arc BC is 2a, and arcs AB and AC are 180 - a each. Then arc ABC = 180 + a and
    // arc BAC = 360 - 2a. With a = 40: 80, 220, 280, 140, as in the explanation.
    measure = {0, 2 * a, 180 + a, 360 - 2 * a, 180 - a};
    switch (asked) {
      // Triangle OBC is isosceles, so angle OBC is |90 - a|, for example 50 at a = 40. At a = 150
      // that is 60, which slot 3 (360 - 300) already holds.
      case 5:
        if (a == 150) {
          keyIndex = 3;
        } else {
          keyIndex = 1;
          measure[1] = a < 90 ? 90 - a : a - 90;
        }
        break;
      // Angle BOC is 2a while a < 90 (slot 1); past 90 it is 360 - 2a (slot 3).
      case 6: keyIndex = a < 90 ? 1 : 3; break;
      case 7:
        keyIndex = 1;
        // Angle ABC = (180 - a) / 2, so 70 at a = 40.
        measure[1] = 90 - a / 2;
        break;
      // Arcs 1..4 sit in the slot of the same number, so the asked index is the slot.
      default: keyIndex = asked;
    }
  }
  // The key "E": the key slot moves by 10, so no box shows the measure.
  if (e == 3) {
    keyWord = KeyWord::NoneOfTheAbove;
    // For example a key of 120 is shown as 130; the other three boxes stay wrong.
    measure[static_cast<size_t>(keyIndex)] += 10;
  }
  for (size_t i = 1; i <= 4; ++i) choiceText[i] = Degrees(measure[i]);
}

void Vnk07::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (const char* line :
       {"A triangle with vertices", "A, B, and C is inscribed", "in a circle with center O", "and radius 1.", ""})
    display::PrintLine(line);
  // For example "of arc BAC.".
  const std::string of = "of " + kQuantity[static_cast<size_t>(asked)] + ".";
  switch (premise) {
    case 1:
      for (const std::string& line : {std::string("Suppose the triangle"), std::string("is equilateral."),
                                      std::string(""), std::string("Find the measure"), of})
        display::PrintLine(line);
      break;
    case 2:
      for (const std::string& line :
           {std::string("AB has length 1 and"), std::string("AC has length 2."), std::string(""),
            std::string("NOTE: AC is a diameter."), std::string(""), std::string("Find the measure"), of})
        display::PrintLine(line);
      break;
    default:
      for (const std::string& line :
           {std::string("Suppose AB = AC and"), "that " + kAngle + "BAC =" + platform::Str(a) + ".", std::string(""),
            std::string("Find the measure"), of})
        display::PrintLine(line);
  }
  DrawFigure();
}

void Vnk07::DrawFigure() {
  // The figure for each premise is fixed and is not redrawn to the drawn angle a.
  platform::Surface& g = *display::frmVNK().picGraph2D[1];
  display::PlaceGraph2D(1, 8, 24, 13, 8.32);
  g.SetFillStyle(1);
  auto print = [](double x, double y, const char* t) { display::PrintOnGraph2D(1, x, y, t); };
  if (premise == 1) {
    // Radii OA, OB, OC and the three sides.
    DrawCircleFigure<6>(
        g, {{{0, 0, -7, 0}, {0, 0, 3, -6.32}, {0, 0, 5, 4.9}, {-7, 0, 3, -6.32}, {-7, 0, 5, 4.9}, {3, -6.32, 5, 4.9}}},
        {{{-8, 0.5, "A"}, {5.5, 6, "B"}, {3, -6.8, "C"}, {-1, -0.5, "O"}}}, print);
  } else if (premise == 2) {
    // The diameter AC through O, then AB, OB and BC.
    DrawCircleFigure<4>(g, {{{-7, 0, 7, 0}, {-7, 0, -5, 4.9}, {0, 0, -5, 4.9}, {-5, 4.9, 7, 0}}},
                        {{{-8, 0.5, "A"}, {-6, 6, "B"}, {7.5, 0.5, "C"}, {-0.5, -0.5, "O"}}}, print);
  } else {
    // Radii OA, OB, OC and the sides; B and C lie mirrored about the horizontal through A and O.
    DrawCircleFigure<6>(
        g,
        {{{-7, 0, 0, 0}, {-5, 4.9, 0, 0}, {-5, -4.9, 0, 0}, {-7, 0, -5, 4.9}, {-7, 0, -5, -4.9}, {-5, 4.9, -5, -4.9}}},
        {{{-8, 0.5, "A"}, {-6, 6, "B"}, {-6, -6, "C"}, {-0.3, -0.5, "O"}}}, print);
  }
}

void Vnk07::Explain() {
  // Read by the next Generate, so it keeps the width 25 set below.
  explained = true;
  display::FrmVNK& f = display::frmVNK();
  ShowStoredHeading(4);
  display::PlaceExpGraph(2, 26.2, 12, 7.68);
  platform::Surface& g = *f.picGraphExp;
  g.SetBackColor(kLightYellow);
  // The worked example's triangle, with B and C mirrored about the axis through A and O.
  DrawCircleFigure<6>(
      g, {{{0, 0, -7, 0}, {0, 0, 5, -4.9}, {0, 0, 5, 4.9}, {-7, 0, 5, -4.9}, {-7, 0, 5, 4.9}, {5, -4.9, 5, 4.9}}},
      {{{-8, 0.5, "A"}, {5.5, 6, "B"}, {5.5, -5, "C"}, {-1, -0.5, "O"}}},
      [](double x, double y, const char* t) { display::PrintOnExpGraph(x, y, t); });
  // The premise 3 formulas traced with a = 40.
  const std::array<std::string, 7> lines = {
      "Suppose " + kAngle + "BAC = 40 degrees and AB = AC.",
      "arc BC = 80 degrees, " + kAngle + "BOC = 80 degrees.",
      kAngle + "OBC = " + kAngle + "OCB = 50 degrees.",
      kAngle + "ABC = " + kAngle + "ACB = 70 degrees.",
      "arc AB = 140 degrees = arc AC.",
      "arc ABC = arc AB + arc BC = 220 degrees.",
      "arc BAC = 280 degrees.",
  };
  display::gWrapWidth = 25;
  display::ExpSetTextPos(2, 1);
  for (const std::string& line : lines) {
    // Each step is printed as a paragraph under the narrower width, with an empty line after it.
    display::ExpPrintParagraph(platform::LTrim(line));
    display::ExpPrintLine();
  }
}

}  // namespace
}  // namespace vnk07

// The frame's Run is handed the type number it was called for.
void GenerateProblemType07(int problemType) { vnk07::Vnk07().Run(problemType); }

}  // namespace problems
