// Problem types 21 and 26. Type 21: rectangle ABCD with D at the lower left and its diagonals
// meeting at E; from D and either B or the side lengths, name a corner, the centre or a midpoint.
// Type 26: a bar graph of six years' profits, asked for a count, a ratio or an average.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <string>

namespace problems {

namespace vnk21 {
namespace {

using platform::Format;
using platform::Str;

struct Point {
  double x = 0, y = 0;
};

// "(x,y)" with both coordinates in their plain form: (3,5), (5.5,4).
std::string FormatPoint(Point p) { return "(" + Format(p.x) + "," + Format(p.y) + ")"; }

// Where the bar of year 1977 + i stands in the profit graph's scale.
double BarX(int i) { return 17.0 * (i - 1) + 13; }

// The last piece of a line that ExpPrintText has begun.
void PrintPointLine(Point p) { display::ExpPrintLine(FormatPoint(p) + "."); }

// Type 21: the rectangle.
class Vnk21 final : public shell::LetterAnswerFrame {
 public:
  Vnk21() : LetterAnswerFrame(21, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void DrawRectangleFigure();
  void PrintGivenB();

  int asked = 1;           // 1 A, 2 C, 3 E, 4 midpoint of BC, 5 midpoint of AB
  int given = 1;           // 1 B's coordinates, 2 the lengths DA and DC
  Point cornerD, cornerB;  // D and B of rectangle ABCD
  double DA = 0, DC = 0;
};

// Type 26: the profit bar graph.
class Vnk26 final : public shell::LetterAnswerFrame {
 public:
  Vnk26() : LetterAnswerFrame(26, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  // Numbers read in their plain form, four decimals at most (0.1429).
  std::string NumberText(double value) const override { return Format(value); }

 private:
  void DrawProfitGraph();

  int kind = 1;  // 1 count above, 2 count below, 3 worst / best, 4 average
  std::array<int, 11> ProfitLevel{};
};

// ---- Type 21 ------------------------------------------------------------------------------

void Vnk21::TypeSetUp() {
  explanation = {.lines = 30, .headingLines = 0};
  display::gWrapWidth = 37;
  answerLayout = {};
}

void Vnk21::Generate() {
  textChoices = true;
  DrawDistinctNumbers(1, 5);
  asked = static_cast<int>(R[1]);
  DrawNumbers(4, 4);
  cornerD = {R[1], R[2]};
  const double u = R[3] + 5, v = R[4] + 5;
  DrawDistinctNumbers(1, 2);
  given = static_cast<int>(R[1]);
  if (given == 1) {
    cornerB = {u, v};
  } else {
    DA = v;
    DC = u;
    cornerB = {cornerD.x + u, cornerD.y + v};
  }
  DrawNumbers(1, 8);
  // The key "E" moves every choice off by one in both coordinates.
  const double s = R[1] == 0 ? 1 : 0;
  if (s == 1) keyWord = KeyWord::NoneOfTheAbove;
  auto shifted = [s](Point p) { return FormatPoint({p.x + s, p.y + s}); };
  const Point A{cornerD.x, cornerB.y}, C{cornerB.x, cornerD.y};
  const Point E{(cornerD.x + cornerB.x) / 2, (cornerD.y + cornerB.y) / 2};
  choiceText[1] = shifted(A);
  choiceText[2] = shifted(C);
  choiceText[3] = shifted(E);
  choiceText[4] = shifted({cornerB.x, E.y});
  keyIndex = asked;
  if (asked == 5) {
    choiceText[1] = shifted({E.x, cornerB.y});
    keyIndex = 1;
  }
  rowValue = 19;
}

void Vnk21::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("You are given rectangle ABCD.");
  display::PrintLine("It has diagonals AC and BD,");
  display::PrintLine("which intersect at point E.");
  display::PrintLine("");
  display::SetTextPos(7, 1);
  display::PrintLine("The coordinates of D are ");
  display::PrintLine(FormatPoint(cornerD) + ".");
  display::PrintLine("");
  if (given == 1) {
    display::PrintLine("The coordinates of B are ");
    display::PrintLine(FormatPoint(cornerB) + ".");
  } else {
    display::PrintLine("The length of DA is" + Str(DA));
    display::PrintLine("and the length of DC is" + Str(DC) + ".");
  }
  display::PrintLine("");
  display::PrintLine("Find the coordinates of ");
  static const std::array<std::string, 6> phrases = {
      "", "the point A.", "the point C.", "the point E.", "The midpoint of BC.", "The midpoint of AB."};
  display::PrintLine(phrases[static_cast<size_t>(asked)]);
  display::PrintLine("");
  DrawRectangleFigure();
}

// A schematic that does not follow the numbers: the same square in the box's scale every time.
void Vnk21::DrawRectangleFigure() {
  platform::Surface& g = *display::frmVNK().picGraph;
  display::PlaceGraph(5.5, 29, 11, 8.5);
  g.SetFontSize(6);
  g.Cls();
  g.Refresh();
  g.Scaling().Scale(-12, 12, 12, -12);
  g.SetFigureDescription("rectangle ABCD with its diagonals");
  g.Box(-10, 10, 10, -10);
  g.Line(-10, 10, 10, -10);
  g.Line(-10, -10, 10, 10);
  display::PrintCornerOnGraph(-10.5, 11.5, "A");
  display::PrintCornerOnGraph(9.5, 11.5, "B");
  display::PrintCornerOnGraph(9.5, -10.5, "C");
  display::PrintCornerOnGraph(-10.5, -10.5, "D");
  display::PrintOnGraph(-0.5, 2.2, "E");
  display::SayOnGraph("E where the diagonals AC and BD cross");
  g.setVisible(true);
}

void Vnk21::PrintGivenB() {
  display::ExpPrintLine("The given coordinates");
  display::ExpPrintText("of B are ");
  PrintPointLine(cornerB);
}

void Vnk21::Explain() {
  display::CopyFigureToExplanation(1, 2, 28, 1);
  // The lines stay left of the copied figure; none of them may blank part of it.
  display::gExpNoErase = 1;
  display::ExpSetTextPos(2, 1);
  display::ExpPrintLine("The given coordinates");
  display::ExpPrintText("of D are ");
  PrintPointLine(cornerD);
  const Point A{cornerD.x, cornerB.y}, C{cornerB.x, cornerD.y};
  if (asked == 1 || asked == 2) {
    if (given == 1) {
      PrintGivenB();
    } else {
      BlankLine();
      display::ExpPrintLine("Since the length");
      display::ExpPrintLine(asked == 1 ? "of DA is " + Format(cornerB.y - cornerD.y) + ","
                                       : "of DC is " + Format(cornerB.x - cornerD.x) + ",");
    }
    display::ExpPrintLine(asked == 1 ? "The coordinates of A are" : "The coordinates of C are ");
    PrintPointLine(asked == 1 ? A : C);
  } else {
    if (given == 1) {
      PrintGivenB();
    } else {
      BlankLine();
      display::ExpPrintLine("Since the length");
      display::ExpPrintLine("of DA is " + Format(DA));
      display::ExpPrintLine("and the length of DC is " + Format(DC));
      display::ExpPrintLine("we know the coordinates");
      display::ExpPrintText("of B are ");
      PrintPointLine({DC + cornerD.x, DA + cornerD.y});
    }
    display::ExpSetTextPos(10, 1);
    for (const char* line :
         {"The coordinates of the", "midpoint of a line", "segment connecting the", "points (X1,Y1) and (X2,Y2)",
          "are found by the formulas:", "", "Xm = (X1 + X2)/2", "Ym = (Y1 + Y2)/2"})
      display::ExpPrintLine(line);
    Point M{(cornerD.x + cornerB.x) / 2, (cornerD.y + cornerB.y) / 2};
    std::string segment = "E";
    if (asked != 3) {
      const Point otherEnd = asked == 4 ? C : A;
      segment = asked == 4 ? "of BC" : "of AB";
      BlankLine();
      display::ExpPrintLine("We deduce that the");
      display::ExpPrintLine(std::string("coordinates of ") + (asked == 4 ? "C" : "A") + " are");
      PrintPointLine(otherEnd);
      M = {(otherEnd.x + cornerB.x) / 2, (otherEnd.y + cornerB.y) / 2};
    }
    BlankLine();
    display::ExpPrintLine("Therefore, the coordinates");
    display::ExpPrintLine("of the midpoint " + segment);
    display::ExpPrintText("are ");
    PrintPointLine(M);
  }
  display::gExpNoErase = 0;
}

// ---- Type 26 ------------------------------------------------------------------------------

void Vnk26::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 30};
  display::gWrapWidth = 37;
  answerLayout = {};
}

void Vnk26::Generate() {
  DrawNumbers(1, 9);
  const int r = static_cast<int>(R[1]);
  keyIndex = 1;
  textChoices = false;
  separationStep = 1;
  DrawDistinctNumbers(1, 4);
  kind = static_cast<int>(R[1]);
  DrawDistinctNumbers(5, 10);
  for (size_t i = 1; i <= 5; ++i) ProfitLevel[i] = static_cast<int>(R[i]);
  DrawDistinctNumbers(2, 10);
  ProfitLevel[6] = static_cast<int>(R[1]);
  ProfitLevel[7] = static_cast<int>(R[2]);
  ProfitLevel[8] = 1;
  if (r == 0 && kind != 4) keyWord = KeyWord::NoneOfTheAbove;
  if (kind <= 2) {
    for (size_t i = 1; i <= 5; ++i) V[i] = static_cast<double>(i) - 1;
    // Profits end in 5 and the threshold in 0, so no year equals it.
    const int level = 10 * ProfitLevel[7] + ProfitLevel[8];
    for (size_t i = 1; i <= 6; ++i) {
      const int p = 10 * ProfitLevel[i];
      if (kind == 1 ? p > level : p < level) V[1] += 1;
    }
  } else {
    separationStep = kind == 4 ? 30 : 10;
    double largest = 0, smallest = 1e9, sum = 0;
    for (size_t i = 1; i <= 6; ++i) {
      const double p = 10.0 * ProfitLevel[i] + 5;
      largest = std::max(largest, p);
      smallest = std::min(smallest, p);
      sum += p;
    }
    if (kind == 3 && keyWord != KeyWord::NoneOfTheAbove) {
      V[1] = display::RoundTo4(smallest / largest);
      V[2] = display::RoundTo4(1 / V[1]);
      V[3] = display::RoundTo4(largest / 10);
      V[4] = display::RoundTo4(smallest / 10);
    } else {
      // The average question's values; under "E" none of them is the asked ratio.
      V[1] = display::RoundTo4(sum / 6);
      V[2] = largest;
      V[3] = smallest;
      V[4] = 2 * V[1];
    }
  }
  rowValue = 16;
}

void Vnk26::PoseQuestion() {
  DrawProfitGraph();
  display::SetTextPos(4, 1);
  for (const char* line : {"The table displays the", "profits (in millions", "of dollars) earned by",
                           "a company during the", "years 1978 to 1983.", ""})
    display::PrintLine(line);
  const std::string T = Format(10 * ProfitLevel[7] + 10);
  switch (kind) {
    case 1:
    case 2:
      display::PrintLine("How many years showed");
      display::PrintLine(kind == 1 ? "a profit of more than" : "a profit of less than");
      display::PrintLine(T + " million?");
      break;
    case 3:
      for (const char* line : {"What is the ratio of", "the profit in the", "worst year to that", "in the best year?"})
        display::PrintLine(line);
      break;
    default:
      for (const char* line :
           {"Which of the following", "is a good estimate for", "the average profit for", "all the years shown?"})
        display::PrintLine(line);
  }
  display::frmVNK().picGraph->setVisible(true);
}

// One worked example, the same for every problem.
void Vnk26::Explain() {
  // What stored page 26 shows, a line of it at a time.
  ShowStoredExplanation(3, 26,
                        {
                            {14,
                             "A bar graph of yearly profit, in millions of dollars: 1978, 15; 1979, 25; 1980, 35; "
                             "1981, 45; 1982, 55; 1983, 65."},
                            {351, "In the displayed graph, 5 of the 6 years showed a profit"},
                            {381, "of more than $15 million while only 1 year showed a profit"},
                            {411, "of $15 million or less."},
                            {449, "The worst year's profit was $15 million, the best year's"},
                            {479, "profit was $65 million, and the corresponding ratio is"},
                            {508, "15/65 = .23077"},
                            {563, "The average profit for the six years is"},
                            {592, "(15 + 25 + 35 + 45 + 55 + 65)/6 = $40 million"},
                        });
}

void Vnk26::DrawProfitGraph() {
  platform::Surface& g = *display::frmVNK().picGraph;
  display::PlaceGraph(4.5, 22.8, 17, 9);
  g.SetFontSize(6);
  g.Cls();
  g.Refresh();
  g.Scaling().Scale(-20, 110, 110, -15);
  for (int v = 0; v <= 100; v += 10) {
    g.Line(0, v, 105, v);
    const std::string label = Format(v);
    g.SetCurrentX(-17);
    g.SetCurrentY(v + 3);
    g.Print(std::string(label.size() == 1 ? 4 : label.size() == 2 ? 2 : 0, ' ') + label);
  }
  // Each year is centred under its bar by its own width: blanks between the years would line
  // them up with the bars in one face and size only.
  for (int i = 1; i <= 6; ++i) {
    const std::string year = Format(1977 + i);
    g.SetCurrentX(BarX(i) - g.TextWidth(year) / 2);
    g.SetCurrentY(-7);
    g.Print(year);
  }
  g.SetDrawWidth(2);
  for (int i = 1; i <= 6; ++i) g.Line(BarX(i), 0, BarX(i), 10.0 * ProfitLevel[static_cast<size_t>(i)] + 5);
  g.SetDrawWidth(1);
  g.Refresh();
  // Read as the bars stand: each year with the height of its bar, which says all the axes' marks say.
  std::string what = "bar graph of profits in millions of dollars:";
  for (int i = 1; i <= 6; ++i)
    what += (i > 1 ? "," : "") + (" " + Format(1977 + i)) + " " + Format(10 * ProfitLevel[static_cast<size_t>(i)] + 5);
  g.SetFigureDescription(what, true);
}

}  // namespace
}  // namespace vnk21

void GenerateProblemType21(int problemType) { vnk21::Vnk21().Run(problemType); }

void GenerateProblemType26(int problemType) { vnk21::Vnk26().Run(problemType); }

}  // namespace problems
