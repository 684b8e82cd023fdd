// Problem types 8 and 16. Type 8: a line through two points of the square with corners (±4, ±4)
// drawn on a coordinate plane; which of four equations is it. Type 16: a right triangle ABC with
// D beyond C on BC, given by coordinates and moves or by lengths along a path; find a distance.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace problems {

namespace vnk08 {
namespace {

using platform::Format;
using platform::Str;

// The point of boundary position 1..16, counter-clockwise from the lower right corner.
void BoundaryPoint(int position, double& x, double& y) {
  // The 16 positions step 2 units round the square, with corners at 1, 5, 9 and 13. For example 1
  // gives (4, -4), 8 gives (-2, 4) and 14 gives (-2, -4).
  const int v = position - 1;
  if (v <= 3) {
    x = 4;
    y = 2 * v - 4;
  } else if (v <= 7) {
    x = 12 - 2 * v;
    y = 4;
  } else if (v <= 12) {
    x = -4;
    y = 20 - 2 * v;
  } else {
    x = 2 * v - 28;
    y = -4;
  }
}

// An equation as the choices write it; a slope of 99 stands for the vertical line X = b.
std::string EquationText(double m, double b) {
  // The sentinel slope 99 is also what Generate gives vertical lines and their variants.
  if (m == 99) return "X =" + Str(b);
  std::string t = "Y =";
  if (m < 0) {
    t += "-";
    m = -m;
  } else {
    t += " ";
  }
  std::string sign;
  // A coefficient of 1 is left out, and a slope of 0 writes no X term. For example m = -2, b = 3
  // gives "Y =-2X+3", which BoxText shows as "Y = -2X+3".
  if (m > 0) {
    if (m != 1) t += Digits(m);
    t += "X";
    sign = "+";
  }
  if (b < 0) {
    sign = "-";
    b = -b;
  }
  // The constant is written when it is nonzero, or when there is no X term, so a horizontal line
  // still has a right side.
  if (b > 0 || m == 0) t += sign + Digits(b);
  return t;
}

struct Pt {
  double x = 0, y = 0;
};

// Type 8: the equation of a drawn line.
class Vnk08 final : public shell::LetterAnswerFrame {
 public:
  Vnk08() : LetterAnswerFrame(8, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  std::string BoxText(int slot) const override;

 private:
  // Set at the start and again for every problem.
  void SetUpLayout();

  // The two points of the drawn line, in the order drawn (larger position first).
  Pt first, second;
  // The drawn line's slope rounded to thousandths, as the explanation prints it.
  double slope = 0;
};

// Type 16: distances in a right triangle.
class Vnk16 final : public shell::LetterAnswerFrame {
 public:
  Vnk16() : LetterAnswerFrame(16, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  std::string NumberText(double value) const override { return Format(value); }

 private:
  // Set at the start and again for every problem.
  void SetUpLayout();
  void DrawRightTriangleFigure();
  void AskFromTwoPoints();
  void AskFromThreeLengths();
  std::string FormatPoint(int k) const;
  double Distance(int a, int b) const;

  std::array<Pt, 5> point{};  // 1 A, 2 B, 3 C, 4 D
  // The letters in the order the question walks them, in entries 1..4. Entry 4 is 10 minus the
  // other three: when those are three distinct values of 1..4, it is the remaining one.
  std::array<int, 5> path{};
  // form 0 asks from two points and moves, 1 from three lengths. given is the step, 1..3, stated
  // as coordinates.
  int form = 0, given = 1;
  // The squared answer distance, shown under the radical in the explanation.
  double d2 = 0;
  // Entries 1..8 are the premise lines; empty entries print as blank lines.
  std::array<std::string, 9> questionLines{};
  std::string questionText;
  std::vector<std::string> working;  // the worked lines, entries 1..
  // How many working entries AskFromThreeLengths filled.
  int workingCount = 0;
};

// 1 gives "A", 4 gives "D".
std::string Letter(int k) { return std::string(1, static_cast<char>('A' + k - 1)); }

// ---- Type 8 -------------------------------------------------------------------------------

void Vnk08::TypeSetUp() { SetUpLayout(); }

void Vnk08::SetUpLayout() {
  display::gWrapWidth = 37;
  explanation = {.layout = ExplanationWindow::Page, .lines = 30, .headingLines = 0};
  answerLayout = {.row1 = 18, .width = 18, .gap = 20, .fontName = "Arial", .fontSize = 18};
  boxCount = 4;
}

std::string Vnk08::BoxText(int slot) const {
  // Inserts a blank between "=" and a minus sign, for example "Y =-2X+3" becomes "Y = -2X+3".
  return platform::Replace(choiceText[static_cast<size_t>(slot)], "=-", "= -");
}

void Vnk08::Generate() {
  SetUpLayout();
  std::array<int, 5> pos{};
  std::array<Pt, 5> pt{};
  // The larger position comes first, and the two are 5..11 steps apart, so both ways round the
  // square they are at least 5 steps apart. That keeps them off a single side.
  auto drawPair = [this](int& p, int& q) {
    do {
      DrawDistinctNumbers(2, 16);
      p = static_cast<int>(std::max(R[1], R[2]));
      q = static_cast<int>(std::min(R[1], R[2]));
    } while (p - q < 5 || p - q > 11);
  };
  drawPair(pos[1], pos[2]);
  // The second pair must differ from the drawn line; it supplies choices 3 and 4.
  do drawPair(pos[3], pos[4]);
  while (pos[3] == pos[1] && pos[4] == pos[2]);
  for (size_t i = 1; i <= 4; ++i) BoundaryPoint(pos[i], pt[i].x, pt[i].y);
  // The drawn line is never vertical or horizontal.
  if (pt[1].x == pt[2].x || pt[1].y == pt[2].y) return DrawAgain();
  display::PlaceGraph(5, 24, 14, 9.5);
  display::DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 1, 1);
  DrawNumbers(3, 3);
  // r[1] shapes choice 2 and r[3] shapes choice 4.
  const std::array<int, 4> r = {0, static_cast<int>(R[1]), static_cast<int>(R[2]), static_cast<int>(R[3])};
  std::array<double, 5> m{}, b{};
  // k = 1 turns the drawn line into the key (slot 1) and a variant (slot 2). k = 3 does the same
  // for the second pair (slots 3 and 4). Each variant keeps its line's intercept.
  for (size_t k : {size_t{1}, size_t{3}}) {
    const Pt a = pt[k], c = pt[k + 1];
    bool special;
    if (c.x == a.x) {
      m[k] = 99;
      b[k] = a.x;
      special = true;
    } else {
      m[k] = (c.y - a.y) / (c.x - a.x);
      b[k] = a.y - m[k] * a.x;
      special = m[k] == 0;
    }
    b[k + 1] = b[k];
    if (special) {
      // A vertical line (99) pairs with the horizontal Y = b, and a horizontal one (0) with the
      // vertical X = b.
      m[k + 1] = 99 - m[k];
    } else {
      // For slope 2: r > 1 gives -2, r = 1 gives -0.5 and r = 0 gives 0.5.
      m[k + 1] = -m[k];
      if (r[k] <= 1) m[k + 1] = 1 / m[k + 1];
      if (r[k] == 0) m[k + 1] = -m[k + 1];
    }
  }
  // A repeat gets its intercept raised by 1. The scan then restarts from the first choice, since
  // the raised one may now equal another. For example slope 1 with r = 0 copies slot 1 exactly.
  for (size_t j = 2; j <= 4; ++j)
    for (size_t i = 1; i < j; ++i)
      if (m[i] == m[j] && b[i] == b[j]) {
        b[j] += 1;
        i = 0;  // compare with every earlier one again
      }
  // Rounding leaves the sentinel 99 unchanged, so vertical lines still print as "X =".
  for (size_t i = 1; i <= 4; ++i) choiceText[i] = EquationText(RoundThousandths(m[i]), RoundThousandths(b[i]));
  first = pt[1];
  second = pt[2];
  slope = RoundThousandths(m[1]);
  textChoices = true;
  keyWord = KeyWord::FollowBoxOrder;
  // The right equation is always slot 1.
  keyIndex = 1;
  rowValue = 17;
}

void Vnk08::PoseQuestion() {
  display::SetTextPos(4.5, 1);
  for (const char* line :
       {"Which of the equations", "below best represents", "the line shown in the", "graph at the right?"})
    display::PrintLine(line);
  // A is the right-hand end, so dx >= 0; the segment is stretched by twice (dx, dy) past each end.
  Pt A = first, B = second;
  if (A.x < B.x) std::swap(A, B);
  const double dx = A.x - B.x, dy = A.y - B.y;
  // Both ends lie outside the picture, which clips the line at its edges.
  platform::Surface& g = *display::frmVNK().picGraph;
  g.Line(B.x - 2 * dx, B.y - 2 * dy, A.x + 2 * dx, A.y + 2 * dy, platform::kBlack);
  // Read as the explanation names the line: by two of its points on the grid.
  g.SetFigureDescription("coordinate grid with a line through (" + Format(first.x) + "," + Format(first.y) + ") and (" +
                         Format(second.x) + "," + Format(second.y) + ")");
  g.Refresh();
  g.setVisible(true);
  display::SetTextPos(13, 1);
}

void Vnk08::Explain() {
  const Pt p1 = first, p2 = second;
  std::vector<std::string> lines(10);
  lines[1] = "Two points that are" + kReturn + "on the line are";
  lines[2] = "(" + Str(p1.x) + "," + Str(p1.y) + ") and (" + Str(p2.x) + "," + Str(p2.y) + ").";
  lines[3] = "";
  lines[4] = "Therefore, the slope is";
  // For example points (4,-2) and (-4,2) read as M=((2)-(-2))/((-4)-(4)), then the rounded slope
  // after the kReturn.
  lines[5] = "M=((" + Format(p2.y) + ")-(" + Format(p1.y) + "))/((" + Format(p2.x) + ")-(" + Format(p1.x) + "))" +
             kReturn + " =" + Str(slope) + "." + kReturn;
  lines[6] = "Substitute this into";
  lines[7] = "Y-Y1=M(X-X1) to";
  lines[8] = "get Y-(" + Format(p1.y) + ")=" + Format(slope) + "(X-(" + Format(p1.x) + ")),";
  lines[9] = "and rearrange" + kReturn + "to get the equation" + kReturn + "of the line:" + kReturn + kReturn + "   " +
             choiceText[1];
  const std::vector<std::string> split = display::SplitLinesAtReturns(lines, 9);
  display::ExpSetFontSize(18);
  display::ExpSetTextPos(2, 1);
  for (const std::string& line : split) display::ExpPrintLine(line);
  display::ExpRestoreFontSize();
  // Copied after the text, so that no line's blanking can cut into the figure or its frame.
  display::CopyFigureToExplanation(1, 2, 25, 1);
}

// ---- Type 16 ------------------------------------------------------------------------------

void Vnk16::TypeSetUp() { SetUpLayout(); }

void Vnk16::SetUpLayout() {
  display::gWrapWidth = 37;
  explanation = {.lines = 30, .headingLines = 0};
  answerLayout = {.row1 = 18.8, .height = 44, .gap = 11, .fontName = "TNR", .fontSize = 16};
  // The five boxes hold numeric answers from V, printed through NumberText.
  boxCount = 5;
}

std::string Vnk16::FormatPoint(int k) const {
  // k is a step along the path, not a letter. For example path[k] = 3 gives "C(" followed by C's
  // coordinates.
  const Pt& p = point[static_cast<size_t>(path[static_cast<size_t>(k)])];
  return Letter(path[static_cast<size_t>(k)]) + "(" + Format(p.x) + "," + Format(p.y) + ")";
}

double Vnk16::Distance(int a, int b) const {
  const Pt& p = point[static_cast<size_t>(a)];
  const Pt& q = point[static_cast<size_t>(b)];
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// The figure is a fixed sketch and is not drawn to the drawn lengths.
void Vnk16::DrawRightTriangleFigure() {
  platform::Surface& g = *display::frmVNK().picGraph;
  display::PlaceGraph(6.5, 27, 12.5, 8.7);
  g.Cls();
  g.Refresh();
  g.Scaling().Scale(-1, 6, 6, -1);
  g.SetFigureDescription("right triangle");
  display::PrintCornerOnGraph(-0.6, 5.3, "A");
  display::PrintCornerOnGraph(-0.6, 0, "B");
  display::PrintCornerOnGraph(2.9, -0.2, "C");
  display::PrintCornerOnGraph(5, -0.2, "D");
  g.Line(0, 5, 0, 0);
  g.Line(0, 5, 3, 0);
  g.Line(0, 5, 5.2, 0);
  g.Line(0, 0, 5.2, 0);
  display::SayOnGraph("B straight below A; C and D to the right of B on the bottom side, C between B and D; "
                      "lines from A to B, C and D");
  g.Line(0, 0.3, 0.3, 0.3);
  g.Line(0.3, 0.3, 0.3, 0);
  display::SayOnGraph("right angle at B");
  g.Refresh();
}

void Vnk16::Generate() {
  SetUpLayout();
  DrawRightTriangleFigure();
  DrawNumbers(3, 5);
  // A sits at (0, y0), with B straight below it, then C and D to B's right on one row, so the
  // right angle is at B. For example AB 4, BC 3, CD 5 and y0 2 give A(0,2), B(0,-2), C(3,-2),
  // D(8,-2).
  const double AB = R[1] + 3, BC = R[2] + 3, CD = R[3] + 3;
  DrawNumbers(2, 15);
  const double y0 = R[1] - 6;
  point[1] = {0, y0};
  point[2] = {0, y0 - AB};
  point[3] = {BC, y0 - AB};
  point[4] = {BC + CD, y0 - AB};
  DrawNumbers(1, 2);
  form = static_cast<int>(R[1]);
  DrawNumbers(1, 3);
  given = static_cast<int>(R[1]) + 1;
  DrawDistinctNumbers(3, 4);
  for (size_t i = 1; i <= 3; ++i) path[i] = static_cast<int>(R[i]);
  path[4] = 10 - path[1] - path[2] - path[3];
  questionLines.fill("");
  // Entries 0..10; AskFromTwoPoints writes entries 4 and 6, and AskFromThreeLengths writes from 1
  // up.
  working.assign(11, "");
  if (form == 0)
    AskFromTwoPoints();
  else
    AskFromThreeLengths();
  separationStep = 1;
  textChoices = false;
  keyIndex = 1;
  DrawNumbers(1, 6);
  // Otherwise the key is V[1], the right distance.
  if (R[1] == 0) keyWord = KeyWord::NoneOfTheAbove;
  rowValue = 16;
}

// Two points given, the other steps said in words: the distance from A to C or D.
void Vnk16::AskFromTwoPoints() {
  // The same shift is applied to every x, so distances stay the same while the coordinates vary.
  // For example path[2] = 3 moves all points 5 left.
  for (size_t i = 1; i <= 4; ++i) point[i].x += path[2] - 8;
  size_t j = 4, e = 2;
  for (int k = 1; k <= 3; ++k) {
    const int a = path[static_cast<size_t>(k)], b = path[static_cast<size_t>(k) + 1];
    if (k == given) {
      // The given step prints both of its points with coordinates, for example "  B(-5,-2) and
      // C(-2,-2)".
      questionLines[2] = "  " + FormatPoint(k) + " and " + FormatPoint(k + 1);
      continue;
    }
    double mx = point[static_cast<size_t>(b)].x - point[static_cast<size_t>(a)].x;
    double my = point[static_cast<size_t>(b)].y - point[static_cast<size_t>(a)].y;
    // Each step described in words takes lines j and j + 1: "Point b is" and the move from point
    // a. Line j + 2 stays blank, so j takes 4 then 7.
    questionLines[j] = "Point " + Letter(b) + " is";
    std::string direction = "right", joint;
    if (mx < 0) {
      direction = "left";
      mx = -mx;
    }
    if (mx > 0) {
      questionLines[j] += Str(mx) + " to the " + direction;
      joint = "and";
    }
    direction = " above";
    if (my < 0) {
      direction = " below";
      my = -my;
    }
    std::string tail = "of";
    // With no horizontal move the vertical part alone follows "Point b is". With no vertical move
    // the line reads "of point a."
    if (my > 0) tail = joint + Str(my) + direction;
    questionLines[j + 1] = tail + " point " + Letter(a) + ".";
    e += 2;
    // Before the given step the earlier point is found from the later one.
    const int derived = k < given ? a : b;
    const Pt& d = point[static_cast<size_t>(derived)];
    // e takes 4 and then 6, so working[4] and working[6] hold the two derived points in step
    // order. Explain reads them in that order.
    working[e] = Letter(derived) + " is (" + Format(d.x) + "," + Format(d.y) + ").";
    j += 3;
  }
  DrawNumbers(1, 2);
  // The target is C or D.
  const int t = static_cast<int>(R[1]) + 3;
  questionText = "from A to " + Letter(t) + "?";
  const double dx = point[static_cast<size_t>(t)].x - point[1].x;
  // A lies above the row of B, C and D and left of C and D, so dx and dy are both positive. For dx
  // 3 and dy 4: d2 = 25 and V[1] = 5. V[2], V[3] and V[4] come to about 3.5355, 4.5826 and 2.6458,
  // and V[5] = 7.
  const double dy = point[1].y - point[static_cast<size_t>(t)].y;
  d2 = dx * dx + dy * dy;
  V[1] = display::RoundTo4(std::sqrt(d2));
  V[2] = display::RoundTo4(std::sqrt(d2 / 2));
  V[3] = display::RoundTo4(std::sqrt(dx * dx + dx * dy));
  V[5] = dx + dy;
  V[4] = display::RoundTo4(std::sqrt(dx + dy));
  DrawNumbers(1, 4);
  // One slot from V[2] on, chosen by the draw, gets the plain sum dx + dy.
  V[static_cast<size_t>(R[1]) + 2] = V[5];
  questionLines[1] = "Two of the points are:";
}

// The three lengths along the path given: the distance between its ends, in two steps.
void Vnk16::AskFromThreeLengths() {
  for (int i = 1; i <= 3; ++i) {
    const int a = path[static_cast<size_t>(i)], b = path[static_cast<size_t>(i) + 1];
    questionLines[static_cast<size_t>(2 * i + 1)] = Letter(a) + Letter(b) + " = " +
                                                    Str(display::RoundTo4(Distance(a, b)));
  }
  // The answer runs from the path's last letter back to its first.
  const int u = path[4], w = path[1];
  const double dx = std::fabs(point[static_cast<size_t>(w)].x - point[static_cast<size_t>(u)].x);
  const double dy = std::fabs(point[static_cast<size_t>(w)].y - point[static_cast<size_t>(u)].y);
  d2 = dx * dx + dy * dy;
  V[1] = display::RoundTo4(std::sqrt(d2));
  V[2] = display::RoundTo4(std::sqrt(dx + dy));
  V[3] = display::RoundTo4(std::sqrt(2 * d2));
  V[4] = dx + dy;
  V[5] = 0;
  questionText = "from " + Letter(u) + " to " + Letter(w) + "?";
  questionLines[1] = kAngle + "ABC is a right angle";
  // The two steps: from path[1] to path[3], then to path[4]. A triangle A, C, D has no
  // relation to use, so a path with B second or last is walked backwards.
  for (;;) {
    const int a = path[1];
    size_t n = 1;
    bool reversed = false;
    for (size_t i = 1; i <= 2 && !reversed; ++i) {
      const int b = path[i + 1], c = path[i + 2];
      working[n++] = (i == 1 ? "First" : kReturn + "Second") + ", find the distance from " + Letter(a) + " to " +
                     Letter(c);
      // left is the letter outside {a, b, c}. If it is D, then a, b, c are A, B, C; if it is C,
      // they are A, B, D. Either way the triangle has the right angle at B. If it is A, the three
      // lie on one row. For example path C,A,D,B has left = B on the first step and is walked as
      // B,D,A,C.
      const int left = 10 - a - b - c;
      if (left == 4 || left == 3) {
        const std::string t = left == 4 ? "Triangle ABC: (AB)" + kSquare + " + (BC)" + kSquare + " = (AC)"
                                        : "Triangle ABD: (AB)" + kSquare + " + (BD)" + kSquare + " = (AD)";
        working[n++] = "by using the Pythagorean Theorem on";
        working[n++] = t + kSquare + ".";
      } else if (left == 1) {
        working[n++] = "by using the fact that BC+CD=BD";
      } else {
        // n is declared inside the outer loop, so the reversed path rewrites working from entry 1.
        std::swap(path[1], path[4]);
        std::swap(path[2], path[3]);
        reversed = true;
        continue;
      }
      working[n++] = "So we get " + Letter(a) + Letter(c) + " = " + Str(display::RoundTo4(Distance(a, c))) + ".";
    }
    if (!reversed) {
      // Entry n is the next free one, so n - 1 lines were filled.
      workingCount = static_cast<int>(n) - 1;
      break;
    }
  }
}

void Vnk16::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("Consider the right triangle");
  display::PrintRichText("shown in the diagram.");
  display::AdvanceLines();
  const std::string angleLine = kAngle + "ABC is a right angle";
  for (size_t i = 1; i <= 8; ++i)
    if (questionLines[i] != angleLine) display::PrintLine(questionLines[i]);
  // An eighth premise line is followed by a blank before the question.
  if (!platform::Trim(questionLines[8]).empty()) display::AdvanceLines();
  display::PrintLine("What is the distance");
  display::PrintLine(questionText);
  display::SetTextPos(13, 1);
  display::PrintLine("");
  display::frmVNK().picGraph->setVisible(true);
}

void Vnk16::Explain() {
  display::CopyFigureToExplanation(1, 4, 25.5, 1);
  display::ExpSetFontSize(18);
  display::ExpSetTextPos(2, 1);
  display::ExpPrintLine("Consider the right triangle");
  display::ExpPrintLine("shown in the diagram.");
  BlankLine();
  const std::string angleLine = kAngle + "ABC is a right angle";
  // The echoed lines may reach the copied figure: drawn over it, never blanking it.
  display::gExpNoErase = 1;
  for (size_t i = 1; i <= 8; ++i)
    if (questionLines[i] != angleLine) display::ExpPrintLine(questionLines[i]);
  display::gExpNoErase = 0;
  if (!platform::Trim(questionLines[8]).empty()) BlankLine();
  display::ExpPrintLine("What is the distance");
  display::ExpPrintLine(questionText);
  display::ExpDrawBar(16.5, 1, 40, platform::kBlack, 3);
  display::ExpRestoreFontSize();

  std::vector<std::string> split;
  if (form == 0) {
    std::vector<std::string> lines = working;
    // The derived points from working[4] and working[6] are moved to the two lines after their
    // relation names.
    lines[2] = lines[4];
    lines[4] = lines[6];
    int f = 1;
    if (given == 3) {
      std::swap(lines[2], lines[4]);
      f = 3;
    }
    lines[static_cast<size_t>(f)] = "first";
    lines[static_cast<size_t>(4 - f)] = "second";
    lines[1] = "From the " + lines[1] + " relation we get:";
    lines[3] = "From the " + lines[3] + " relation we get:";
    lines[5] = kReturn + "The distance formula is:";
    split = display::SplitLinesAtReturns(lines, 7);
    split.resize(6);
  } else {
    split = display::SplitLinesAtReturns(working, workingCount);
  }
  display::ExpSetTextPos(17.5, 1);
  for (const std::string& line : split) {
    display::ExpvqPrintExponentExpression(display::ExpandExponentCodes(line), 14);
    BlankLine();
  }
  if (form == 0) {
    BlankLine();
    display::ExpPrintRadicalExpression("d = `(X1-X2)^2^ + (Y1-Y2)^2^`");
    BlankLine();
    BlankLine();
    display::ExpPrintText("So we get: d = ");
    // The squared distance is shown under the radical, then its root rounded as in the key.
    display::ExpPrintRadicalExpression("`" + Format(d2) + "`");
    display::ExpPrintLine(" = " + Str(display::RoundTo4(std::sqrt(d2))) + ".");
  }
}

}  // namespace
}  // namespace vnk08

void GenerateProblemType08(int problemType) { vnk08::Vnk08().Run(problemType); }

void GenerateProblemType16(int problemType) { vnk08::Vnk16().Run(problemType); }

}  // namespace problems
