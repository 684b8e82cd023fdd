// Problem type 24: in rectangle ABCD (DA > DC) with diagonal AC and E on AC with CE = CB, two of
// eight angles are marked 1 and 2; is angle 1 smaller, larger or equal. The explanation orders
// all eight angles.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <string_view>

namespace problems {

namespace vnk24 {
namespace {

using namespace platform::palette;

// The eight angles that can be marked: size rank, code pair and label position.
struct MarkedAngle {
  int rank;
  int code1, code2;
  double x, y;
  const char* name;  // the angle's three letters, its vertex in the middle
};
const std::array<MarkedAngle, 9> MarkedAngleTable = {{
    {0, 0, 0, 0, 0, ""},
    {1, 15, 68, 6.3, -5.3, "ACB"},
    {1, 9, 53, -8, 6.7, "DAC"},
    {2, 8, 55, -6.7, 7.8, "CAB"},
    {2, 16, 65, 4.9, -6.3, "DCA"},
    {3, 8, 68, 6.3, 7.1, "CBE"},
    {3, 10, 59, -2, 3.2, "CEB"},
    {4, 16, 53, -7.7, -6.5, "ADC"},
    {5, 9, 57, -3.4, 5, "AEB"},
}};

// Prints a label at the position of the angle with this code pair, and says which angle it marks.
void PrintAngleLabel(int code1, int code2, const std::string& label) {
  for (const MarkedAngle& m : MarkedAngleTable)
    if (m.code1 == code1 && m.code2 == code2 && m.rank > 0) {
      display::PrintOnGraph(m.x, m.y, label);
      const std::string name = m.name;
      display::SayOnGraph("angle " + label + " is angle " + name + ", at " + name.substr(1, 1) + ", between " +
                          name.substr(1, 1) + name.substr(0, 1) + " and " + name.substr(1, 1) + name.substr(2, 1));
    }
}

// The rectangle, its diagonal AC and the segment BE, with the vertex letters in black.
template <class PrintAt>
void DrawRectangleFigure(platform::Surface& g, PrintAt printAt) {
  g.Scaling().Scale(-10, 10, 10, -10);
  g.SetDrawWidth(1);
  g.SetForeColor(platform::kBlack);
  g.Box(-8, 8, 8, -8);
  g.Line(-8, 8, 8, -8);
  g.Line(8, 8, -3, 3);
  g.SetFontSize(6);
  printAt(-9.4, 9, "A");
  printAt(9, 9, "B");
  printAt(9, -8, "C");
  printAt(-9.4, -8, "D");
  printAt(-4.4, 3.2, "E");
  g.SetForeColor(kRed);
  g.Refresh();
  g.setVisible(true);
}

class Vnk24 final : public shell::LetterAnswerFrame {
 public:
  Vnk24() : LetterAnswerFrame(24, Generation::C) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  void PrintChoiceBox(int box, int slot) override;

 private:
  int first = 1, second = 2;  // the angles marked 1 and 2
};

void Vnk24::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedPage, .lines = 20};
  shell::SetAnswerBoxFontSize(5);
  answerLayout = {.row1 = 19, .width = 19, .gap = 15};
  boxCount = 4;
  fixedBoxOrder = true;
}

void Vnk24::Generate() {
  textChoices = true;
  choiceText[1] = " " + kAngle + "1  <  " + kAngle + "2";
  choiceText[2] = " " + kAngle + "1  >  " + kAngle + "2";
  choiceText[3] = " " + kAngle + "1  =  " + kAngle + "2";
  choiceText[4] = " None of the above can be determined";
  DrawDistinctNumbers(2, 8);
  first = static_cast<int>(R[1]);
  second = static_cast<int>(R[2]);
  const int r1 = MarkedAngleTable[static_cast<size_t>(first)].rank;
  const int r2 = MarkedAngleTable[static_cast<size_t>(second)].rank;
  keyIndex = r1 < r2 ? 1 : r1 > r2 ? 2 : 3;
}

void Vnk24::PrintChoiceBox(int box, int slot) {
  if (box != 4) {
    LetterAnswerFrame::PrintChoiceBox(box, slot);
    return;
  }
  display::SetAnswerFont(4, "Times New Roman", true, 14);
  display::LocateAnswer(4, 0, 55);
  display::PrintAnswerText(4, "None of the above");
  display::LocateAnswer(4, 20, 55);
  display::PrintAnswerText(4, "can be determined");
  display::ResetAnswerFont(4);
}

void Vnk24::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (const std::string& line :
       {std::string("You are given rectangle ABCD"), std::string("with diagonal AC."),
        std::string("Suppose that DA > DC."), std::string(""), std::string("E is a point on AC"),
        std::string("such that CE = CB."), std::string(""), kAngle + "1 and " + kAngle + "2 are the angles",
        std::string("indicated in the figure."), std::string(""), std::string("Which of the following"),
        std::string("statements is correct?"), std::string("")})
    display::PrintLine(line);
  display::PlaceGraph(6, 26.5, 13, 10);
  display::frmVNK().picGraph->SetFigureDescription("rectangle ABCD with diagonal AC and segment BE");
  DrawRectangleFigure(*display::frmVNK().picGraph, [](double x, double y, const char* t) {
    // E stands inside, on the diagonal; the others at the corners.
    if (std::string_view(t) == "E") {
      display::PrintOnGraph(x, y, t);
      display::SayOnGraph("E on AC, nearer A, joined to B");
    } else {
      display::PrintCornerOnGraph(x, y, t);
    }
  });
  const MarkedAngle& a = MarkedAngleTable[static_cast<size_t>(first)];
  const MarkedAngle& b = MarkedAngleTable[static_cast<size_t>(second)];
  PrintAngleLabel(a.code1, a.code2, platform::Str(1));
  PrintAngleLabel(b.code1, b.code2, platform::Str(2));
}

void Vnk24::Explain() {
  display::gWrapWidth = 25;
  display::FrmVNK& f = display::frmVNK();
  ShowStoredHeading(3);
  display::ExpSetTextPos(1.5, 1);
  for (const char* p : {"You are given rectangle ABCD with diagonal AC.", "Suppose that DA > DC.", "",
                        "E is a point on AC such that CE = CB.", ""})
    display::ExpPrintParagraph(p);
  display::PlaceExpGraph(2, 27.5, 10, 8);
  f.picGraphExp->SetBackColor(kLightYellow);
  DrawRectangleFigure(*f.picGraphExp, [](double x, double y, const char* t) { display::PrintOnExpGraph(x, y, t); });
  const std::array<std::string, 5> lines = {
      kAngle + "ACB = " + kAngle + "DAC: alternate interior angles.",
      kAngle + "CAB = " + kAngle + "DCA: alternate interior angles.",
      kAngle + "CBE = " + kAngle + "CEB: base angles of isosceles triangle.",
      kAngle + "ACB < 45 < " + kAngle + "CBE < 90 < " + kAngle + "AEB.",
      kAngle + "CAB > 45 and " + kAngle + "ADC = 90.",
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first two lines stand beside the figure.
    if (i == 2) display::gWrapWidth = 43;
    display::ExpPrintParagraph(platform::LTrim(lines[i]));
  }
}

}  // namespace
}  // namespace vnk24

void GenerateProblemType24(int problemType) { vnk24::Vnk24().Run(problemType); }

}  // namespace problems
