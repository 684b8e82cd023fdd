// Figure boxes placed by lesson cells, their labels, the coordinate plane, stored pictures in the
// gallery boxes, and figures copied into the explanation page.
#include "support/TestSupport.h"

#include "display/PictureStore.h"
#include "platform/Surface.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace figures_test {

using namespace display;
using kwtest::AllPixels;
using kwtest::ColorAt;
using platform::ProgramEnded;
using platform::Surface;

namespace {

using namespace platform::palette;
// The page's ground colour, which the copy tests expect in the gaps beside a frame and wherever no
// frame is drawn.
constexpr long kPageGround = platform::kPaleCyan;

class FigureBoxes : public kwtest::ProblemFormTest {
 protected:
  // A pattern that is not the same shifted by any offset: two halves and two odd corners.
  static void PaintPattern(Surface& box) {
    const int w = box.InnerWidthPx(), h = box.InnerHeightPx();
    box.FillRectPx(0, 0, w / 2, h, kRed);
    box.FillRectPx(w / 2, 0, w, h, kBlue);
    box.FillRectPx(0, 0, 3, 2, kGreen);
    box.FillRectPx(w - 1, h - 1, w, h, kWhite);
  }
  // True when the block of the page at (x, y) holds the source's pixels, as far as both reach.
  static bool PageHolds(const QImage& pageImg, int x, int y, const QImage& src) {
    // Clips the compared block to the page, so a source that runs past the right or bottom edge is
    // checked only where it lands; when x or y lies past the page, nothing is compared and the
    // result is true.
    const int w = std::min(src.width(), pageImg.width() - x), h = std::min(src.height(), pageImg.height() - y);
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx)
        if (ColorAt(pageImg, x + dx, y + dy) != ColorAt(src, dx, dy)) return false;
    return true;
  }
  // Pixels of an outline from (l, t) to (r, b), both corners included.
  static bool Outline(const QImage& img, int l, int t, int r, int b, long color) {
    // Checks the top, bottom, left and right edges in turn, each with both end points included, so
    // every corner is checked too.
    return AllPixels(img, l, t, r, t, color) && AllPixels(img, l, b, r, b, color) &&
           AllPixels(img, l, t, l, b, color) && AllPixels(img, r, t, r, b, color);
  }
};

TEST_F(FigureBoxes, PlaceGraphSetsTwipsBoundsAndClearsTheBox) {
  Surface& g = *form().picGraph;
  g.setVisible(false);
  g.FillRectPx(0, 0, g.InnerWidthPx(), g.InnerHeightPx(), kRed);
  PrintOnGraph(30, 30, "old");

  // Cell placement in twips: this 34 by 3 box gets left 2460, top 885, width 8160 and height 1125,
  // which the expectations below pin down.
  PlaceGraph(4, 3, 34, 3);

  EXPECT_DOUBLE_EQ(g.Left(), 2460);
  EXPECT_DOUBLE_EQ(g.Top(), 885);
  EXPECT_DOUBLE_EQ(g.Width(), 8160);
  EXPECT_DOUBLE_EQ(g.Height(), 1125);
  ASSERT_GT(g.InnerWidthPx(), 0);
  // The placement clears the red fill and the "old" text: every inner pixel is white again and the
  // transcript is empty.
  EXPECT_TRUE(AllPixels(g.Image(), 0, 0, g.InnerWidthPx() - 1, g.InnerHeightPx() - 1, kWhite));
  EXPECT_TRUE(g.Transcript().Printed().empty());
  // Placing neither shows the box nor changes its scale.
  EXPECT_FALSE(g.Shown());
  EXPECT_EQ(g.Scaling().GetScaleMode(), platform::ScaleMode::Twips);
}

TEST_F(FigureBoxes, PlaceGraph2DUsesTheSameCellOffsetAsPlaceGraph) {
  Surface& g = *form().picGraph2D[1];
  // Unlike PlaceGraph, the result is checked in form pixels relative to the lesson panel, and this
  // call gives a 208 × 208 square box.
  PlaceGraph2D(1, 8, 24, 13, 8.32);
  const QRect panel = lesson().geometry(), box = g.geometry();
  EXPECT_EQ(box.x() - panel.x(), 400);
  EXPECT_EQ(box.y() - panel.y(), 155);
  EXPECT_EQ(box.width(), 208);
  EXPECT_EQ(box.height(), 208);
  EXPECT_FALSE(g.Shown());
}

