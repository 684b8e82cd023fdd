// A picture box at a device pixel ratio above 1: what a program reasons about in pixels (sizes,
// probes, copies, growing pages) is the same as at ratio 1; a move to a screen of another ratio
// draws what is drawn again at the new one; a stored picture comes at the density nearest the box.
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Surface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::kBlack;
using platform::kBlue;
using platform::kRed;
using platform::kWhite;
using platform::Surface;

// Ratios a desktop can have, from 125 % to 300 %.
const double kRatios[] = {1.25, 1.5, 1.75, 2.0, 3.0};

class RatioSeam {
 public:
  explicit RatioSeam(double ratio) { platform::SetPixelRatioOverride(ratio); }
  ~RatioSeam() { platform::SetPixelRatioOverride(std::nullopt); }
};

// A box of 40 x 30 pixels on white, in pixel scale.
void SetUpBox(Surface& box) {
  box.SetScaleMode(platform::ScaleMode::Pixels);
  box.SetBounds(0, 0, 40 * platform::TwipsPerPixel, 30 * platform::TwipsPerPixel);
  box.SetBackColor(kWhite);
}

// Fills, boxes, points and one-pixel lines in every direction: all whole logical pixels. A probe
// reads the device pixel under the middle of a logical pixel; unless that pixel is centred on the
// middle (at ratio 3), it can lie off a slanting line one logical pixel thick by a fraction of a
// pixel, so slants are probed at ratio 3 only (the pictures of every type are compared at 1.5 and
// 2 within a pixel elsewhere).
void DrawShapes(Surface& box, bool slants = true) {
  box.FillRectPx(2, 3, 11, 8, kRed);
  box.BoxFilled(13, 2, 17, 6, kBlue);
  box.Box(20, 1, 30, 9, kBlack);
  box.PSet(33, 4, kRed);
  box.Line(1, 12, 38, 12, kBlack);  // across
  box.Line(36, 14, 36, 28, kBlue);  // down
  if (!slants) return;
  box.Line(2, 15, 14, 27, kRed);     // at 45 degrees
  box.Line(30, 28, 18, 16, kBlack);  // back up at 45 degrees
  box.Line(3, 29, 20, 23, kBlue);    // shallow
}

// The logical pixels where two boxes' probes differ, as "(x,y)" (empty when none does).
std::string ProbesDiffer(const Surface& a, const Surface& b) {
  std::string out;
  for (int y = 0; y < a.InnerHeightPx(); ++y)
    for (int x = 0; x < a.InnerWidthPx(); ++x)
      if (a.Point(x, y) != b.Point(x, y)) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return out;
}

