// The two picture stores as the program reads them: every index of every store holds a picture
// of its stated size, nothing lies outside the index ranges, and the pictures have the look the
// explanation window relies on (pages on light cyan with their text inside the frame, red
// headings on white inside the heading box, the area figures on their two grounds).
#include "support/TestSupport.h"

#include "display/PictureStore.h"

#include <QImage>
#include <algorithm>
#include <map>
#include <string>

namespace picturestore_test {

using display::PictureStoreId;

namespace {

struct SizeCase {
  PictureStoreId store;
  int index;
  int width;
  int height;  // 0: the page is as tall as its text
};

std::string Name(const SizeCase& c) {
  const char* store = c.store == PictureStoreId::Gallery ? "picGallery"
                      : c.store == PictureStoreId::Hdg   ? "picHdg"
                                                         : "picExp";
  return std::string(store) + "(" + std::to_string(c.index) + ")";
}

constexpr PictureStoreId G = PictureStoreId::Gallery;
constexpr PictureStoreId H = PictureStoreId::Hdg;
constexpr PictureStoreId E = PictureStoreId::Exp;

const SizeCase kSizes[] = {
    {G, 0, 134, 49},   {G, 1, 427, 140},  {G, 2, 558, 99},   {G, 3, 140, 65},   {G, 4, 221, 88},   {G, 5, 125, 125},
    {G, 6, 119, 59},   {G, 7, 340, 80},   {G, 8, 330, 320},  {G, 9, 330, 320},  {G, 10, 310, 132}, {G, 11, 550, 137},
    {G, 12, 458, 77},  {G, 13, 494, 101}, {G, 14, 470, 97},  {G, 15, 491, 189}, {G, 16, 229, 117}, {G, 17, 387, 117},
    {G, 18, 145, 60},  {G, 19, 900, 425}, {G, 20, 266, 146}, {G, 21, 182, 191}, {G, 22, 182, 191}, {G, 23, 182, 191},
    {G, 24, 182, 191}, {G, 25, 182, 191}, {G, 26, 182, 191}, {H, 1, 600, 110},  {H, 2, 600, 110},  {H, 3, 600, 110},
    {H, 4, 600, 110},  {H, 5, 600, 110},  {E, 1, 580, 0},    {E, 2, 580, 0},    {E, 3, 580, 0},    {E, 4, 580, 0},
    {E, 5, 580, 447},  {E, 6, 580, 0},    {E, 7, 580, 0},    {E, 8, 580, 0},    {E, 9, 580, 0},    {E, 10, 580, 0},
    {E, 11, 580, 0},   {E, 12, 580, 550}, {E, 13, 580, 0},   {E, 14, 580, 0},   {E, 15, 580, 0},   {E, 16, 579, 1670},
    {E, 17, 580, 0},   {E, 18, 580, 0},   {E, 19, 580, 0},   {E, 20, 580, 0},   {E, 21, 580, 0},   {E, 22, 580, 0},
    {E, 23, 580, 0},   {E, 24, 580, 0},   {E, 25, 580, 390}, {E, 26, 580, 656}, {E, 27, 580, 0},   {E, 28, 580, 2321},
    {E, 29, 580, 600}, {E, 30, 580, 0},   {E, 31, 580, 0},
};

TEST(PictureStores, EveryIndexHoldsAPictureOfItsSize) {
  int counted[3] = {0, 0, 0};
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(Name(c));
    const QImage& img = display::StoredPicture(c.store, c.index);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), c.width);
    if (c.height) EXPECT_EQ(img.height(), c.height);
    // A page whose height is free still holds a few lines and stays within one scrolling page.
    else
      EXPECT_TRUE(img.height() >= 150 && img.height() <= 1000) << img.height();
    ++counted[static_cast<int>(c.store)];
  }
  // The table covers each store's whole index range.
  for (PictureStoreId s : {G, H, E})
    EXPECT_EQ(counted[static_cast<int>(s)], display::LastIndex(s) - display::FirstIndex(s) + 1);
}

TEST(PictureStores, IndexesOutsideTheRangesHoldNothing) {
  const struct {
    PictureStoreId store;
    int index;
  } cases[] = {{G, -1}, {G, 27}, {H, 0}, {H, 6}, {E, 0}, {E, 32}, {E, -31}};
  for (const auto& c : cases) EXPECT_TRUE(display::StoredPicture(c.store, c.index).isNull()) << c.index;
  EXPECT_EQ(display::FirstIndex(G), 0);
  EXPECT_EQ(display::LastIndex(G), 26);
  EXPECT_EQ(display::FirstIndex(H), 1);
  EXPECT_EQ(display::LastIndex(H), 5);
  EXPECT_EQ(display::FirstIndex(E), 1);
  EXPECT_EQ(display::LastIndex(E), 31);
}

