// The segment renderers: a line is erased, cut into plain runs and symbol runs, and drawn run by
// run; symbols are small figures of lines in their 16 x 25 cell, pi comes from the glyph sheet.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/PictureStore.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Symbols.h"
#include "platform/Text.h"

#include <QPainter>
#include <cmath>

namespace display {

using platform::Chr;
using platform::Len;
using platform::Mid;
using platform::Surface;

namespace {

// Runs beyond this many are left undrawn.
constexpr int kMaxRuns = 20;

// The strokes of a symbol, at its pen width.
void Strokes(Surface& box, int x, int y, const platform::Symbol& s) {
  box.SetDrawWidth(s.pen);
  for (const platform::Stroke& k : s.strokes) box.Line(x + k.x1, y + k.y1, x + k.x2, y + k.y2);
  box.SetDrawWidth(1);
}

// The figure of a symbol code in the cell at (x, y); pi is left to the caller's style.
void DrawFigure(Surface& box, int code, int x, int y, PiStyle pi) {
  using platform::SymbolShape;
  if (const platform::Symbol* s = platform::FindSymbol(code)) {
    switch (s->shape) {
      case SymbolShape::Lines: Strokes(box, x, y, *s); break;
      case SymbolShape::BarredO:
        box.TextOutPx(x, y, "O", false);
        Strokes(box, x, y, *s);
        break;
      case SymbolShape::RaisedO:
        // A small raised O in the box's own font.
        box.SetFontSize(12);
        box.TextOutPx(x + 2, y - 3, "O", false);
        box.SetFontSize(20);
        break;
      case SymbolShape::Pi:
        if (pi == PiStyle::AnswerLines)
          Strokes(box, x, y, *s);
        else
          DrawGalleryGlyph(code, x, y, static_cast<int>(pi));
        break;
      case SymbolShape::FilledBox: {
        const platform::Stroke& r = s->strokes.front();
        box.BoxFilled(x + r.x1, y + r.y1, x + r.x2, y + r.y2);
        break;
      }
      case SymbolShape::Blank:  // a hard blank leaves its cell empty
      case SymbolShape::FontLetter: break;
    }
  }
  box.AddTranscript(x, y, Chr(code));
  box.Say(x, y, x + 16, Chr(code));
}

}  // namespace

bool IsSymbolCode(int code) { return platform::IsDrawnSymbol(code); }

void DrawSymbolFigure(Surface& box, int code, int x, int y) { DrawFigure(box, code, x, y, PiStyle::AnswerLines); }

void DrawSymbolFigure(Surface& box, int code, int x, int y, PiStyle pi) { DrawFigure(box, code, x, y, pi); }

std::vector<TextRun> CutIntoRuns(const std::string& text, bool (*isSymbol)(int)) {
  std::vector<TextRun> runs;
  for (int i = 1; i <= Len(text); ++i) {
    const int code = static_cast<unsigned char>(text[static_cast<size_t>(i - 1)]);
    if (isSymbol(code)) {
      runs.push_back({i, i, code});
    } else if (!runs.empty() && runs.back().kind == 0) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i, 0});
    }
  }
  if (runs.empty()) runs.push_back({1, 0, 0});
  if (runs.size() > kMaxRuns) runs.resize(kMaxRuns);
  return runs;
}

namespace {

// The common body of the lesson and explanation renderers.
void RenderRuns(Surface& box, const std::string& text, int x, int y, int cell, PiStyle pi) {
  int px = x;
  for (const auto& run : CutIntoRuns(text, IsSymbolCode)) {
    if (run.kind == 0) {
      const int n = run.last - run.first + 1;
      if (n > 0) box.TextOutPx(px, y, Mid(text, run.first, n));
      px += n * cell;
    } else {
      DrawFigure(box, run.kind, px, y, pi);
      px += cell;
    }
    box.Refresh();
  }
}

}  // namespace

void DrawString(const std::string& text) {
  auto& p = Lesson();
  p.FillRectPx(gLessonX, gLessonY + 4, gLessonX + Len(text) * gCellWidth, gLessonY + 4 + gCellHeight, platform::kBlue);
  RenderRuns(p, text, gLessonX, gLessonY, gCellWidth, PiStyle::Lesson);
}

void ExpDrawString(const std::string& text) {
  auto& p = Page();
  if (gExpNoErase != 1) p.FillRectPx(gExpX, gExpY + 4, gExpX + 16 * Len(text) - 1, gExpY + 29, p.BackColor());
  RenderRuns(p, text, gExpX, gExpY, 16, PiStyle::Page);
}

void ExpClearLine(double row) {
  auto& p = Page();
  const int y = platform::PixelRound(4 + 25 * (row - 1));
  p.FillRectPx(8, y + 2, 8 + 16 * 40 - 1, y + 29, p.BackColor());
  p.Refresh();
}

void DrawGalleryGlyph(int code, int x, int y, int style) {
  if (code < 127 || code > 255 || style < 1 || style > 3) platform::EndProgram(false);
  if (style == 2) return;
  int sx, rowOffset;
  if (code <= 169) {
    sx = 16 * (code - 127);
    rowOffset = 0;
  } else if (code <= 212) {
    sx = 16 * (code - 170);
    rowOffset = 25;
  } else {
    sx = 16 * (code - 213);
    rowOffset = 50;
  }
  const int bandTop = 200 + 75 * (style - 1);
  const int sy = bandTop + rowOffset + (code == 249 ? 1 : 0);
  Surface& target = style == 1 ? Lesson() : Page();
  // The sheet at the density the target draws at, its cell lifted at that density.
  // A copy (it shares the pixels): the denser set it is chosen from is a temporary.
  const QImage sheet = target.Ratio() == 1.0
                           ? GalleryPicture(kGlyphSheetIndex)
                           : platform::NearestPicture(GalleryPictures(kGlyphSheetIndex), target.Ratio());
  const int d = sheet.isNull() ? 1 : static_cast<int>(std::lround(sheet.devicePixelRatio()));
  // The copy never reads past its own colour band: rows that would come from the next band (or
  // from below the sheet) are the band's ground, so pi stands clean on both surfaces.
  const int bandEnd = bandTop + 75;
  QImage cell(16 * d, 25 * d, QImage::Format_RGB32);
  const QColor ground = sheet.isNull() ? platform::FromBgr(style == 1 ? platform::kBlue : platform::kWhite)
                                       : QColor(sheet.pixel(sx * d, (bandTop + rowOffset + 1) * d));
  cell.fill(ground);
  if (!sheet.isNull()) {
    QPainter q(&cell);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    const int rows = std::max(0, std::min(25, std::min(bandEnd, sheet.height() / d) - sy));
    if (d == 1)
      q.drawImage(QPoint(0, 0), sheet, QRect(sx, sy, 16, rows));
    else
      q.drawImage(QRect(0, 0, 16 * d, rows * d), sheet, QRect(sx * d, sy * d, 16 * d, rows * d));
  }
  if (d != 1) cell.setDevicePixelRatio(d);
  target.BitBlt(x, y + 4, 16, 25, cell, 0, 0);
}

}  // namespace display