TEST(SurfaceRatio, SizesProbesAndCopiesStayInLogicalPixels) {
  Surface one(nullptr, "one"), oneStraight(nullptr, "oneStraight");
  SetUpBox(one);
  DrawShapes(one);
  SetUpBox(oneStraight);
  DrawShapes(oneStraight, false);
  Surface oneCopy(nullptr, "oneCopy");
  SetUpBox(oneCopy);
  oneCopy.BitBlt(5, 6, 30, 20, one, 0, 0);        // from another box
  oneCopy.BitBlt(0, 0, 12, 10, oneCopy, 20, 20);  // within the box
  for (const double ratio : kRatios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    RatioSeam seam(ratio);
    const bool centred = ratio == 3.0;
    Surface box(nullptr, "box");
    SetUpBox(box);
    DrawShapes(box, centred);
    EXPECT_EQ(box.InnerWidthPx(), 40);
    EXPECT_EQ(box.InnerHeightPx(), 30);
    EXPECT_EQ(box.Image().width(), static_cast<int>(std::floor(40 * ratio + 0.5)));
    EXPECT_EQ(box.Image().height(), static_cast<int>(std::floor(30 * ratio + 0.5)));
    EXPECT_EQ(ProbesDiffer(box, centred ? one : oneStraight), "");
    Surface copy(nullptr, "copy");
    SetUpBox(copy);
    Surface source(nullptr, "source");
    SetUpBox(source);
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

TEST(SurfaceRatio, AGrowingPageGrowsByTheSameLogicalSteps) {
  auto grown = [](std::optional<double> ratio) {
    platform::SetPixelRatioOverride(ratio);
    Surface page(nullptr, "page");
    SetUpBox(page);
    page.SetGrowDown(25, 4);
    page.SetFontName("Courier New");
    page.SetFontSize(20);
    page.TextOutPx(0, 20, "Tall");
    page.FillRectPx(0, 70, 10, 72, kBlack);
    std::vector<int> heights = {page.InnerHeightPx()};
    Surface figure(nullptr, "figure");
    SetUpBox(figure);
    figure.FillRectPx(0, 25, 40, 30, kBlue);
    page.BitBlt(0, 90, 40, 30, figure, 0, 0);
    heights.push_back(page.InnerHeightPx());
    platform::SetPixelRatioOverride(std::nullopt);
    return heights;
  };
  const std::vector<int> atOne = grown(std::nullopt);
  EXPECT_GT(atOne[0], 30);
  for (const double ratio : kRatios) EXPECT_EQ(grown(ratio), atOne) << "ratio " << ratio;
}

// The same drawing: shapes, text, a circle, copies from a picture and from the box itself.
void DrawEverything(Surface& box, const QImage& piece) {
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

TEST(SurfaceRatio, AMoveToAnotherRatioDrawsWhatIsDrawnAgainAtTheNewOne) {
  QImage piece(8, 8, QImage::Format_RGB32);
  piece.fill(Qt::green);
  Surface moved(nullptr, "moved");
  SetUpBox(moved);
  DrawEverything(moved, piece);
  const std::string transcript = moved.TranscriptText();
  for (const double ratio : kRatios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    RatioSeam seam(ratio);
    QEvent change(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&moved, &change);
    EXPECT_DOUBLE_EQ(moved.Ratio(), ratio);
    Surface fresh(nullptr, "fresh");
    SetUpBox(fresh);
    DrawEverything(fresh, piece);
    EXPECT_TRUE(moved.Image() == fresh.Image());
    EXPECT_EQ(moved.TranscriptText(), transcript);
  }
}

TEST(SurfaceRatio, AStoredPictureComesAtTheDensityNearestTheBox) {
  QImage at1(10, 10, QImage::Format_RGB32), at2(20, 20, QImage::Format_RGB32), at3(30, 30, QImage::Format_RGB32);
  at1.fill(Qt::red);
  at2.fill(Qt::blue);
  at2.setDevicePixelRatio(2);
  at3.fill(Qt::green);
  at3.setDevicePixelRatio(3);
  struct Case {
    double ratio;
    platform::PictureSet set;
    QRgb seen;
  };
  const Case cases[] = {
      {1.0, {at1, at2, at3}, qRgb(255, 0, 0)}, {1.25, {at1, at2, at3}, qRgb(0, 0, 255)},
      {2.0, {at1, at2, at3}, qRgb(0, 0, 255)}, {2.5, {at1, at2, at3}, qRgb(0, 255, 0)},
      {3.0, {at1, at2}, qRgb(0, 0, 255)},      {2.0, {at1}, qRgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", " + std::to_string(c.set.size()) + " densities");
    RatioSeam seam(c.ratio);
    Surface box(nullptr, "box");
    box.SetAutoSize(true);
    box.SetPicture(c.set);
    EXPECT_EQ(box.InnerWidthPx(), 10);
    EXPECT_EQ(box.Picture().width(), 10);
    EXPECT_EQ(box.Point(5, 5) & 0xFFFFFF, c.seen & 0xFFFFFF);
    EXPECT_EQ(box.Image().width(), static_cast<int>(std::floor(10 * c.ratio + 0.5)));
  }
}

}  // namespace
