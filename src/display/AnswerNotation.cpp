// Notation inside the answer boxes: symbols, exponents, stacked fractions and radicals, each
// placed by the box's own pixel cursor.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Text.h"

namespace display {

using platform::Chr;
using platform::Len;
using platform::Mid;
using platform::PixelRound;
using platform::Surface;

// Code 127 is kept out of the symbol set here, so in answer boxes it prints as ordinary text.
bool IsAnswerSymbolCode(int code) { return code != 127 && IsSymbolCode(code); }

// The cursor moves by whole cells, not by glyph widths. A plain run of n characters advances n
// cells and a symbol advances one. For example, "ab" followed by a symbol, starting at x 0 with 12
// px cells, puts the symbol at 24 and leaves the cursor at 36.
void DrawAnswerString(int i, const std::string& text) {
  Surface& box = AnswerBox(i);
  const auto k = static_cast<size_t>(i);
  for (const auto& run : CutIntoRuns(text, IsAnswerSymbolCode)) {
    const int x = gAnswerCursorX[k], y = gAnswerCursorY[k];
    box.SetCurrentX(x);
    box.SetCurrentY(y);
    int nx = x;
    if (run.kind == 0) {
      const int n = run.last - run.first + 1;
      if (n > 0) box.TextOutPx(x, y, Mid(text, run.first, n));
      nx += n * gCellWidth;
    } else {
      DrawSymbolFigure(box, run.kind, x, y, PiStyle::AnswerLines);
      nx += gCellWidth;
    }
    box.Refresh();
    gAnswerCursorX[k] = nx;
    gAnswerCursorY[k] = y;
  }
}

// Text without '^' goes straight to PrintAnswerText. Otherwise ForEachExponentChar sends each
// character it treats as an exponent to the first lambda and each remaining character to the
// second.
void vqPrintExponentExpression(int i, std::string text, int size) {
  RequireCaretPairs(text, "vqPrintExponentExpression");
  if (text.find('^') == std::string::npos) {
    PrintAnswerText(i, text);
    return;
  }
  ForEachExponentChar(
      text, [i, size](const std::string& ch) { PrintAnswerSuperscript(i, ch, size); },
      [i](const std::string& ch) { PrintAnswerTextInline(i, ch); });
}

// Sizes 11 and 13 pass the range check but match no case, so those characters print at the current
// size and place.
void PrintAnswerSuperscript(int i, const std::string& text, int size) {
  if (size < 10 || size > 15) platform::EndProgram(false);
  const auto k = static_cast<size_t>(i);
  // After each character the cursor returns to the starting line, n cells from x0, so every
  // exponent character takes one cell. From x0 40 with 12 px cells, the second character leaves
  // the cursor at 64.
  const int x0 = gAnswerCursorX[k], y0 = gAnswerCursorY[k];
  Surface& box = AnswerBox(i);
  for (int n = 1; n <= Len(text); ++n) {
    const int x = gAnswerCursorX[k], y = gAnswerCursorY[k];
    {
      HeldSpeech held(box);
      switch (size) {
        case 10: SetAnswerFontSize(i, 10), LocateAnswer(i, y + 1, x + 1); break;
        case 12: SetAnswerFontSize(i, 12), LocateAnswer(i, y - 7, x); break;
        case 14: SetAnswerFontSize(i, 14), LocateAnswer(i, y, x); break;
        case 15: SetAnswerFontSize(i, 15), LocateAnswer(i, y - 3, x); break;
        default: break;
      }
      PrintAnswerTextInline(i, Mid(text, n, 1));
      RestoreAnswerFontSize(i);
      LocateAnswer(i, y0, x0 + n * gCellWidth);
    }
    // Read up to the next cell, where the line goes on.
    box.SayExponent(x, y, gAnswerCursorX[k], Mid(text, n, 1));
  }
}

void SetAnswerFontSize(int i, double size) { AnswerBox(i).SetFontSize(size); }

void RestoreAnswerFontSize(int i) { AnswerBox(i).SetFontSize(20); }

// The width is the longer of numerator and denominator, with carets not counted. The bar sits just
// below the middle of the current row, the numerator one row up and the denominator one row down,
// each centred. For "12" over "5", w = 2 and the denominator starts at c + 0.5. The cursor then
// moves past the fraction and the whole fraction is spoken.
void PrintAnswerFraction(int i, const std::string& num, const std::string& den, std::optional<double> minWidth) {
  const int lenN = Len(RemoveChars(num, "^")), lenD = Len(RemoveChars(den, "^"));
  UpdateAnswerCell(i);
  const auto k = static_cast<size_t>(i);
  const double r = gAnswerRow[k], c = gAnswerColumn[k];
  const int x0 = gAnswerCursorX[k], y0 = gAnswerCursorY[k];
  double w = lenN > lenD ? lenN : lenD;
  if (minWidth && w < *minWidth) w = *minWidth;
  {
    HeldSpeech held(AnswerBox(i));
    DrawAnswerBar(i, r + 0.05, c, c + w - 1, 3);
    LocateAnswerCell(i, r - 1, c + (w - lenN) / 2);
    vqPrintExponentExpression(i, num, 14);
    LocateAnswerCell(i, r + 1, c + (w - lenD) / 2);
    vqPrintExponentExpression(i, den, 14);
  }
  LocateAnswerCell(i, r, c + w);
  AnswerBox(i).Say(x0, y0, gAnswerCursorX[k], " " + FractionSpeech(num, den) + " ");
}

// Splits at the first '/' and trims both sides, so "3 / 4" gives "3" and "4". A missing slash or
// an empty side such as "3/" shows a message and ends the program.
void PrintAnswerFractionText(int i, const std::string& text, std::optional<double> minWidth) {
  const int p = platform::InStr(text, "/");
  const std::string num = p > 0 ? platform::Trim(platform::Left(text, p - 1)) : platform::Trim(text);
  const std::string den = p > 0 ? platform::Trim(Mid(text, p + 1)) : std::string();
  if (num.empty() || den.empty()) {
    platform::MsgBox("Fraction format incorrect: " + text);
    platform::EndProgram(false);
  }
  PrintAnswerFraction(i, num, den, minWidth);
}

// The bar runs from the left edge of col1 to the right edge of col2 and grows downward from the
// middle of the row. Row 2 with 20 px cells starts at y 30, and a thickness of 3 covers y 30 to
// 32.
void DrawAnswerBar(int i, double row, double col1, double col2, int thickness) {
  const int y1 = PixelRound((row - 1) * gCellHeight + gCellHeight / 2.0);
  const int x1 = PixelRound((col1 - 1) * gCellWidth);
  const int x2 = PixelRound((col2 - 1) * gCellWidth + gCellWidth - 1);
  Surface& box = AnswerBox(i);
  box.BoxFilled(x1, y1, x2, y1 + thickness - 1);
  box.Refresh();
}

// Prints the character with code 133 as the sign, then a bar 0.6 rows higher from 0.9 cells after
// it to column col + length.
void DrawAnswerRadicalSign(int i, double row, double col, double length) {
  LocateAnswerCell(i, row, col);
  PrintAnswerText(i, Chr(133));
  DrawAnswerBar(i, row - 0.6, col + 0.9, col + length, 3);
}

// Backticks enclose radicands, and an odd count ends the program. For "2`15`", "2" prints
// normally, then 15 prints under a sign whose bar spans two columns. An empty pair prints nothing.
// Text after the last backtick prints normally.
void PrintAnswerRadicalExpression(int i, std::string text) {
  if (CountChar(text, "`") % 2 != 0) platform::EndProgram(false);
  if (text.find('`') == std::string::npos) {
    vqPrintExponentExpression(i, text, 14);
    return;
  }
  size_t p = 0;
  auto printRadicand = [i](const std::string& radicand) {
    UpdateAnswerCell(i);
    const auto k = static_cast<size_t>(i);
    const double r = gAnswerRow[k], c = gAnswerColumn[k];
    const int x0 = gAnswerCursorX[k], y0 = gAnswerCursorY[k];
    {
      HeldSpeech held(AnswerBox(i));
      DrawAnswerRadicalSign(i, r, c, Len(RemoveChars(radicand, "^")));
      LocateAnswerCell(i, r, c + 1);
      vqPrintExponentExpression(i, radicand, 14);
    }
    AnswerBox(i).Say(x0, y0, gAnswerCursorX[k], " " + RootSpeech(radicand) + " ");
  };
  for (;;) {
    const size_t open = text.find('`', p);
    if (open == std::string::npos) break;
    const size_t close = text.find('`', open + 1);
    const std::string outside = text.substr(p, open - p), radicand = text.substr(open + 1, close - open - 1);
    if (!outside.empty()) vqPrintExponentExpression(i, outside, 14);
    if (!radicand.empty()) printRadicand(radicand);
    p = close + 1;
  }
  if (p < text.size()) vqPrintExponentExpression(i, text.substr(p), 14);
}

}  // namespace display
