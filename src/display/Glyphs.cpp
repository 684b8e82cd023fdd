// The segment renderers: a line is erased, cut into plain runs and symbol runs, and drawn run by
// run; symbols are small figures of lines in their 16 x 25 cell, pi comes from the glyph sheet.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/PictureStore.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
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

struct Segment {
  int x1, y1, x2, y2;
};

void Segments(Surface& box, int x, int y, int pen, std::initializer_list<Segment> segs) {
  box.SetDrawWidth(pen);
  for (const auto& s : segs) box.Line(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
  box.SetDrawWidth(1);
}

void Chain(Surface& box, int x, int y, int pen, std::initializer_list<std::pair<int, int>> points) {
  box.SetDrawWidth(pen);
  const std::pair<int, int>* prev = nullptr;
  for (const auto& p : points) {
    if (prev) box.Line(x + prev->first, y + prev->second, x + p.first, y + p.second);
    prev = &p;
  }
  box.SetDrawWidth(1);
}

// The figure of a symbol code in the cell at (x, y); pi is left to the caller's style.
void DrawFigure(Surface& box, int code, int x, int y, PiStyle pi) {
  // clang-format off
  switch (code) {
    case 127: Chain(box, x, y, 2, {{1, 22}, {8, 6}, {15, 22}, {1, 22}}); break;
    case 129:
      box.TextOutPx(x, y, "O", false);
      Segments(box, x, y, 3, {{4, 15, 12, 15}});
      break;
    case 130: Segments(box, x, y, 1, {{5, 10, 13, 10}, {5, 11, 13, 11}}); break;
    case 131: Segments(box, x, y, 3, {{1, 5, 13, 11}, {1, 17, 13, 11}, {1, 21, 13, 21}}); break;
    case 132: Segments(box, x, y, 3, {{1, 11, 13, 5}, {1, 11, 13, 17}, {1, 21, 13, 21}}); break;
    case 133: Chain(box, x, y, 3, {{1, 10}, {4, 8}, {9, 22}, {15, 0}}); break;
    case 134:
      Segments(box, x, y, 1,
               {{2, 14, 14, 14}, {2, 15, 14, 15}, {2, 16, 14, 16}, {7, 8, 10, 8}, {7, 9, 10, 9}, {7, 10, 10, 10},
                {7, 21, 10, 21}, {7, 22, 10, 22}, {7, 23, 10, 23}});
      break;
    case 141: Segments(box, x, y, 3, {{3, 11, 12, 19}, {3, 19, 12, 11}}); break;
    case 157: Segments(box, x, y, 1, {{5, 10, 13, 10}, {5, 11, 13, 11}, {8, 6, 8, 15}, {9, 6, 9, 15}}); break;
    case 191: Segments(box, x, y, 3, {{1, 12, 13, 12}, {7, 5, 7, 21}, {1, 21, 13, 21}}); break;
    case 216: {
      // A small raised O in the box's own font.
      box.SetFontSize(12);
      box.TextOutPx(x + 2, y - 3, "O", false);
      box.SetFontSize(20);
      break;
    }
    case 217: Segments(box, x, y, 3, {{1, 21, 12, 5}, {1, 21, 12, 21}}); break;
    case 219: Segments(box, x, y, 1, {{7, 6, 7, 25}, {8, 6, 8, 25}, {9, 6, 9, 25}}); break;
    case 221: Segments(box, x, y, 3, {{12, 5, 2, 22}, {1, 11, 13, 11}, {1, 16, 13, 16}}); break;
    case 248: Segments(box, x, y, 1, {{5, 14, 9, 14}, {5, 15, 9, 15}, {5, 16, 9, 16}, {5, 17, 9, 17}}); break;
    case 249:
      if (pi == PiStyle::AnswerLines) {
        Segments(box, x, y, 1,
                 {{1, 8, 15, 8}, {1, 9, 15, 9}, {1, 10, 15, 10}, {3, 10, 3, 22}, {4, 10, 4, 22}, {5, 10, 5, 22},
                  {10, 10, 10, 22}, {11, 10, 11, 22}, {12, 10, 12, 22}, {2, 20, 7, 20}, {2, 21, 7, 21},
                  {2, 22, 7, 22}, {9, 20, 14, 20}, {9, 21, 14, 21}, {9, 22, 14, 22}});
      } else {
        DrawGalleryGlyph(249, x, y, static_cast<int>(pi));
      }
      break;
    case 253: box.BoxFilled(x + 4, y + 12, x + 11, y + 19); break;
    case 255: break;  // a hard blank leaves its cell empty
    default: break;
  }
  // clang-format on
  box.AddTranscript(x, y, Chr(code));
  box.Say(x, y, x + 16, SpokenSymbol(code));
}

}  // namespace

bool IsSymbolCode(int code) {
  // clang-format off
  switch (code) {
    case 127: case 129: case 130: case 131: case 132: case 133: case 134: case 141: case 157:
    case 191: case 216: case 217: case 219: case 221: case 248: case 249: case 253: case 255:
      return true;
    default:
      return false;
  }
  // clang-format on
}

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
