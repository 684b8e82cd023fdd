// The five answer boxes: their layout on the form, their letter icons, a text cursor per box and
// plain text.
#include "display/Engine.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <QLabel>

namespace display {

using platform::PixelRound;
using platform::Surface;
using platform::TwipsPerPixelX;
using platform::TwipsPerPixelY;

namespace {
// Fill colour that covers the design picture's icon square once the icon has been copied out of
// it.
constexpr long kAnswerGround = platform::kLightCyan;

// Maps the name "TNR", in any letter case, to "Times New Roman"; every other name passes through
// unchanged.
std::string FontNameFor(const std::string& name) { return platform::UCase(name) == "TNR" ? "Times New Roman" : name; }
}  // namespace

// Stores the layout that ShowAnswerBoxes reads later, so it must be called first. Omitted
// arguments fall back to Courier New, size 20 and a y offset of 0. LocateAnswer adds that offset
// to every y it sets.
void picAnswerSetParameters(int layoutType, double row1, double col1, double col2, double col3, double widthCols,
                            double heightPx, double gapPx, std::optional<std::string> fontName,
                            std::optional<double> fontSize, std::optional<double> yOffset) {
  gAnswerLayoutType = layoutType;
  gAnswerRow1 = row1;
  gAnswerCol1 = col1;
  gAnswerCol2 = col2;
  gAnswerCol3 = col3;
  gAnswerBoxWidth = widthCols;
  gAnswerBoxHeight = heightPx;
  gAnswerBoxGap = gapPx;
  gAnswerYOffset = yOffset.value_or(0);
  gAnswerFontName = fontName ? FontNameFor(*fontName) : "Courier New";
  gAnswerFontSize = fontSize.value_or(20);
}

// Converts a lesson row or column (kind "R" or "C", any case) to twips from the lesson surface's
// edge. Row 2 and column 1 sit on the margin. For example, column 3 with margin 10 and cell width
// 12 gives 10 + 24 = 34 px, times TwipsPerPixelX. Any other kind shows a message and ends the
// program.
double RowOrColumnInTwips(const std::string& kind, double n) {
  const std::string k = platform::UCase(kind);
  const Surface& p = Lesson();
  if (k == "R") return p.Top() + TwipsPerPixelY * (gLessonMarginY + gCellHeight * (n - 2));
  if (k == "C") return p.Left() + TwipsPerPixelX * (gLessonMarginX + gCellWidth * (n - 1));
  platform::MsgBox("Function RowOrColumnInTwips: Improper parameter");
  platform::EndProgram(true);
}

void ShowAnswerBoxes() {
  // Width is in lesson columns, height in pixels, and s is the vertical step from one row of boxes
  // to the next.
  const double width = gAnswerBoxWidth * gCellWidth * TwipsPerPixelX;
  const double height = gAnswerBoxHeight * TwipsPerPixelY;
  const double s = (gAnswerBoxHeight + gAnswerBoxGap) * TwipsPerPixelY;
  auto C = [](double n) { return RowOrColumnInTwips("C", n); };
  const double top = RowOrColumnInTwips("R", gAnswerRow1);
  double left[6], tops[6];
  // Layout 1 stacks all five in one column. Layouts 2 and 3 use two columns with the fifth box
  // below the first. Layout 4 puts three on the top row and two below. Any other value ends the
  // program.
  switch (gAnswerLayoutType) {
    case 1:
      for (int k = 1; k <= 5; ++k) left[k] = C(gAnswerCol1), tops[k] = top + (k - 1) * s;
      break;
    case 2:
    case 3:
      left[1] = left[3] = left[5] = C(gAnswerCol1);
      left[2] = left[4] = C(gAnswerCol2);
      tops[1] = tops[2] = top;
      tops[3] = tops[4] = top + s;
      tops[5] = top + 2 * s;
      // Centres the fifth box on a 40-column line; a width of 10 gives column (40 - 10) / 2 + 1 =
      // 16.
      if (gAnswerLayoutType == 3) left[5] = C((40 - gAnswerBoxWidth) / 2 + 1);
      break;
    case 4:
      left[1] = left[4] = C(gAnswerCol1);
      left[2] = left[5] = C(gAnswerCol2);
      left[3] = C(gAnswerCol3);
      tops[1] = tops[2] = tops[3] = top;
      tops[4] = tops[5] = top + s;
      break;
    default: platform::EndProgram(false);
  }
  FrmVNK& f = frmVNK();
  // All five boxes get bounds, but only the first gChoiceCount are cleared and made visible below.
  for (int k = 1; k <= 5; ++k) f.picAnswer[static_cast<size_t>(k)]->SetBounds(left[k], tops[k], width, height);
  if (gChoiceCount == 0) {
    platform::MsgBox("gChoiceCount% hasn't been set!");
    platform::EndProgram(false);
  }
  for (int k = 1; k <= gChoiceCount; ++k) {
    Surface& box = AnswerBox(k);
    box.Cls();
    // Pixel scale, so the BitBlt and fill coordinates below are in pixels.
    box.Scaling().SetScaleMode(platform::ScaleMode::Pixels);
    // The letter icon moves from the design picture's square at x 100 to the box's left edge.
    box.BitBlt(5, PixelRound((box.InnerHeightPx() - 34) / 2.0), 34, 34, box, 100, 0);
    box.BoxFilled(100, 0, 134, 34, kAnswerGround);
    box.setVisible(true);
    // While the defaults are in force, each box keeps its current font.
    if (gAnswerFontSize != 20 || gAnswerFontName != "Courier New")
      SetAnswerFont(k, gAnswerFontName, true, gAnswerFontSize);
    box.Refresh();
  }
  f.lblSelectBest->setVisible(true);
}

// Keeps the cursor in the globals as well as on the box, because the drawing routines read the
// globals and ignore the box's own position.
void LocateAnswer(int i, int y, int x) {
  gAnswerCursorX[static_cast<size_t>(i)] = x;
  gAnswerCursorY[static_cast<size_t>(i)] = y + platform::CInt(gAnswerYOffset);
  Surface& box = AnswerBox(i);
  box.SetCurrentX(gAnswerCursorX[static_cast<size_t>(i)]);
  box.SetCurrentY(gAnswerCursorY[static_cast<size_t>(i)]);
}

// Converts a 1-based cell position to pixels inside the box. Row 2, column 3 with cells of 12 x 20
// gives x 24, y 20. Unlike LocateAnswer, no y offset is added.
void LocateAnswerCell(int i, double row, double col) {
  gAnswerCursorX[static_cast<size_t>(i)] = PixelRound(gCellWidth * (col - 1));
  gAnswerCursorY[static_cast<size_t>(i)] = PixelRound(gCellHeight * (row - 1));
  Surface& box = AnswerBox(i);
  box.SetCurrentX(gAnswerCursorX[static_cast<size_t>(i)]);
  box.SetCurrentY(gAnswerCursorY[static_cast<size_t>(i)]);
}

// Inverse of LocateAnswerCell: cursor x 30 with a cell width of 12 gives column 3.5.
void UpdateAnswerCell(int i) {
  const auto k = static_cast<size_t>(i);
  // Worked out in double precision, then stored as singles.
  gAnswerColumn[k] = static_cast<float>(static_cast<double>(gAnswerCursorX[k]) / gCellWidth + 1);
  gAnswerRow[k] = static_cast<float>(static_cast<double>(gAnswerCursorY[k]) / gCellHeight + 1);
}

// Re-applies the stored cursor before drawing, since other drawing may have moved the box's own
// position.
void PrintAnswerText(int i, const std::string& text) {
  Surface& box = AnswerBox(i);
  box.SetCurrentX(gAnswerCursorX[static_cast<size_t>(i)]);
  box.SetCurrentY(gAnswerCursorY[static_cast<size_t>(i)]);
  DrawAnswerString(i, text);
}

void PrintAnswerTextInline(int i, const std::string& text) { PrintAnswerText(i, text); }

void SetAnswerFont(int i, const std::string& fontName, bool bold, double size) {
  Surface& box = AnswerBox(i);
  box.SetFontName(FontNameFor(fontName));
  box.SetFontBold(bold);
  box.SetFontSize(size);
}

// Same font as picAnswerSetParameters uses when no font is given.
void ResetAnswerFont(int i) { SetAnswerFont(i, "Courier New", true, 20); }

}  // namespace display
