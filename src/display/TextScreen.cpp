// The lesson panel as a 40-column text screen, the explanation page as a text grid that wraps
// at gWrapWidth, and the explanation heading box.
#include "display/Engine.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Text.h"

#include <vector>

namespace display {

using platform::InStr;
using platform::Left;
using platform::Len;
using platform::Mid;
using platform::PixelRound;

namespace {

// The classic limit on the lines of one print; further lines are left out.
constexpr int kMaxLines = 10;

void LessonNewline() {
  gLessonX = gLessonMarginX;
  gLessonY += gCellHeight;
}

void ExpNewline() {
  gExpX = 8;
  gExpY += 25;
}

// 1-based position of the last blank at or before position from; 0 when there is none.
int BlankAtOrBefore(const std::string& s, int from) {
  for (int i = std::min(from, Len(s)); i >= 1; --i)
    if (s[static_cast<size_t>(i - 1)] == ' ') return i;
  return 0;
}

// Wraps text at width characters counted from its start; a stretch without a blank is cut hard
// at the width rather than looping.
template <class Draw, class Newline>
std::string WrapAtBlanks(std::string text, int width, int searchFrom, Draw draw, Newline newline) {
  if (width < 1) width = 1;
  while (Len(text) > width) {
    const int i = BlankAtOrBefore(text, searchFrom);
    if (i == 0) {
      draw(Left(text, width));
      text = Mid(text, width + 1);
    } else {
      draw(Left(text, i - 1));
      text = Mid(text, i + 1);
    }
    newline();
  }
  return text;
}

}  // namespace

std::vector<std::string> SplitAtReturns(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t cr = text.find('\r', start);
    if (cr == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
  }
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  return lines;
}

// ---- Lesson panel ----

void SetTextPos(double row, double col) {
  gLessonX = PixelRound(gLessonMarginX + gCellWidth * (col - 1));
  gLessonY = PixelRound(gLessonMarginY + gCellHeight * (row - 2));
}

void UpdateCellPos() {
  gLessonCol = static_cast<float>(gLessonX - gLessonMarginX) / static_cast<float>(gCellWidth) + 1.0f;
  gLessonRow = static_cast<float>(gLessonY - gLessonMarginY) / static_cast<float>(gCellHeight) + 2.0f;
}

void PrintLine() { LessonNewline(); }

void PrintLine(const std::string& text) {
  if (InStr(text, "\r") > 0) {
    for (const auto& line : SplitAtReturns(text)) PrintLine(line);
    return;
  }
  std::string t = text;
  UpdateCellPos();
  double c = gLessonCol;
  while (Len(t) > gScreenColumns - c + 1) {
    const int room = platform::CInt(gScreenColumns - c + 1);
    if (room >= 1) {
      DrawString(Left(t, room));
      t = Mid(t, room + 1);
    }
    // A cursor already past the last column starts a fresh line instead of drawing there.
    LessonNewline();
    c = 1;
  }
  DrawString(t);
  if (gInline != 0)
    gLessonX += Len(t) * gCellWidth;
  else
    LessonNewline();
}

void PrintText(const std::string& text) {
  const int saved = gInline;
  gInline = 1;
  PrintLine(text);
  gInline = saved;
}

void AdvanceLines() { PrintLine(std::string()); }

void AdvanceLines(double n) {
  gLessonX = gLessonMarginX;
  gLessonY = PixelRound(gLessonY + n * gCellHeight);
}

void SetLessonFont(const std::string& fontName, bool bold, double size) {
  auto& p = Lesson();
  p.SetFontName(fontName);
  p.SetFontBold(bold);
  p.SetFontSize(size);
  p.SetFontItalic(false);
  p.SetFontUnderline(false);
  p.SetFontStrikethru(false);
}

void ResetLessonFont() {
  auto& p = Lesson();
  p.SetFontName("Courier New");
  p.SetFontBold(true);
  p.SetFontItalic(false);
  p.SetFontSize(20);
  p.SetForeColor(platform::kWhite);
  p.SetFontUnderline(false);
  p.SetFontStrikethru(false);
  gLessonTextColor = platform::kWhite;
}

void SetLessonColor(long color) {
  Lesson().SetForeColor(color);
  gLessonTextColor = color;
}

void SetFontSize(double size) { Lesson().SetFontSize(size); }

void RestoreFontSize() { Lesson().SetFontSize(20); }

// ---- Explanation page ----

void ExpSetTextPos(double row, double col) {
  gExpX = PixelRound(8 + 16 * (col - 1));
  gExpY = PixelRound(4 + 25 * (row - 1));
}

void ExpUpdateCellPos() {
  gExpCol = static_cast<float>(gExpX - 8) / 16.0f + 1.0f;
  gExpRow = static_cast<float>(gExpY - 4) / 25.0f + 1.0f;
}

void ExpPrintLine() { ExpNewline(); }

namespace {
void ExpPrintWrapped(const std::string& text, bool endLine) {
  const std::string rest = WrapAtBlanks(
      text, gWrapWidth, gWrapWidth, [](const std::string& piece) { ExpDrawString(piece); }, ExpNewline);
  ExpDrawString(rest);
  if (endLine)
    ExpNewline();
  else
    gExpX += 16 * Len(rest);
}
}  // namespace

void ExpPrintLine(const std::string& text) { ExpPrintWrapped(text, true); }

void ExpPrintText(const std::string& text) { ExpPrintWrapped(text, false); }

void ExpSetFontSize(double size) { Page().SetFontSize(size); }

void ExpRestoreFontSize() { Page().SetFontSize(20); }

}  // namespace display