TEST_F(FigureBoxes, PlaceExpGraphPlacesInPagePixelsWithoutClearing) {
  ShowExplanationPage();
  Surface& g = *form().picGraphExp;
  // This red mark is set before placing; it is still there afterwards, which shows PlaceExpGraph
  // moves the box without clearing it.
  g.FillRectPx(0, 0, 5, 5, kRed);
  PlaceExpGraph(3, 2, 10, 4);
  EXPECT_DOUBLE_EQ(g.Left(), 24);
  EXPECT_DOUBLE_EQ(g.Top(), 54);
  EXPECT_DOUBLE_EQ(g.Width(), 160);
  EXPECT_DOUBLE_EQ(g.Height(), 100);
  EXPECT_EQ(g.geometry(), QRect(24, 54, 160, 100));
  EXPECT_EQ(ColorAt(g.Image(), 2, 2), kRed);
}

TEST_F(FigureBoxes, LabelsLandAtTheirPointInTheBoxScale) {
  ShowExplanationPage();
  // Each box gets its own scale: picGraph and picGraph2D take twips at 15 to a pixel, so (300,
  // 150) lands at (20, 10) and (30, 45) at (2, 3), while picGraphExp takes page pixels as given.
  PlaceGraph(4, 3, 10, 4);
  PlaceGraph2D(2, 4, 3, 10, 4);
  PlaceExpGraph(3, 2, 10, 4);
  PrintOnGraph(300, 150, "A");     // twips
  PrintOnGraph2D(2, 30, 45, "B");  // twips
  PrintOnExpGraph(5, 6, "C");      // pixels
  const struct {
    Surface* box;
    int x, y;
    const char* text;
  } cases[] = {{form().picGraph, 20, 10, "A"}, {form().picGraph2D[2], 2, 3, "B"}, {form().picGraphExp, 5, 6, "C"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(c.box->Transcript().Printed().size(), 1u);
    EXPECT_EQ(c.box->Transcript().Printed()[0].x, c.x);
    EXPECT_EQ(c.box->Transcript().Printed()[0].y, c.y);
    EXPECT_EQ(c.box->Transcript().Printed()[0].text, c.text);
  }
}

// A box of 130 x 130 inner pixels: ten pixels to a unit of the plane -6.5..6.5.
class CoordinatePlane : public FigureBoxes {
 protected:
  void SetUp() override {
    FigureBoxes::SetUp();
    // 134 pixels of outer size in twips; the border takes two pixels on each side, leaving the 130
    // inner pixels asserted below.
    form().picGraph->SetBounds(2460, 885, 134 * 15, 134 * 15);
    ASSERT_EQ(form().picGraph->InnerWidthPx(), 130);
    ASSERT_EQ(form().picGraph->InnerHeightPx(), 130);
  }
  // Maps plane units to box pixels with y flipped, rounding to the nearest pixel: Px(-6.5) = 0,
  // Px(0) = 65, Px(6.5) = 130, and Py(3.5) = 30.
  static int Px(double units) { return static_cast<int>((units + 6.5) * 10 + 0.5); }
  static int Py(double units) { return static_cast<int>((6.5 - units) * 10 + 0.5); }
};

TEST_F(CoordinatePlane, GridLinesOnWholeNumbersAndAxesThroughZeroWithoutText) {
  Surface& g = *form().picGraph;
  // Printed first so the empty transcript at the end shows that drawing the plane clears old text.
  PrintOnGraph(0, 0, "old");
  DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 0, 0);
  const QImage& img = g.Image();
  for (int k = -5; k <= 5; ++k) {
    if (k == 0) continue;
    SCOPED_TRACE(k);
    // Vertical line X = k, seen between two horizontal lines; horizontal line Y = k likewise.
    EXPECT_EQ(ColorAt(img, Px(k), Py(3.5)), kCyan);
    EXPECT_EQ(ColorAt(img, Px(-3.5), Py(k)), kCyan);
  }
  // Lines reach half a unit past the outermost lines and no further.
  EXPECT_EQ(ColorAt(img, Px(-5), Py(5.4)), kCyan);
  EXPECT_EQ(ColorAt(img, Px(-5), Py(6)), kWhite);
  EXPECT_EQ(ColorAt(img, Px(6), Py(-5)), kWhite);
  // Between the lines the box keeps its ground.
  EXPECT_EQ(ColorAt(img, Px(2.5), Py(2.5)), kWhite);
  // The axes are black through 0 along the grid's span.
  EXPECT_TRUE(AllPixels(img, Px(0), Py(5.4), Px(0), Py(-5.4), kBlack));
  EXPECT_TRUE(AllPixels(img, Px(-5.4), Py(0), Px(5.4), Py(0), kBlack));
  EXPECT_TRUE(g.Transcript().Printed().empty());
}

