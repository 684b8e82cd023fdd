// A canvas at a device pixel ratio above 1: what a program reasons about in pixels (sizes, probes,
// copies, transcripts) is the same as at ratio 1, and a move to another ratio draws what is drawn
// again at the new one.
#include "Sheet.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using canvastest::ProbesDiffer;
using canvastest::Sheet;
using namespace platform::palette;

// Ratios a desktop can have, from 125 % to 300 %.
const double kRatios[] = {1.25, 1.5, 1.75, 2.0, 3.0};

// Fills, boxes, points and one-pixel lines in every direction: all whole logical pixels. A probe
// reads the device pixel under the middle of a logical pixel; unless that pixel is centred on the
// middle (at ratio 3), it can lie off a slanting line one logical pixel thick by a fraction of a
// pixel, so slants are probed at ratio 3 only.
void DrawShapes(Sheet& box, bool slants = true) {
  box.FillRectPx(2, 3, 11, 8, kRed);
  box.BoxFilled(13, 2, 17, 6, kBlue);
  box.Box(20, 1, 30, 9, kBlack);
  box.BoxFilled(33, 4, 33, 4, kRed);
  box.Line(1, 12, 38, 12, kBlack);  // across
  box.Line(36, 14, 36, 28, kBlue);  // down
  if (!slants) return;
  box.Line(2, 15, 14, 27, kRed);     // at 45 degrees
  box.Line(30, 28, 18, 16, kBlack);  // back up at 45 degrees
  box.Line(3, 29, 20, 23, kBlue);    // shallow
}

TEST(CanvasRatio, SizesProbesAndCopiesStayInLogicalPixels) {
  Sheet one(40, 30), oneStraight(40, 30);
  DrawShapes(one);
  DrawShapes(oneStraight, false);
  Sheet oneCopy(40, 30);
  oneCopy.BitBlt(5, 6, 30, 20, one, 0, 0);        // from another canvas
  oneCopy.BitBlt(0, 0, 12, 10, oneCopy, 20, 20);  // within the canvas
  for (const double ratio : kRatios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const bool centred = ratio == 3.0;
    Sheet box(40, 30, ratio);
    DrawShapes(box, centred);
    EXPECT_DOUBLE_EQ(box.Ratio(), ratio);
    EXPECT_EQ(box.InnerWidthPx(), 40);
    EXPECT_EQ(box.InnerHeightPx(), 30);
    EXPECT_EQ(box.Image().width(), static_cast<int>(std::floor(40 * ratio + 0.5)));
    EXPECT_EQ(box.Image().height(), static_cast<int>(std::floor(30 * ratio + 0.5)));
    EXPECT_EQ(ProbesDiffer(box, centred ? one : oneStraight), "");
    Sheet copy(40, 30, ratio), source(40, 30, ratio);
    DrawShapes(source, centred);
    copy.BitBlt(5, 6, 30, 20, source, 0, 0);
    copy.BitBlt(0, 0, 12, 10, copy, 20, 20);
    // What a probe of the source read, a probe of the copy reads.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        if (x + 5 >= 12 || y + 6 >= 10) {
          ASSERT_EQ(copy.Point(x + 5, y + 6), source.Point(x, y)) << x << "," << y;
        }
    if (centred) {
      EXPECT_EQ(ProbesDiffer(copy, oneCopy), "");
    }
  }
}

// The same drawing: shapes, text, a circle, copies from a picture and from the canvas itself.
void DrawEverything(Sheet& box, const QImage& piece) {
  DrawShapes(box);
  box.SetFontName("Courier New");
  box.SetFontSize(12);
  box.SetForeColor(kBlue);
  box.TextOutPx(3, 16, "x+1");
  box.SetDrawWidth(2);
  box.Circle(28, 22, 6, kRed);
  box.Line(2, 28, 20, 29, kBlack);
  box.SetDrawWidth(1);
  box.BitBlt(30, 0, 8, 8, piece, 0, 0);
  box.BitBlt(0, 20, 10, 10, box, 2, 3);
}

TEST(CanvasRatio, AMoveToAnotherRatioDrawsWhatIsDrawnAgainAtTheNewOne) {
  QImage piece(8, 8, QImage::Format_RGB32);
  piece.fill(Qt::green);
  Sheet moved(40, 30);
  DrawEverything(moved, piece);
  const std::string transcript = moved.Transcript().Text();
  const auto spoken = moved.Transcript().SpokenLines();
  ASSERT_FALSE(transcript.empty());
  for (const double ratio : kRatios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    moved.ShowAt(ratio);
    EXPECT_DOUBLE_EQ(moved.Ratio(), ratio);
    Sheet fresh(40, 30, ratio);
    DrawEverything(fresh, piece);
    EXPECT_TRUE(moved.Image() == fresh.Image());
    EXPECT_EQ(moved.Transcript().Text(), transcript);
    EXPECT_EQ(moved.Transcript().SpokenLines(), spoken);
  }
  moved.ShowAt(1.0);
  Sheet atOne(40, 30);
  DrawEverything(atOne, piece);
  EXPECT_TRUE(moved.Image() == atOne.Image()) << "back at ratio 1, the pixels of ratio 1";
}

// Text at ratio 2 is drawn at the denser ratio, not scaled up: the same cells, words and widths.
TEST(CanvasRatio, TextAtRatioTwoKeepsItsCellsAndIsDrawnFiner) {
  auto draw = [](Sheet& box) {
    box.SetFontName("Courier New");
    box.SetFontSize(20);
    box.TextOutPx(4, 6, "xyz");
  };
  Sheet one(80, 40), two(80, 40, 2.0);
  draw(one);
  draw(two);
  EXPECT_EQ(one.TextWidthPx("xyz"), two.TextWidthPx("xyz"));
  EXPECT_EQ(one.Transcript().Text(), two.Transcript().Text());
  ASSERT_EQ(two.Transcript().Printed().size(), 1u);
  EXPECT_EQ(two.Transcript().Printed()[0].end, one.Transcript().Printed()[0].end);
  EXPECT_EQ(two.Image().width(), 160);
  // The ink at ratio 2 lies in the cells the text takes at ratio 1.
  const int end = one.Transcript().Printed()[0].end;
  const QImage& dense = two.Image();
  int inkInside = 0, inkOutside = 0;
  for (int y = 0; y < dense.height(); ++y)
    for (int x = 0; x < dense.width(); ++x)
      if ((dense.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) (x >= 8 && x < 2 * end && y >= 12 ? inkInside : inkOutside)++;
  EXPECT_GT(inkInside, 0);
  EXPECT_EQ(inkOutside, 0);
  // Not the ratio-1 drawing scaled up.
  const QImage scaled = one.Image().scaled(160, 80);
  EXPECT_FALSE(dense.convertToFormat(QImage::Format_RGB32) == scaled.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
