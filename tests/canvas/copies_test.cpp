// Copies onto a canvas: from another canvas, from a picture and from itself; what lies outside the
// source reads as its back colour, and a copy brings pixels, never words.
#include "Sheet.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using canvastest::Sheet;
using namespace platform::palette;

TEST(CanvasCopies, PixelsOutsideTheSourceReadAsItsBackColour) {
  Sheet box(40, 30);
  box.SetBackColor(kBlue);
  box.FillRectPx(0, 0, 10, 10, kGreen);
  Sheet target(30, 30);
  target.SetBackColor(kRed);
  // The source reaches 5 pixels past the box's right edge: those read as its back colour.
  target.BitBlt(3, 4, 12, 8, box, 33, 2);
  EXPECT_TRUE(target.All(3, 4, 14, 11, kBlue));
  EXPECT_EQ(target.Count(0, 0, 29, 29, kBlue), 12 * 8);

  target.Cls();
  target.BitBlt(0, 0, 10, 10, box, 5, 5);
  EXPECT_TRUE(target.All(0, 0, 4, 4, kGreen));
  EXPECT_TRUE(target.All(5, 0, 9, 9, kBlue));
  EXPECT_EQ(target.Count(0, 0, 29, 29, kRed), 30 * 30 - 100);
}

TEST(CanvasCopies, APictureIsCopiedPieceByPiece) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(platform::FromBgr(kGreen));
  for (int x = 0; x < 8; ++x) picture.setPixel(x, 0, platform::FromBgr(kRed).rgb());
  Sheet box(40, 30);
  box.BitBlt(10, 10, 4, 3, picture, 2, 0);
  EXPECT_TRUE(box.All(10, 10, 13, 10, kRed));
  EXPECT_TRUE(box.All(10, 11, 13, 12, kGreen));
  EXPECT_EQ(box.Count(0, 0, 39, 29, kWhite), 40 * 30 - 12);
}

// Source and target overlap: the copy reads the pixels as they were before it.
TEST(CanvasCopies, ACopyWithinTheCanvasReadsItBeforeItWrites) {
  Sheet box(40, 30);
  const long colours[] = {kRed, kGreen, kBlue, kBlack, kYellow, kMagenta};
  for (int i = 0; i < 6; ++i) box.FillRectPx(i * 2, 0, i * 2 + 2, 4, colours[i]);
  box.BitBlt(4, 0, 12, 4, box, 0, 0);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(box.All(4 + i * 2, 0, 5 + i * 2, 3, colours[i])) << i;
  EXPECT_TRUE(box.All(0, 0, 1, 3, kRed));
  EXPECT_TRUE(box.All(2, 0, 3, 3, kGreen));
}

TEST(CanvasCopies, ACopyBringsThePixelsOfTextButNotItsWords) {
  Sheet source(60, 30);
  source.SetFontName("Courier New");
  source.SetFontSize(12);
  source.TextOutPx(2, 2, "x+1");
  Sheet target(60, 30);
  target.BitBlt(0, 0, 60, 30, source, 0, 0);
  EXPECT_EQ(canvastest::ProbesDiffer(target, source), "");
  EXPECT_TRUE(target.Transcript().Printed().empty());
  EXPECT_TRUE(target.Transcript().SpokenLines().empty());
}

}  // namespace