// A picture handed out is the store's own: it stays whole while every other picture of its store
// is loaded after it, and a second request gives the same pixels.
TEST(PictureStores, APictureHandedOutStaysWholeWhileOthersAreLoaded) {
  const QImage& a = display::StoredPicture(display::PictureStoreId::Exp, 28);
  ASSERT_FALSE(a.isNull());
  const QImage before = a.copy();
  for (int i = display::FirstIndex(PictureStoreId::Exp); i <= display::LastIndex(PictureStoreId::Exp); ++i)
    display::StoredPicture(display::PictureStoreId::Exp, i);
  EXPECT_EQ(a, before);
  EXPECT_EQ(display::StoredPicture(display::PictureStoreId::Exp, 28), before);
}

// Pixels of the picture within `inset` of an edge that are not the ground.
int OffGroundNearEdges(const QImage& img, int inset, long ground) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((x < inset || y < inset || x >= img.width() - inset || y >= img.height() - inset) &&
          kwtest::ColorAt(img, x, y) != ground)
        ++n;
  return n;
}

TEST(PictureStores, ExplanationPagesAreDarkTextOnLightCyanInsideTheirFrame) {
  for (int i = 1; i <= 31; ++i) {
    SCOPED_TRACE(i);
    const QImage& img = display::StoredPicture(display::PictureStoreId::Exp, i);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(OffGroundNearEdges(img, 4, platform::kPaleCyan), 0);
    const int ink = kwtest::CountPixels(img, 0, 0, img.width() - 1, img.height() - 1, platform::kBlack);
    EXPECT_GT(ink, 2000);  // a few lines of bold type at least
    std::map<long, int> colours;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) ++colours[kwtest::ColorAt(img, x, y)];
    const auto most = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(most->first, platform::kPaleCyan) << "the ground is the page's main colour";
    // The page's last third is not left empty: the text runs down the page.
    EXPECT_GT(kwtest::CountPixels(img, 0, img.height() * 2 / 3, img.width() - 1, img.height() - 1, platform::kBlack),
              100);
  }
}

TEST(PictureStores, HeadingsAreRedOnWhiteWithinTheHeadingBox) {
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const QImage& img = display::StoredPicture(display::PictureStoreId::Hdg, i);
    ASSERT_FALSE(img.isNull());
    const int red = kwtest::CountPixels(img, 0, 0, 599, 109, platform::kRed);
    const int white = kwtest::CountPixels(img, 0, 0, 599, 109, platform::kWhite);
    EXPECT_EQ(red + white, 600 * 110) << "only red text on white";
    EXPECT_GT(red, 3000);
    // The heading box shows 108 rows; the text keeps clear of every edge of it.
    EXPECT_EQ(OffGroundNearEdges(img.copy(0, 0, 600, 108), 4, platform::kWhite), 0);
  }
  // Heading 5 says the same as heading 3; headings 2, 3 and 4 all differ.
  EXPECT_TRUE(display::StoredPicture(display::PictureStoreId::Hdg, 5) ==
              display::StoredPicture(display::PictureStoreId::Hdg, 3));
  EXPECT_FALSE(display::StoredPicture(display::PictureStoreId::Hdg, 2) ==
               display::StoredPicture(display::PictureStoreId::Hdg, 3));
  EXPECT_FALSE(display::StoredPicture(display::PictureStoreId::Hdg, 3) ==
               display::StoredPicture(display::PictureStoreId::Hdg, 4));
}

TEST(PictureStores, AreaFiguresShowTheInnerFigureInYellowAndTheBandBetweenInCyan) {
  using platform::kBlue, platform::kCyan, platform::kPaleCyan, platform::kYellow;
  // Points in the 182 x 191 figure, centred at (91, 95): inside the inner figure, in the band
  // between the figures, and outside both.
  const struct {
    int index;
    int innerX, innerY;
    int bandX, bandY;
  } cases[] = {
      {21, 91, 95, 18, 22},   // circle in a square: the square's corner lies outside the circle
      {22, 91, 95, 91, 18},   // square in a circle: above the square, inside the circle
      {23, 91, 150, 20, 26},  // triangle in a square: beside the apex
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const QImage& onBlue = display::GalleryPicture(c.index);
    const QImage& onCyan = display::GalleryPicture(c.index + 3);
    EXPECT_EQ(kwtest::ColorAt(onBlue, c.innerX, c.innerY), kYellow);
    EXPECT_EQ(kwtest::ColorAt(onBlue, c.bandX, c.bandY), kCyan);
    EXPECT_EQ(kwtest::ColorAt(onBlue, 1, 1), kBlue);
    EXPECT_EQ(kwtest::ColorAt(onBlue, 180, 189), kBlue);
    // The explanation's copy is the same figure with the ground changed.
    int differ = 0;
    for (int y = 0; y < 191; ++y)
      for (int x = 0; x < 182; ++x) {
        const long a = kwtest::ColorAt(onBlue, x, y), b = kwtest::ColorAt(onCyan, x, y);
        if (a == kBlue ? b != kPaleCyan : a != b) ++differ;
      }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace

}  // namespace picturestore_test
