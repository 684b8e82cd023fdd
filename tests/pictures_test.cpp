// The stored pictures as the engine loads them from the resources: the glyph sheet's bands and
// its pi cells, which the engine lifts out whole, and the answer boxes' letter pictures.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <map>
#include <vector>

#include "display/PictureStore.h"
#include "platform/Geometry.h"
#include "platform/Palette.h"

namespace pictures_test {

namespace {

using namespace platform::palette;

// A palette colour as the pixel value a picture holds.
QRgb PixelOf(long color) { return platform::FromBgr(color).rgb(); }

constexpr int kCellW = 16;
constexpr int kCellH = 25;
constexpr int kPiX = 576;  // code 249 on the row starting at 213

struct BandCase {
  const char* name;
  int top;
  QRgb ground;
  QRgb ink;
};

const BandCase kPiBands[] = {
    {"white on blue", 200, PixelOf(kBlue), PixelOf(kWhite)},
    {"black on pale cyan", 350, PixelOf(kPaleCyan), PixelOf(kBlack)},
};

// Runs of ink along row y of the cell at x.
int InkRuns(const QImage& img, int x, int y, QRgb ink) {
  int runs = 0;
  bool in = false;
  for (int i = x; i < x + kCellW; ++i) {
    const bool isInk = img.pixel(i, y) == ink;
    if (isInk && !in) ++runs;
    in = isInk;
  }
  return runs;
}

const QImage& Sheet() { return display::GalleryPicture(display::kGlyphSheetIndex); }

TEST(GlyphSheet, HasItsSizeAndEachBandIsMostlyItsGround) {
  const QImage& img = Sheet();
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 900);
  EXPECT_EQ(img.height(), 425);

  const struct {
    int top;
    QRgb ground;
  } bands[] = {{200, PixelOf(kBlue)}, {275, PixelOf(kWhite)}, {350, PixelOf(kPaleCyan)}};
  for (const auto& band : bands) {
    std::map<QRgb, int> counts;
    for (int y = band.top; y < band.top + 3 * kCellH; ++y)
      for (int x = 0; x < 43 * kCellW; ++x) ++counts[img.pixel(x, y)];
    auto most = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
      if (it->second > most->second) most = it;
    EXPECT_EQ(most->first, band.ground) << "band at y " << band.top;
    // Every cell's inside starts on ground, just right of its grid line.
    for (int col : {0, 21, 42}) {
      for (int row = 0; row < 3; ++row)
        EXPECT_EQ(img.pixel(col * kCellW + 1, band.top + row * kCellH + 1), band.ground)
            << "band at y " << band.top << ", column " << col << ", row " << row;
    }
  }
}

TEST(GlyphSheet, PiCellsHoldOnlyGroundAndAPiShape) {
  const QImage& img = Sheet();
  ASSERT_FALSE(img.isNull());
  for (const BandCase& band : kPiBands) {
    SCOPED_TRACE(band.name);
    const int cellTop = band.top + 2 * kCellH;
    int ink = 0;
    for (int y = cellTop; y < cellTop + kCellH; ++y) {
      for (int x = kPiX; x < kPiX + kCellW; ++x) {
        const QRgb c = img.pixel(x, y);
        ASSERT_TRUE(c == band.ground || c == band.ink) << "stray colour at " << x << "," << y;
        if (c == band.ink) ++ink;
      }
    }
    EXPECT_GT(ink, 40);
    // The engine copies the block from one row below the cell's top; its first row is ground.
    EXPECT_EQ(InkRuns(img, kPiX, cellTop + 1, band.ink), 0);
    // Somewhere a single wide crossbar, and below it exactly two legs.
    int barRow = -1;
    for (int y = cellTop; y < cellTop + kCellH && barRow < 0; ++y) {
      int width = 0;
      for (int x = kPiX; x < kPiX + kCellW; ++x) width += img.pixel(x, y) == band.ink;
      if (InkRuns(img, kPiX, y, band.ink) == 1 && width >= 12) barRow = y;
    }
    ASSERT_GE(barRow, 0) << "no crossbar";
    EXPECT_EQ(InkRuns(img, kPiX, barRow + 8, band.ink), 2);
  }
}

TEST(AnswerLetterPictures, LetterDiscsSitInTheSquareOnTheGround) {
  const QRgb ground = PixelOf(kLightCyan);
  std::vector<QImage> seen;
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const QImage img = display::AnswerLetterPictures(i).at(0);
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.width(), 133);
    ASSERT_EQ(img.height(), 33);
    bool white = false;
    QRect black;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        if (x < 100) {
          ASSERT_EQ(c, ground) << "at " << x << "," << y;
        } else {
          white = white || c == PixelOf(kWhite);
          if (c == PixelOf(kBlack)) black |= QRect(x, y, 1, 1);
        }
      }
    }
    EXPECT_TRUE(white);
    ASSERT_FALSE(black.isNull());
    // A round disc leaves the square's corners on the ground.
    for (const QPoint corner : {QPoint(100, 0), QPoint(132, 0), QPoint(100, 32), QPoint(132, 32)})
      EXPECT_EQ(img.pixel(corner), ground);
    // The letter is about 20 px high and centred on the disc, whose middle is (116.5, 16).
    EXPECT_NEAR(black.height(), 20, 3);
    EXPECT_NEAR((black.left() + black.right()) / 2.0, 116.5, 1.5);
    EXPECT_NEAR((black.top() + black.bottom()) / 2.0, 16.0, 1.5);
    for (const QImage& other : seen) EXPECT_NE(img, other) << "two answer boxes share a letter";
    seen.push_back(img);
  }
}

}  // namespace

}  // namespace pictures_test
