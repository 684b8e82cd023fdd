// A canvas's stored picture: drawn by every Cls, at the density nearest the canvas's ratio.
#include "Sheet.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using canvastest::Sheet;
using namespace platform::palette;

// Cls redraws the stored 6 by 5 picture at the top left over the back colour, leaving 30 green
// pixels and the rest white. It also returns CurrentX to 0 and empties the transcript.
TEST(CanvasPicture, ClsKeepsTheStoredPicture) {
  Sheet box(40, 30);
  QImage picture(6, 5, QImage::Format_RGB32);
  picture.fill(platform::FromBgr(kGreen));
  box.SetPicture({picture});
  // The red fill covers the whole box, so any red left after Cls would show that the drawing
  // survived.
  box.FillRectPx(0, 0, 40, 30, kRed);
  box.SetCurrentX(12);
  box.TextOutPx(20, 10, "x");
  box.Cls();
  EXPECT_TRUE(box.All(0, 0, 5, 4, kGreen));
  EXPECT_EQ(box.Count(0, 0, 39, 29, kWhite), 40 * 30 - 30);
  EXPECT_EQ(box.CurrentX(), 0);
  EXPECT_TRUE(box.Transcript().Printed().empty());
  // A set of no pictures in its place: nothing is kept.
  box.SetPicture({});
  box.Cls();
  EXPECT_FALSE(box.HasPicture());
  EXPECT_TRUE(box.All(0, 0, 39, 29, kWhite));
}

// Setting a picture wipes the red drawing but leaves the cursor at (12, 7).
TEST(CanvasPicture, SettingAPictureClearsTheDrawingButKeepsTheCursor) {
  Sheet box(40, 30);
  box.FillRectPx(0, 0, 40, 30, kRed);
  box.SetCurrentX(12);
  box.SetCurrentY(7);
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(platform::FromBgr(kBlue));
  box.SetPicture({picture});
  EXPECT_EQ(box.Count(0, 0, 39, 29, kRed), 0);
  EXPECT_TRUE(box.All(0, 0, 3, 3, kBlue));
  EXPECT_EQ(box.CurrentX(), 12);
  EXPECT_EQ(box.CurrentY(), 7);
}

TEST(CanvasPicture, AStoredPictureComesAtTheDensityNearestTheCanvas) {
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
  // Each picture fills 10 logical pixels at its density. Ratio 1.25 takes the ratio-2 picture and
  // 2.5 the ratio-3 one. When no density is at or above the ratio, the densest one given is used.
  const Case cases[] = {
      {1.0, {at1, at2, at3}, qRgb(255, 0, 0)}, {1.25, {at1, at2, at3}, qRgb(0, 0, 255)},
      {2.0, {at1, at2, at3}, qRgb(0, 0, 255)}, {2.5, {at1, at2, at3}, qRgb(0, 255, 0)},
      {3.0, {at1, at2}, qRgb(0, 0, 255)},      {2.0, {at1}, qRgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", " + std::to_string(c.set.size()) + " densities");
    Sheet box(10, 10, c.ratio);
    box.SetPicture(c.set);
    // The width stays 10 logical pixels whichever density was chosen.
    EXPECT_EQ(box.Picture().width(), 10);
    EXPECT_EQ(box.Pictures().size(), c.set.size());
    EXPECT_EQ(box.Point(5, 5) & 0xFFFFFF, c.seen & 0xFFFFFF);
    // The device image is 10 times the ratio rounded half up; for example, 1.25 gives 12.5, which
    // becomes 13.
    EXPECT_EQ(box.Image().width(), static_cast<int>(std::floor(10 * c.ratio + 0.5)));
  }
}

}  // namespace
