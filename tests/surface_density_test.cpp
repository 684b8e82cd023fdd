// A picture box at a device pixel ratio above 1: a growing page grows by the same logical steps
// as at ratio 1; a move to a screen of another ratio draws what is drawn again at the new one; a
// stored picture comes at the density nearest the box, which sizes itself to it. (The canvas's
// own sizes, probes and copies at a ratio are tested with the canvas, tests/canvas/.)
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

namespace surface_density_test {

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
  box.Scaling().SetScaleMode(platform::ScaleMode::Pixels);
  box.SetBounds(0, 0, 40 * platform::TwipsPerPixel, 30 * platform::TwipsPerPixel);
  box.SetBackColor(kWhite);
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

// The box's part of a move to another screen: the screen's change reaches the canvas, which draws
// what is drawn again at the new ratio (the redraw itself is tested with the canvas).
TEST(SurfaceRatio, AMoveToAnotherScreenDrawsWhatIsDrawnAgainAtItsRatio) {
  auto draw = [](Surface& box) {
    box.FillRectPx(2, 3, 11, 8, kRed);
    box.Box(20, 1, 30, 9, kBlack);
    box.Line(2, 15, 14, 27, kBlue);
    box.SetFontName("Courier New");
    box.SetFontSize(12);
    box.TextOutPx(3, 16, "x+1");
  };
  Surface moved(nullptr, "moved");
  SetUpBox(moved);
  draw(moved);
  for (const double ratio : kRatios) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    RatioSeam seam(ratio);
    QEvent change(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&moved, &change);
    EXPECT_DOUBLE_EQ(moved.Ratio(), ratio);
    Surface fresh(nullptr, "fresh");
    SetUpBox(fresh);
    draw(fresh);
    EXPECT_TRUE(moved.Image() == fresh.Image());
    EXPECT_EQ(moved.Transcript().Text(), "x+1");
  }
}

// A box that sizes itself to its stored picture takes the picture's logical size at every ratio,
// and shows the density nearest it (which density is nearest is tested with the canvas).
TEST(SurfaceRatio, AnAutoSizedBoxTakesThePicturesLogicalSizeAtEveryRatio) {
  QImage at1(10, 10, QImage::Format_RGB32), at2(20, 20, QImage::Format_RGB32);
  at1.fill(Qt::red);
  at2.fill(Qt::blue);
  at2.setDevicePixelRatio(2);
  for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    RatioSeam seam(ratio);
    Surface box(nullptr, "box");
    box.SetAutoSize(true);
    box.SetPicture(platform::PictureSet{at1, at2});
    EXPECT_EQ(box.InnerWidthPx(), 10);
    EXPECT_EQ(box.InnerHeightPx(), 10);
    EXPECT_EQ(box.Image().width(), static_cast<int>(std::floor(10 * ratio + 0.5)));
    EXPECT_EQ(box.Point(5, 5) & 0xFFFFFF, (ratio == 1.0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) & 0xFFFFFF);
  }
}

}  // namespace

}  // namespace surface_density_test
