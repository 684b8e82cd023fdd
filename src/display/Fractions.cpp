// Stacked fractions and filled bars on the lesson panel and the explanation page.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Text.h"

namespace display {

using platform::Len;
using platform::PixelRound;

namespace {

// Inclusive pixel corners of a bar on the lesson panel.
struct BarRect {
  int x1, y1, x2, y2;
};

// The bar's top runs through the middle of text row row. With the defaults, row 3 gives 25 + 5 +
// 12.5 = 42.5 before rounding. x2 reaches the last pixel of cell col2: cols 2..4 give x1 = 32 and
// x2 = 79.
BarRect LessonBar(double row, double col1, double col2, int thickness) {
  BarRect r;
  r.y1 = PixelRound((row - 2) * gCellHeight + gLessonMarginY + gCellHeight / 2.0);
  r.y2 = r.y1 + thickness - 1;
  r.x1 = PixelRound((col1 - 1) * gCellWidth + gLessonMarginX);
  r.x2 = PixelRound((col2 - 1) * gCellWidth + gLessonMarginX + (gCellWidth - 1));
  return r;
}

// Carets are left out of the width StackFraction gives a part.
int LengthWithoutCarets(const std::string& s) { return Len(RemoveChars(s, "^")); }

}  // namespace

void DrawFractionBar(double row, double col1, double col2, int thickness) {
  DrawBar(row, col1, col2, thickness, Lesson().ForeColor());
}

void DrawBar(double row, double col1, double col2, int thickness, long color) {
  const BarRect r = LessonBar(row, col1, col2, thickness);
  // FillRectPx is given x2 + 1 and y2 + 1 so that the inclusive corners of the BarRect are both
  // filled.
  Lesson().FillRectPx(r.x1, r.y1, r.x2 + 1, r.y2 + 1, color);
  Lesson().Refresh();
}

// Unlike the lesson bar, nothing is rounded. Row 1 puts the top at 16.5, and x2 is the right edge
// of cell endCol: col 2 to endCol 4 spans 24..72.
void ExpDrawBar(double row, double col, double endCol, long color, double thickness) {
  const double y1 = 4 + 25 * (row - 0.5);
  const double y2 = y1 + thickness - 1;
  const double x1 = 8 + 16 * (col - 1);
  const double x2 = 8 + 16 * endCol;
  Page().BoxFilled(x1, y1, x2, y2, color);
  Page().Refresh();
}

namespace {

// The steps a stacked fraction takes on one window.
struct FractionWindow {
  // Captureless lambdas fill these function pointers, so one StackFraction body serves both
  // windows.
  void (*cell)(double& r, double& c);
  void (*setPos)(double row, double col);
  void (*printBlanks)(const std::string& blanks);
  void (*bar)(double row, double col1, double col2);
  void (*printPart)(const std::string& part);
  platform::Surface& (*surface)();
  // The cursor in pixels of the surface.
  void (*cursor)(int& x, int& y);
};

// The width is the longer part or minWidth if larger. For "12" over "345" it is 3, so the
// numerator starts half a column in.
void StackFraction(const FractionWindow& win, const std::string& num, const std::string& den,
                   std::optional<double> minWidth, double offset) {
  const int lenN = LengthWithoutCarets(num), lenD = LengthWithoutCarets(den);
  double r, c;
  win.cell(r, c);
  int x0, y0;
  win.cursor(x0, y0);
  // The optional lets the hold end at the reset below, after the blanks, bar and parts are drawn
  // but before the fraction is said.
  std::optional<HeldSpeech> held(win.surface());
  double w = lenN > lenD ? lenN : lenD;
  if (minWidth && *minWidth > w) w = *minWidth;
  // w may be fractional through minWidth; the blanks use CInt of it while the bar and the centring
  // use w itself.
  const std::string blanks = platform::Space(platform::CInt(w));
  // Clearing all three rows first keeps old text from showing around the stacked parts.
  for (double row : {r - 1, r, r + 1}) {
    win.setPos(row, c);
    win.printBlanks(blanks);
  }
  win.bar(r + 0.05 + offset, c, c + w - 1);
  win.setPos(r - 1, c + (w - lenN) / 2);
  win.printPart(num);
  win.setPos(r + 1, c + (w - lenD) / 2);
  win.printPart(den);
  // Leaves the cursor on the middle row just past the fraction, so the text that follows goes on
  // in line.
  win.setPos(r, c + w);
  // Read where the bar stands, in the line of the text around it.
  held.reset();
  int x1, y1;
  win.cursor(x1, y1);
  // The fraction is said once, spanning from the cursor before it to the cursor after it, on the
  // starting line.
  win.surface().Say(x0, y0, x1, " " + FractionSpeech(num, den) + " ");
}

}  // namespace

void PrintFraction(const std::string& num, const std::string& den, std::optional<double> minWidth,
                   std::optional<double> barOffset) {
  // Static, so the table is built once. Lesson parts go through PrintRichTextInline, so markup
  // inside a part is honoured; the bar is 3 px in the panel's fore colour.
  static const FractionWindow lesson{[](double& r, double& c) {
                                       UpdateCellPos();
                                       r = gLessonRow;
                                       c = gLessonCol;
                                     },
                                     [](double row, double col) { SetTextPos(row, col); },
                                     [](const std::string& s) { PrintText(s); },
                                     [](double row, double c1, double c2) { DrawFractionBar(row, c1, c2, 3); },
                                     [](const std::string& s) { PrintRichTextInline(s); },
                                     []() -> platform::Surface& { return Lesson(); },
                                     [](int& x, int& y) {
                                       x = gLessonX;
                                       y = gLessonY;
                                     }};
  StackFraction(lesson, num, den, minWidth, barOffset.value_or(0));
}

void ExpPrintFraction(const std::string& num, const std::string& den, std::optional<double> minWidth,
                      std::optional<double> rowOffset) {
  // Page parts are drawn as exponent expressions at size 14, and the bar is black and 3 px.
  static const FractionWindow page{
      [](double& r, double& c) {
        ExpUpdateCellPos();
        r = gExpRow;
        c = gExpCol;
      },
      [](double row, double col) { ExpSetTextPos(row, col); },
      [](const std::string& s) { ExpPrintText(s); },
      [](double row, double c1, double c2) { ExpDrawBar(row, c1, c2, platform::kBlack, 3); },
      [](const std::string& s) { ExpvqPrintExponentExpression(s, 14); },
      []() -> platform::Surface& { return Page(); },
      [](int& x, int& y) {
        x = gExpX;
        y = gExpY;
      }};
  StackFraction(page, num, den, minWidth, rowOffset.value_or(0));
}

// The line between the first and second return, the bar line, is dropped. For "3\r--\r4\r", the
// third return is removed, giving "3" and "4".
FractionParts SplitFractionText(const std::string& text) {
  const int crs = CountChar(text, "\r");
  // Texts with fewer than 2 or more than 3 returns end the program.
  if (crs < 2 || crs > 3) platform::EndProgram(false);
  const int first = platform::InStr(text, "\r");
  const int second = platform::InStr(first + 1, text, "\r");
  return {platform::Trim(platform::Left(text, first - 1)),
          platform::Trim(RemoveChars(platform::Mid(text, second + 1), "\r"))};
}

}  // namespace display
