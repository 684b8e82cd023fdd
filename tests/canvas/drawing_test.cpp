// Drawing on a canvas, read back by its pixels: colours, fills, boxes, text cells and the scales.
#include "Sheet.h"

#include "platform/canvas/Colours.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

using canvastest::Sheet;
using namespace platform::palette;

// Colours are &HBBGGRR longs: Rgb puts red in the low byte, and the classic 16 colours keep their
// values.
TEST(Palette, NamesAreClassicBgrLongs) {
  EXPECT_EQ(platform::Rgb(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(platform::kBlue, 0xFF0000);
  EXPECT_EQ(platform::kRed, 0x0000FF);
  const long classic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  const long named[16] = {kBlack, kNavy, kDarkGreen, kTeal, kMaroon, kPurple,  kOlive,  kLightGray,
                          kGray,  kBlue, kGreen,     kCyan, kRed,    kMagenta, kYellow, kWhite};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(named[n], classic[n]) << n;
  EXPECT_EQ(platform::FromBgr(platform::kSkyBlue), QColor(1, 145, 255));
  EXPECT_EQ(platform::ToBgr(QColor(255, 255, 128)), platform::kLightYellow);
}

TEST(CanvasDrawing, FillRectIsExclusiveAndBoxFilledInclusive) {
  Sheet box(40, 30);
  ASSERT_EQ(box.InnerWidthPx(), 40);
  ASSERT_EQ(box.InnerHeightPx(), 30);
  box.FillRectPx(2, 3, 5, 7, kRed);
  EXPECT_EQ(box.Count(0, 0, 39, 29, kRed), 3 * 4);
  EXPECT_TRUE(box.All(2, 3, 4, 6, kRed));

  box.Cls();
  box.BoxFilled(2, 3, 5, 7, kBlue);
  EXPECT_EQ(box.Count(0, 0, 39, 29, kBlue), 4 * 5);
  EXPECT_TRUE(box.All(2, 3, 5, 7, kBlue));
}

// A one-pixel line leaves its last point out, as the classic device context draws it.
TEST(CanvasDrawing, ABoxIsItsOutlineAndALineLeavesItsLastPointOut) {
  Sheet box(40, 30);
  box.Box(5, 5, 14, 9, kBlack);
  EXPECT_EQ(box.Count(0, 0, 39, 29, kBlack), 2 * 10 + 2 * 3);
  EXPECT_TRUE(box.All(5, 5, 14, 5, kBlack));
  EXPECT_TRUE(box.All(5, 9, 14, 9, kBlack));
  EXPECT_TRUE(box.All(6, 6, 13, 8, kWhite));
  box.Cls();
  box.Line(3, 20, 30, 20, kRed);
  EXPECT_EQ(box.Count(0, 0, 39, 29, kRed), 27);
  EXPECT_TRUE(box.All(3, 20, 29, 20, kRed));
  box.BoxFilled(35, 2, 35, 2);  // the fore colour
  EXPECT_EQ(box.Point(35, 2) & 0xFFFFFF, 0u);
}

TEST(CanvasDrawing, TextOutPlacesTheCellTopLeftAndRecordsTheText) {
  Sheet box(120, 60);
  box.SetFontName("Courier New");
  box.SetFontBold(true);
  box.SetFontSize(20);
  EXPECT_EQ(box.FontSize(), 20.25);
  EXPECT_EQ(box.TextWidthPx("MMMM"), 64);
  box.SetForeColor(kBlack);
  box.TextOutPx(10, 12, "MM");
  ASSERT_EQ(box.Transcript().Printed().size(), 1u);
  EXPECT_EQ(box.Transcript().Printed()[0].x, 10);
  EXPECT_EQ(box.Transcript().Printed()[0].y, 12);
  EXPECT_EQ(box.Transcript().Printed()[0].text, "MM");
  EXPECT_EQ(box.Transcript().Printed()[0].end, 10 + 32);
  // The ink of capitals lies between the cell's top and its baseline, inside the two cells.
  const int ink = box.Count(0, 0, 119, 59, kBlack);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(box.Count(10, 13, 41, 12 + box.FontAscentPx(), kBlack), ink);
}

TEST(CanvasDrawing, PrintWritesAtTheCursorAndMovesItRightByTheTextsWidth) {
  Sheet box(200, 60);
  box.SetFontName("Courier New");
  box.SetFontSize(12);
  box.SetCurrentX(7);
  box.SetCurrentY(9);
  box.Print("ab");
  box.Print("c");
  EXPECT_EQ(box.CurrentX(), 7 + box.TextWidthPx("abc"));
  EXPECT_EQ(box.Transcript().Text(), "abc");
  ASSERT_EQ(box.Transcript().Printed().size(), 2u);
  EXPECT_EQ(box.Transcript().Printed()[1].x, 7 + box.TextWidthPx("ab"));
  EXPECT_EQ(box.Transcript().Printed()[1].y, 9);
}

// A user scale spans the box as it is now: after a resize its corners are the new corners.
TEST(CanvasDrawing, AUserScaleFollowsTheBoxThroughAResize) {
  Sheet box(40, 30);
  box.Scaling().Scale(0, 0, 4, 3);
  box.Resize(80, 60);
  EXPECT_DOUBLE_EQ(box.Scaling().ToPxX(4), 80);
  EXPECT_DOUBLE_EQ(box.Scaling().ToPxY(3), 60);
  EXPECT_DOUBLE_EQ(box.Scaling().UnitsPerPixel(), 4.0 / 80);
  box.BoxFilled(1, 1, 1, 1, kRed);
  EXPECT_TRUE(box.All(20, 20, 20, 20, kRed));
  box.Scaling().SetScaleMode(platform::ScaleMode::Twips);
  EXPECT_DOUBLE_EQ(box.Scaling().ScaleWidth(), 80 * 15);
  EXPECT_DOUBLE_EQ(box.Scaling().ScaleHeight(), 60 * 15);
}

// A user scale maps its corners to the canvas's corners, with y running either way; twips are 15 to
// the pixel. A point set in the scale lands on the pixel the scale names.
TEST(CanvasDrawing, EachScaleMapsItsUnitsToPixels) {
  struct Case {
    const char* name;
    void (*set)(Sheet&);
    double x, y;
    int px, py;
  };
  const Case cases[] = {
      {"pixels", [](Sheet& s) { s.Scaling().SetScaleMode(platform::ScaleMode::Pixels); }, 12, 7, 12, 7},
      {"twips", [](Sheet& s) { s.Scaling().SetScaleMode(platform::ScaleMode::Twips); }, 12 * 15, 7 * 15, 12, 7},
      {"user, y down", [](Sheet& s) { s.Scaling().Scale(0, 0, 4, 3); }, 1, 1, 10, 10},
      {"user, y up", [](Sheet& s) { s.Scaling().Scale(-2, 3, 2, 0); }, 0, 2, 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet box(40, 30);
    c.set(box);
    box.BoxFilled(c.x, c.y, c.x, c.y, kRed);
    EXPECT_EQ(box.Count(0, 0, 39, 29, kRed), 1);
    EXPECT_TRUE(box.All(c.px, c.py, c.px, c.py, kRed));
    EXPECT_DOUBLE_EQ(box.Scaling().FromPxX(c.px), c.x);
    EXPECT_DOUBLE_EQ(box.Scaling().FromPxY(c.py), c.y);
  }
}

}  // namespace
