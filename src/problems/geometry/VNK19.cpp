// Problem type 19: given a line L as aX+bY =c, which of four lines is parallel or perpendicular to
// it, also through a given point, or meets it at a given point. The explanation rewrites every
// line as Y = MX+B.
#include "problems/geometry/VNK19.h"

#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace problems {

// M and K are the slope -A/B and the intercept C/B. For example A = 2, B = -3, C = 6 gives M about
// 0.667 and K = -2.
LineTexts FormatLineEquation(double A, double B, double C) {
  LineTexts t;
  t.standard = std::string(A < 0 ? "-" : "") + (std::fabs(A) == 1 ? "" : Digits(A)) + "X" + (B < 0 ? "-" : "+") +
               (std::fabs(B) == 1 ? "" : Digits(RoundThousandths(B))) + "Y =" + platform::Format(RoundThousandths(C));
  const double M = -A / B, K = C / B;
  t.slopeIntercept = std::string("Y = ") + (M < 0 ? "-" : "") + (std::fabs(M) == 1 ? "" : Digits(RoundThousandths(M))) +
                     "X" + (K < 0 ? "-" : "+") + Digits(RoundThousandths(K));
  return t;
}

namespace vnk19 {
namespace {

using platform::Format;

struct Line {
  double A = 0, B = 0, C = 0;
  // Exact comparison; Draw uses it only where the coordinates and coefficients come from small
  // drawn numbers.
  bool Through(double x, double y) const { return A * x + B * y == C; }
};

class Vnk19 final : public shell::LetterAnswerFrame {
 public:
  Vnk19() : LetterAnswerFrame(19, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  bool Draw();

  // The asked line: 1 parallel, 2 parallel through P, 3 perpendicular, 4 perpendicular through P,
  // 5 meets L at P.
  int relation = 1;
  double lineA = 0, lineB = 0;             // L is lineA X + lineB Y = c
  double pointX = 0, pointY = 0;           // the point P
  std::array<std::string, 6> slopeForm{};  // slots 1..5, slot 5 is L
  std::string question;
};

void Vnk19::TypeSetUp() {
  explanation = {.lines = 28, .headingLines = 0};
  display::gWrapWidth = 41;
  answerLayout = {.width = 19, .fontName = "Arial", .fontSize = 16};
}

void Vnk19::Generate() {
  display::gWrapWidth = 41;
  // Two equal choices, or a second line through the named point, start the problem over.
  if (!Draw()) DrawAgain();
}

// One draw of a whole problem; false when it must be drawn again.
bool Vnk19::Draw() {
  DrawNumbers(1, 9);
  const int n = static_cast<int>(R[1]);
  DrawDistinctNumbers(1, 5);
  relation = static_cast<int>(R[1]);
  DrawDistinctNumbers(2, 3);
  // p and q scale the choices' coefficients, so no choice copies L's numbers. s1 and s2 may turn
  // them into fractions, but p stays whole when it is 3.
  double p = R[1] + 1, q = R[2] + 1;
  DrawNumbers(2, 2);
  const bool s1 = R[1] == 1, s2 = R[2] == 1;
  if (p != 3 && s1) p = 1 / p;
  if (s2) q = 1 / q;
  DrawDistinctNumbers(2, 5);
  lineA = s1 ? -R[1] : R[1];
  lineB = s2 ? -R[2] : R[2];
  DrawDistinctNumbers(2, 3);
  // (x0, y0) lies on L because c is computed from it; xq is the x of P for relation 2.
  const double xq = 6 - R[2];
  const double x0 = s1 ? -R[1] : R[1], y0 = s2 ? -R[2] : R[2];
  const double c = lineA * x0 + lineB * y0;
  double w = lineA, x = x0;
  // For "none of the above" the choices use w in place of lineA, so none is parallel or
  // perpendicular to L. w skips 0 and 1 by moving down 4.
  if (n == 0) {
    keyWord = KeyWord::NoneOfTheAbove;
    w = lineA + 2;
    if (w == 1 || w == 0) w -= 4;
  }

  std::array<Line, 6> slot{};
  // Slope -w/lineB, L's own slope when w = lineA.
  slot[1] = {p * w, p * lineB, q * c};
  // Only for relation 2 does this stay parallel; otherwise the sign flip changes the slope. Either
  // way it passes through (xq, y0).
  slot[2].A = relation == 2 ? p * w : -p * w;
  slot[2].B = p * lineB;
  slot[2].C = slot[2].A * xq + slot[2].B * y0;
  if (relation != 2) x = x0 + 1;
  // Slope lineB/w, the negative reciprocal of L's slope -lineA/lineB.
  slot[3] = {p * lineB, -p * w, q * c};
  if (relation != 4) x += 1;
  // P is moved off slot 3 so that, of the perpendicular choices, only slot 4 passes through it.
  if (relation == 4 && slot[3].Through(x, y0)) x += 2;
  slot[4].A = relation == 4 ? p * lineB : -p * lineB;
  slot[4].B = -p * w;
  slot[4].C = slot[4].A * x + slot[4].B * y0;
  slot[5] = {lineA, lineB, c};
  // Relations 1..4 key the slot of the same number. Relation 5 keys slot 1, which is rebuilt
  // below.
  keyIndex = relation == 5 ? 1 : relation;
  pointX = relation == 2 ? xq : x;
  pointY = y0;
  if (relation == 5) {
    if (keyWord != KeyWord::NoneOfTheAbove) {
      // Passes through (x0, y0), which lies on L, with q in place of p on Y.
      slot[1] = {p * w, q * lineB, p * w * x0 + q * lineB * y0};
      pointX = x0;
    } else {
      pointX = x + 1;
      // The point is moved by one in x, and the key is slot 5, L itself.
      keyIndex = 5;
    }
  }
  for (size_t i = 1; i <= 5; ++i) {
    const LineTexts t = FormatLineEquation(slot[i].A, slot[i].B, slot[i].C);
    choiceText[i] = t.standard;
    slopeForm[i] = t.slopeIntercept;
  }
  // Two choices with equal text make the draw fail, and Generate draws again.
  for (size_t i = 1; i <= 4; ++i)
    for (size_t j = i + 1; j <= 4; ++j)
      if (choiceText[i] == choiceText[j]) return false;
  // The key line meets L at the named point; no other choice may pass through it as well.
  if (relation == 5 && keyWord != KeyWord::NoneOfTheAbove)
    for (size_t i = 2; i <= 4; ++i)
      if (std::fabs(slot[i].A * x0 + slot[i].B * y0 - slot[i].C) < 1e-9) return false;

  const std::string point = "(" + Format(pointX) + "," + Format(pointY) + ")?";
  switch (relation) {
    case 1: question = "is parallel to L?"; break;
    case 2: question = "is parallel to L and passes through the point " + point; break;
    case 3: question = "is perpendicular to L?"; break;
    case 4: question = "is perpendicular to L and passes through the point " + point; break;
    default: question = "intersects L at the point " + point;
  }
  textChoices = true;
  separationStep = 1;
  rowValue = 10;
  return true;
}

void Vnk19::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("You are given the line L:  " + choiceText[5]);
  display::PrintLine("");
  display::PrintLine("Which of the following lines");
  // The question is broken after "passes". The second line starts at the next non-blank, for
  // example "through the point (2,3)?".
  const size_t at = question.find("passes through");
  if (at == std::string::npos) {
    display::PrintLine(question);
  } else {
    display::PrintLine(question.substr(0, at + 6));
    display::PrintLine(question.substr(question.find_first_not_of(' ', at + 6)));
  }
}

void Vnk19::Explain() {
  // keyLetter "E" is the "none of the above" answer.
  const std::string key = keyLetter == "E" ? "(E) none of the above." : "(" + keyLetter + ").";
  const std::string point = "(" + Format(pointX) + "," + Format(pointY) + ")";
  // L's slope M, rounded as printed.
  const std::string slope = Format(RoundThousandths(-lineA / lineB));
  std::vector<std::string> lines(11);
  lines[1] = "Rewrite the problem and the answers in standard form: Y = MX+B" + kReturn;
  lines[2] = "Line L becomes: " + slopeForm[5] + kReturn;
  // boxOrder maps each shown letter to its slot, so every box is rewritten with its own line.
  for (size_t i = 1; i <= 4; ++i)
    lines[i + 2] = "   Answer (" + std::string(1, static_cast<char>('A' + i - 1)) +
                   ") becomes: " + slopeForm[static_cast<size_t>(boxOrder[i])];
  lines[6] += kReturn;
  if (relation == 5) {
    lines[7] = "A line which intersects L will have a different slope, but both will pass through";
    lines[8] = "the point " + point + ". " + "To find the line through this point, find the equation";
    lines[9] = "which is satisfied by the values X = " + Format(pointX) + ", Y = " + Format(pointY) + "." + kReturn;
    lines[10] = "The correct answer is " + key;
  } else {
    const bool parallel = relation <= 2;
    lines[7] = std::string("Now, a line that is ") + (parallel ? "parallel" : "perpendicular") +
               " to L must have a slope of:" + kReturn;
    lines[8] = parallel ? "   slope = M = " + slope + kReturn
                        : "   slope = -1/M = -1/" + slope + " = " + Format(RoundThousandths(lineB / lineA)) + kReturn;
    if (relation == 1 || relation == 3) {
      lines[9] = "so the answer is " + key + kReturn;
    } else {
      lines[9] = "Since the line must go through the point " + point + "," + " the values X=" + Format(pointX) +
                 ", Y=" + Format(pointY) + kReturn;
      lines[10] = "must satisfy the equation, so the answer is " + key + kReturn;
    }
  }
  // Relations 1 and 3 end at entry 9; the others fill entry 10 as well.
  const std::vector<std::string> split = display::SplitLinesAtReturns(lines, relation == 1 || relation == 3 ? 9 : 10);
  display::ExpSetFontSize(18);
  display::ExpSetTextPos(2, 1);
  for (const std::string& line : split) display::ExpPrintLine(line);
  display::ExpRestoreFontSize();
}

}  // namespace
}  // namespace vnk19

void GenerateProblemType19(int problemType) { vnk19::Vnk19().Run(problemType); }

}  // namespace problems