TEST_F(CoordinatePlane, LabelsPrintAtTheirFixedPoints) {
  Surface& g = *form().picGraph;
  // With the last two arguments at 1, axis names and every second whole number are printed as
  // labels.
  DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 1, 1);
  using Label = std::tuple<std::string, int, int>;
  std::vector<Label> got;
  for (const auto& e : g.Transcript().Printed()) got.emplace_back(e.text, e.x, e.y);
  std::vector<Label> want = {
      {"x", 123, 59}, {"y", 67, 1},   {"2", 83, 67},  {"4", 102, 67}, {"2", 57, 41},
      {"4", 57, 21},  {"-2", 41, 67}, {"-4", 21, 67}, {"-2", 55, 81}, {"-4", 55, 101},
  };
  // Both lists are sorted, so only the set of labels and their points is compared, not the order
  // in which they were printed.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST_F(FigureBoxes, CopyFromHiddenGraphLandsInThePageWithABlackFrame) {
  ShowExplanationPage();
  page().SetForeColor(kRed);  // the frame stays black whatever the page's colour
  PlaceGraph(4, 3, 10, 4);
  Surface& g = *form().picGraph;
  g.setVisible(false);
  PaintPattern(g);
  const int W = g.InnerWidthPx(), H = g.InnerHeightPx();
  // PlaceGraph(4, 3, 10, 4) leaves 156 × 96 inner pixels; the frame coordinates below are derived
  // from these sizes.
  ASSERT_EQ(W, 156);
  ASSERT_EQ(H, 96);

  // Source 1 is picGraph and frame 1 asks for a frame; cell (2, 2) puts the copy at page pixel
  // (16, 25).
  CopyFigureToExplanation(1, 2, 2, 1);

  const QImage& img = page().Image();
  EXPECT_TRUE(PageHolds(img, 16, 25, g.Image()));
  // The frame sits two pixels outside the copy, with one ground pixel between them and another
  // ground pixel outside the frame.
  EXPECT_TRUE(Outline(img, 14, 23, 17 + W, 26 + H, kBlack));
  // One pixel of the page's ground between the copy and the frame, and around the frame.
  EXPECT_TRUE(Outline(img, 15, 24, 16 + W, 25 + H, kPageGround));
  EXPECT_TRUE(Outline(img, 13, 22, 18 + W, 27 + H, kPageGround));
  // After a copy, the source box is left in pixel scale; the failure test checks that a refused
  // copy leaves it in twips.
  EXPECT_EQ(g.Scaling().GetScaleMode(), platform::ScaleMode::Pixels);
}

