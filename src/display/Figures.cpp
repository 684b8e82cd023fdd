// Figure boxes placed by text cells, their labels, the coordinate plane, stored pictures and the
// copy of a figure into the explanation page.
#include "display/Engine.h"
#include "display/PictureStore.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"

#include <algorithm>
#include <cmath>

namespace display {

using platform::Surface;
using platform::TwipsPerPixelX;
using platform::TwipsPerPixelY;

namespace {

// Left and top in twips of a box placed at lesson cell (row, col): (col + 1) whole cells from
// the panel's outer left edge, and the top of text row row.
void CellToTwips(double row, double col, double& left, double& top) {
  // Gives the twips of the cell's edge from the panel's outer left and top. With the default 16 x
  // 25 cell and margin 5, (row 3, col 2) puts the box 3 × 16 = 48 px right of the panel's left and
  // 5 + 25 = 30 px below its top.
  const Surface& p = Lesson();
  left = p.Left() + (col + 1) * gCellWidth * TwipsPerPixelX;
  // Row 2 maps to the margin itself, so rows above 2 give a top above the panel's text area.
  top = p.Top() + (gLessonMarginY + gCellHeight * (row - 2)) * TwipsPerPixelY;
}

// Moves and sizes the figure box in lesson cells, converted to twips. For example, 10 columns by 4
// rows give 160 x 100 px. The box is then cleared, so anything drawn on it before placing is lost.
void PlaceOverLesson(Surface& box, double row, double col, double widthCols, double heightRows) {
  double left, top;
  CellToTwips(row, col, left, top);
  box.SetBounds(left, top, gCellWidth * widthCols * TwipsPerPixelX, gCellHeight * heightRows * TwipsPerPixelY);
  // A new figure: what the last one was is not said of it.
  box.SetFigureDescription({});
  box.Cls();
  box.Refresh();
}

// CurrentX and CurrentY are in the box's own scale, so x and y follow whatever Scale the box last
// set, as DrawCoordinatePlane does for picGraph.
void PrintAt(Surface& box, double x, double y, const std::string& text) {
  box.SetCurrentX(x);
  box.SetCurrentY(y);
  box.Print(text);
  box.Refresh();
}

// The whole numbers of a For loop from a to b in steps of 1.
int StepsBetween(double a, double b) { return b < a ? 0 : static_cast<int>(std::floor(b - a + 1e-9)) + 1; }

}  // namespace

void PlaceGraph(double row, double col, double widthCols, double heightRows) {
  PlaceOverLesson(*frmVNK().picGraph, row, col, widthCols, heightRows);
}

void PlaceGraph2D(int i, double row, double col, double widthCols, double heightRows) {
  PlaceOverLesson(*frmVNK().picGraph2D.at(static_cast<size_t>(i)), row, col, widthCols, heightRows);
}

// Works in page pixels with the fixed 16 x 25 cell and 8 / 4 margins, not the lesson metrics. Row
// 3, col 5 lands at (72, 54). Unlike the lesson boxes, the box is not cleared.
void PlaceExpGraph(double row, double col, double widthCols, double heightRows) {
  frmVNK().picGraphExp->SetBounds(8 + 16 * (col - 1), 4 + 25 * (row - 1), 16 * widthCols, 25 * heightRows);
}

void PlaceGalleryImage(int i, int galleryIndex, double row, double col, int borderStyle,
                       std::optional<double> coverFromPct, std::optional<long> coverColor) {
  // Any border style other than 0 or 1 ends the program.
  if (borderStyle != 0 && borderStyle != 1) platform::EndProgram(false);
  Surface& box = *frmVNK().picGalleryImage.at(static_cast<size_t>(i));
  box.SetBorderStyle(borderStyle);
  box.SetPicture(GalleryPictures(galleryIndex));
  double left, top;
  CellToTwips(row, col, left, top);
  // Only moves the box; it keeps the size it has after the picture is set.
  box.SetBounds(left, top, box.Width(), box.Height());
  // Paints from the given percent of the inner height down to the bottom. With an inner height of
  // 200 and 75, rows from 150 down are covered, in coverColor or else the box's back colour.
  if (coverFromPct) {
    const int h = box.InnerHeightPx();
    const int from = platform::PixelRound(h * *coverFromPct / 100.0);
    box.FillRectPx(0, from, box.InnerWidthPx(), h, coverColor.value_or(box.BackColor()));
  }
  box.Refresh();
}

void ShowGalleryImage(int i) { frmVNK().picGalleryImage.at(static_cast<size_t>(i))->setVisible(true); }

void PrintOnGraph(double x, double y, const std::string& text) { PrintAt(*frmVNK().picGraph, x, y, text); }

void PrintCornerOnGraph(double x, double y, const std::string& letter) {
  Surface& g = *frmVNK().picGraph;
  // The letter's middle, in thirds of the box across and down.
  const double px = g.Scaling().ToPxX(x) + g.TextWidthPx(letter) / 2.0,
               py = g.Scaling().ToPxY(y) + g.FontAscentPx() / 2.0;
  // The max(1, ...) keeps an empty box from dividing by zero, and the clamp keeps letters past an
  // edge in the outer thirds. With a 300 px wide box and px = 250, 750 / 300 = 2.5 gives 2, so
  // "right".
  const int across = std::clamp(static_cast<int>(3 * px / std::max(1, g.InnerWidthPx())), 0, 2);
  const int down = std::clamp(static_cast<int>(3 * py / std::max(1, g.InnerHeightPx())), 0, 2);
  static const char* const kRows[] = {"the top", "the middle", "the bottom"};
  static const char* const kColumns[] = {" left", "", " right"};
  // The middle band drops the row word: "at the left", "in the middle", "at the right". The other
  // bands read, for example, "at the top right" or "at the bottom".
  const std::string where = down == 1 ? (across == 1 ? "in the middle" : across == 0 ? "at the left" : "at the right")
                                      : "at " + std::string(kRows[down]) + kColumns[across];
  PrintOnGraph(x, y, letter);
  g.Transcript().SayPlace(letter + " " + where);
}

void SayOnGraph(const std::string& words) { frmVNK().picGraph->Transcript().SayPlace(words); }

void PrintOnExpGraph(double x, double y, const std::string& text) { PrintAt(*frmVNK().picGraphExp, x, y, text); }

void PrintOnGraph2D(int i, double x, double y, const std::string& text) {
  PrintAt(*frmVNK().picGraph2D.at(static_cast<size_t>(i)), x, y, text);
}

// y1 is the top of the scale and y2 the bottom, so the horizontal lines run from y2 upward. Cyan
// lines stand on half-steps from 1.5 inside each edge. For x from -6 to 6, that gives 10 lines at
// -4.5 .. 4.5.
void DrawCoordinatePlane(double x1, double y1, double x2, double y2, int axisLabels, int tickLabels) {
  Surface& g = *frmVNK().picGraph;
  g.Cls();
  g.Refresh();
  g.Scaling().Scale(x1, y1, x2, y2);
  g.SetFigureDescription("coordinate grid");
  for (int k = 0, n = StepsBetween(x1 + 1.5, x2 - 1.5); k < n; ++k) {
    const double X = x1 + 1.5 + k;
    g.Line(X, y1 - 1, X, y2 + 1, platform::kCyan);
  }
  for (int k = 0, n = StepsBetween(y2 + 1.5, y1 - 1.5); k < n; ++k) {
    const double Y = y2 + 1.5 + k;
    g.Line(x1 + 1, Y, x2 - 1, Y, platform::kCyan);
  }
  // The axes are filled boxes 0.1 units thick through x = 0 and y = 0, in user units.
  g.BoxFilled(-0.05, y1 - 1, 0.05, y2 + 1, platform::kBlack);
  g.BoxFilled(x1 + 1, -0.05, x2 - 1, 0.05, platform::kBlack);
  if (axisLabels == 1) {
    PrintOnGraph(x2 - 0.7, 0.6, "x");
    PrintOnGraph(0.2, y1 - 0.1, "y");
  }
  // Tick labels sit at fixed places for ±2 and ±4, whatever range was scaled.
  if (tickLabels == 1) {
    const struct {
      double x, y;
      const char* text;
    } ticks[] = {{1.8, -0.2, "2"},   {3.7, -0.2, "4"},   {-0.8, 2.4, "2"}, {-0.8, 4.4, "4"},
                 {-2.4, -0.2, "-2"}, {-4.4, -0.2, "-4"}, {-1, -1.6, "-2"}, {-1, -3.6, "-4"}};
    for (const auto& t : ticks) PrintOnGraph(t.x, t.y, t.text);
  }
  g.Refresh();
}

// Source 1 is picGraph, 2 is picGraph2D entry 1 and 3 is picGalleryImage entry 1. Any other value
// ends the program.
void CopyFigureToExplanation(int source, double row, double col, int frame) {
  Surface* src = nullptr;
  switch (source) {
    case 1: src = frmVNK().picGraph; break;
    case 2: src = frmVNK().picGraph2D[1]; break;
    case 3: src = frmVNK().picGalleryImage[1]; break;
    default: platform::EndProgram(false);
  }
  // This leaves the source box in pixel scale after the copy.
  src->Scaling().SetScaleMode(platform::ScaleMode::Pixels);
  const int W = src->InnerWidthPx(), H = src->InnerHeightPx();
  // Unlike PlaceExpGraph, no 8 / 4 margin is added, so row 2, col 3 copies to page pixel (32, 25).
  const int x = platform::PixelRound(16 * (col - 1)), y = platform::PixelRound(25 * (row - 1));
  Surface& page = Page();
  page.BitBlt(x, y, W, H, *src, 0, 0);
  // The frame stands 2 px outside the copied area on every side.
  if (frame == 1) page.Box(x - 2, y - 2, x + W + 1, y + H + 1, platform::kBlack);
  page.Refresh();
}

}  // namespace display