TEST_F(FigureBoxes, EachSourceCopiesItsOwnBox) {
  ShowExplanationPage();
  PlaceGraph(4, 3, 10, 4);
  PlaceGraph2D(1, 8, 24, 13, 8.32);
  PlaceGalleryImage(1, kGlyphSheetIndex, 4, 3, 0);
  const struct {
    int source;
    Surface* box;
  } cases[] = {{1, form().picGraph}, {2, form().picGraph2D[1]}, {3, form().picGalleryImage[1]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    page().Cls();
    // A marker is painted in each box, and its pixel (5, 6) must show at page (37, 56), since cell
    // (3, 3) places the copy at (32, 50).
    c.box->FillRectPx(3, 4, 11, 13, platform::Rgb(0x56, 0x34, 0x12));
    CopyFigureToExplanation(c.source, 3, 3, 0);
    EXPECT_TRUE(PageHolds(page().Image(), 32, 50, c.box->Image()));
    EXPECT_EQ(ColorAt(page().Image(), 32 + 5, 50 + 6), platform::Rgb(0x56, 0x34, 0x12));
    // No frame without frame 1.
    EXPECT_EQ(ColorAt(page().Image(), 30, 48), kPageGround);
  }
}

TEST_F(FigureBoxes, UnknownCopySourceEndsTheProgramBeforeAnythingChanges) {
  ShowExplanationPage();
  PlaceGraph(4, 3, 10, 4);
  PaintPattern(*form().picGraph);
  // Only sources 1 to 3 have boxes. 0 and 4 must throw ProgramEnded with the page image, the
  // graph's scale mode and the messages all left as they were.
  for (int source : {0, 4}) {
    SCOPED_TRACE(source);
    const QImage before = page().Image().copy();
    EXPECT_THROW(CopyFigureToExplanation(source, 2, 2, 1), ProgramEnded);
    EXPECT_EQ(page().Image(), before);
    EXPECT_EQ(form().picGraph->Scaling().GetScaleMode(), platform::ScaleMode::Twips);
  }
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(FigureBoxes, GalleryImageTakesThePictureSizeAndCellPlace) {
  const QImage& pic = GalleryPicture(kGlyphSheetIndex);
  ASSERT_FALSE(pic.isNull());
  // A border adds four pixels to the outer width, which is in twips at 15 to a pixel; the picture
  // itself is kept pixel for pixel, and placing alone does not show the box.
  for (int border : {0, 1}) {
    SCOPED_TRACE(border);
    Surface& box = *form().picGalleryImage[1];
    PlaceGalleryImage(1, kGlyphSheetIndex, 4, 3, border);
    EXPECT_EQ(box.BorderStyle(), border);
    EXPECT_EQ(box.InnerWidthPx(), pic.width());
    EXPECT_EQ(box.InnerHeightPx(), pic.height());
    EXPECT_DOUBLE_EQ(box.Width(), (pic.width() + 4 * border) * 15.0);
    EXPECT_DOUBLE_EQ(box.Left(), 2460);
    EXPECT_DOUBLE_EQ(box.Top(), 885);
    EXPECT_EQ(box.Image(), pic);
    EXPECT_FALSE(box.Shown());
  }
  ShowGalleryImage(1);
  EXPECT_TRUE(form().picGalleryImage[1]->Shown());
  EXPECT_EQ(form().picGalleryImage[1]->Image(), pic);
}

TEST_F(FigureBoxes, GalleryCoverFillsFromItsPercentageDown) {
  const QImage& pic = GalleryPicture(kGlyphSheetIndex);
  ASSERT_EQ(pic.height(), 425);
  Surface& box = *form().picGalleryImage[2];
  // Rows from 40 % of the picture's height to its last row are covered in the given colour.
  PlaceGalleryImage(2, kGlyphSheetIndex, 4, 3, 0, 40.0, kRed);
  // 40 % of 425 rows is 170.
  EXPECT_TRUE(AllPixels(box.Image(), 0, 170, pic.width() - 1, 424, kRed));
  // The row just above the cover must still match the picture in every column, so the cover starts
  // exactly at row 170.
  for (int x = 0; x < pic.width(); ++x) ASSERT_EQ(ColorAt(box.Image(), x, 169), ColorAt(pic, x, 169)) << x;
}

TEST_F(FigureBoxes, GalleryBorderStyleTwoEndsTheProgramBeforeAnythingChanges) {
  Surface& box = *form().picGalleryImage[1];
  const double left = box.Left(), width = box.Width();
  // Border style 2 is refused: the box gets no picture, and its border style of 1 and its bounds
  // stay as they were.
  EXPECT_THROW(PlaceGalleryImage(1, kGlyphSheetIndex, 4, 3, 2), ProgramEnded);
  EXPECT_FALSE(box.HasPicture());
  EXPECT_EQ(box.BorderStyle(), 1);
  EXPECT_DOUBLE_EQ(box.Left(), left);
  EXPECT_DOUBLE_EQ(box.Width(), width);
  EXPECT_TRUE(seams.messages.empty());
}

}  // namespace

}  // namespace figures_test
