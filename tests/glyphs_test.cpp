// The segment renderers: the erase band, runs of plain text and symbol figures, and pi copied
// from the glyph sheet, on the lesson panel and the explanation page.
#include "support/TestSupport.h"

#include "display/PictureStore.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace glyphs_test {

namespace {

using namespace display;
using platform::Chr;

using namespace platform::palette;
using platform::kBlue;                           // the lesson panel's ground
// Ground the explanation page is expected to erase to; the lesson panel's is kBlue.
constexpr long kPageCyan = platform::kPaleCyan;  // the page's ground

// Concatenates n copies of s; an n of 0 or less gives an empty string.
std::string Repeat(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Covers the whole inner area, so any pixel the call under test leaves alone keeps this colour and
// stands out against an erase.
void FillAll(platform::Surface& s, long bgr) { s.FillRectPx(0, 0, s.InnerWidthPx(), s.InnerHeightPx(), bgr); }

// CountPixels takes inclusive corners, hence the minus ones.
int CountAll(const platform::Surface& s, long color) {
  return kwtest::CountPixels(s.Image(), 0, 0, s.InnerWidthPx() - 1, s.InnerHeightPx() - 1, color);
}

// True when the 16 x 25 block of img at (x, y) equals the sheet's block at (sx, sy) in its
// first rows and is the ground colour in the rest.
::testing::AssertionResult BlockIsSheet(const QImage& img, int x, int y, int sx, int sy, int rows, long ground) {
  const QImage& sheet = GalleryPicture(kGlyphSheetIndex);
  // With rows of 24, dy 0 to 23 must match the sheet and only dy 24 must be the ground.
  for (int dy = 0; dy < 25; ++dy)
    for (int dx = 0; dx < 16; ++dx) {
      const long want = dy < rows ? kwtest::ColorAt(sheet, sx + dx, sy + dy) : ground;
      const long got = kwtest::ColorAt(img, x + dx, y + dy);
      // Returns at the first mismatch, so the failure message names a single pixel and its colour
      // in hex.
      if (got != want)
        return ::testing::AssertionFailure()
               << "pixel (" << dx << "," << dy << ") is " << std::hex << got << ", want " << want;
    }
  return ::testing::AssertionSuccess();
}

class GlyphsTest : public kwtest::ProblemFormTest {};

// ---- Erasing ----------------------------------------------------------------------------------

TEST_F(GlyphsTest, DrawStringErasesExactlyItsCellsInBlue) {
  // Red first, so every pixel the erase reaches turns blue and every other one stays red.
  FillAll(lesson(), kRed);
  // The band starts 4 pixels below the text origin and is 25 rows deep, y 34 to 58; 40 cells of 16
  // pixels reach x 655, 640 by 25 pixels in all.
  SetTextPos(3, 1);  // (16, 30)
  DrawString(Repeat(40, Chr(255)));
  const QImage& img = lesson().Image();
  EXPECT_TRUE(kwtest::AllPixels(img, 16, 34, 655, 58, kBlue));
  EXPECT_EQ(CountAll(lesson(), kBlue), 640 * 25);
  // One probe just past each edge of the band: right, left, above and below.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{656, 40}, {15, 40}, {100, 33}, {100, 59}})
    EXPECT_EQ(kwtest::ColorAt(img, x, y), kRed) << x << "," << y;
  // Drawing leaves the text position where it was.
  EXPECT_EQ(gLessonX, 16);
  EXPECT_EQ(gLessonY, 30);
}

TEST_F(GlyphsTest, ExpDrawStringErasesInThePagesCurrentBackColour) {
  ShowExplanationPage();
  FillAll(page(), kRed);
  ExpSetTextPos(2, 1);  // (8, 29)
  // Three hard blanks on the page erase x 8 to 54 and y 33 to 57, 47 by 25 pixels.
  ExpDrawString(Repeat(3, Chr(255)));
  EXPECT_TRUE(kwtest::AllPixels(page().Image(), 8, 33, 54, 57, kPageCyan));
  EXPECT_EQ(CountAll(page(), kPageCyan), 47 * 25);
  EXPECT_EQ(gExpX, 8);
  EXPECT_EQ(gExpY, 29);

  // The brush follows the page's BackColor at each call.
  page().SetBackColor(kWhite);
  FillAll(page(), kRed);
  // A single hard blank at the same position now erases 15 by 25 pixels in white.
  ExpDrawString(Chr(255));
  EXPECT_EQ(CountAll(page(), kWhite), 15 * 25);
}

TEST_F(GlyphsTest, ExpDrawStringWithNoEraseDrawsOverWhatIsThere) {
  ShowExplanationPage();
  FillAll(page(), kRed);
  ExpSetTextPos(2, 1);
  const QImage before = page().Image().copy();
  gExpNoErase = 1;
  ExpDrawString(Repeat(3, Chr(255)));
  // With gExpNoErase set, hard blanks leave every pixel as it was.
  EXPECT_EQ(page().Image(), before);
  ExpDrawString("ab" + Chr(253));
  EXPECT_EQ(CountAll(page(), kPageCyan), 0);
  EXPECT_GT(CountAll(page(), kBlack), 0);
  // The flag is a global that later tests would otherwise inherit; EXPECT failures above do not
  // return, so this reset still runs.
  gExpNoErase = 0;
}

// ---- Runs -------------------------------------------------------------------------------------

TEST(GlyphRuns, CutIntoRunsSeparatesEverySymbol) {
  struct Case {
    std::string text;
    std::vector<std::tuple<int, int, int>> runs;
  };
  const std::vector<Case> cases = {
      {"abc", {{1, 3, 0}}},
      {"", {{1, 0, 0}}},
      {"x" + Chr(253) + "y", {{1, 1, 0}, {2, 2, 253}, {3, 3, 0}}},
      {Chr(253) + Chr(219), {{1, 1, 253}, {2, 2, 219}}},
      {Chr(249) + "ab cd", {{1, 1, 249}, {2, 6, 0}}},
      {"ab" + Chr(255) + Chr(255), {{1, 2, 0}, {3, 3, 255}, {4, 4, 255}}},
      // Codes that are not symbols stay in the plain run.
      {"a" + Chr(128) + Chr(145) + Chr(254) + "b", {{1, 5, 0}}},
  };
  for (const Case& c : cases) {
    // Runs are (first, last, kind) with 1-based positions; kind is 0 for plain text and the code
    // itself for a symbol. Each symbol gets its own run, even two alike in a row, and empty text
    // still yields one run, from 1 to 0.
    std::vector<std::tuple<int, int, int>> got;
    for (const TextRun& r : CutIntoRuns(c.text, IsSymbolCode)) got.emplace_back(r.first, r.last, r.kind);
    EXPECT_EQ(got, c.runs);
  }
  // More than 20 runs: the rest are left out.
  EXPECT_EQ(CutIntoRuns(Repeat(11, "a" + Chr(253)), IsSymbolCode).size(), 20u);
}

TEST(GlyphRuns, TheEighteenSymbolCodes) {
  const std::vector<int> codes = {127, 129, 130, 131, 132, 133, 134, 141, 157,
                                  191, 216, 217, 219, 221, 248, 249, 253, 255};
  int count = 0;
  // All 256 codes are checked, so the 18 listed are the only symbols; 128, 145 and 254 fall among
  // the others.
  for (int c = 0; c <= 255; ++c) {
    const bool want = std::find(codes.begin(), codes.end(), c) != codes.end();
    EXPECT_EQ(IsSymbolCode(c), want) << c;
    count += IsSymbolCode(c) ? 1 : 0;
  }
  EXPECT_EQ(count, 18);
}

TEST_F(GlyphsTest, RunsAreDrawnCellByCell) {
  SetTextPos(3, 1);
  DrawString("x" + Chr(253) + "y" + Chr(219) + Chr(219) + "zz");
  std::vector<std::tuple<int, int, std::string>> got;
  // Each run is printed at the origin of its first cell, x = 16 + 16 * (first - 1): the "zz" run
  // starts at 7, so x is 96.
  for (const auto& e : lesson().Transcript().Printed()) got.emplace_back(e.x, e.y, e.text);
  EXPECT_EQ(
      got,
      (std::vector<std::tuple<int, int, std::string>>{
          {16, 30, "x"}, {32, 30, Chr(253)}, {48, 30, "y"}, {64, 30, Chr(219)}, {80, 30, Chr(219)}, {96, 30, "zz"}}));
  EXPECT_EQ(gLessonX, 16);

  // Beyond 20 runs nothing more is drawn, but every cell is erased.
  lesson().Cls();
  FillAll(lesson(), kRed);
  DrawString(Repeat(11, "a" + Chr(253)));
  EXPECT_EQ(lesson().Transcript().Printed().size(), 20u);
  // Erasing covers all 22 cells, x 16 to 367, though only 20 runs are printed.
  EXPECT_EQ(kwtest::CountPixels(lesson().Image(), 16, 34, 16 + 22 * 16 - 1, 58, kRed), 0);
}

// ---- Figures ----------------------------------------------------------------------------------

// Points of each figure, relative to the cell's text origin, that its lines must cover.
struct FigureCase {
  int code;
  // Offsets from the text origin, (48, 55) in the test that uses them.
  std::vector<std::pair<int, int>> points;
};

// The 15 figures are the 18 symbol codes less 216, 249 and 255, which other tests cover.
const std::vector<FigureCase>& Figures() {
  static const std::vector<FigureCase> figures = {
      {127, {{8, 22}, {4, 14}, {12, 14}}},
      {129, {{8, 15}}},
      {130, {{5, 10}, {12, 10}, {5, 11}, {12, 11}}},
      {131, {{6, 21}, {1, 5}, {7, 8}}},
      {132, {{6, 21}, {13, 5}, {7, 8}}},
      {133, {{4, 8}, {9, 22}, {12, 11}}},
      {134, {{2, 14}, {13, 16}, {7, 8}, {9, 10}, {7, 21}, {9, 23}}},
      {141, {{3, 11}, {12, 11}, {7, 15}}},
      {157, {{5, 10}, {12, 11}, {8, 6}, {9, 14}}},
      {191, {{4, 12}, {7, 8}, {10, 21}}},
      {217, {{6, 21}, {6, 13}}},
      {219, {{7, 6}, {9, 24}, {8, 15}}},
      {221, {{6, 11}, {6, 16}, {7, 13}}},
      {248, {{5, 14}, {8, 17}}},
      {253, {{4, 12}, {11, 19}, {8, 15}}},
  };
  return figures;
}

TEST_F(GlyphsTest, FiguresTakeTheForeColourInTheirCell) {
  for (const FigureCase& f : Figures()) {
    lesson().Cls();
    SetLessonColor(kGreen);
    SetTextPos(4, 3);  // (48, 55)
    DrawString(Chr(f.code));
    const QImage& img = lesson().Image();
    for (auto [dx, dy] : f.points)
      EXPECT_EQ(kwtest::ColorAt(img, 48 + dx, 55 + dy), kGreen) << f.code << " at " << dx << "," << dy;
    // Nothing of the figure strays more than its pen's reach from the cell.
    const int inside = kwtest::CountPixels(img, 46, 53, 65, 81, kGreen);
    EXPECT_EQ(CountAll(lesson(), kGreen), inside) << f.code;
    // The pen width is 1 after each figure.
    EXPECT_EQ(lesson().DrawWidth(), 1) << f.code;
    // A figure is recorded in the transcript as its one code, like printed text.
    ASSERT_EQ(lesson().Transcript().Printed().size(), 1u);
    EXPECT_EQ(lesson().Transcript().Printed()[0].text, Chr(f.code));
  }
}

TEST_F(GlyphsTest, FilledSquareAndBarLandInTheirCells) {
  SetTextPos(3, 1);  // (16, 30)
  DrawString("x" + Chr(253) + "y");
  const QImage& img = lesson().Image();
  // The square in the second cell (x 32 to 47) is an 8 by 8 block 4 pixels in from the cell's left
  // and 12 below the text origin, with blue one pixel outside it each way.
  EXPECT_TRUE(kwtest::AllPixels(img, 36, 42, 43, 49, kWhite));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{35, 45}, {44, 45}, {40, 41}, {40, 50}})
    EXPECT_EQ(kwtest::ColorAt(img, x, y), kBlue) << x << "," << y;

  lesson().Cls();
  // The text position is still (16, 30), so the bar lands in the first cell, 3 pixels wide at x 23
  // to 25 and y 36 to 54.
  DrawString(Chr(219));
  EXPECT_TRUE(kwtest::AllPixels(lesson().Image(), 23, 36, 25, 54, kWhite));
  EXPECT_EQ(kwtest::ColorAt(lesson().Image(), 22, 45), kBlue);
  EXPECT_EQ(kwtest::ColorAt(lesson().Image(), 26, 45), kBlue);
}

TEST_F(GlyphsTest, DegreeSignIsASmallOAndTheSizeComesBack) {
  SetTextPos(4, 3);
  DrawString(Chr(216));
  EXPECT_EQ(lesson().FontSize(), 20.25);
  const int ink = CountAll(lesson(), kWhite);
  EXPECT_GT(ink, 0);
  // Raised: it starts 3 pixels above the cell origin and stays in the cell's upper part.
  EXPECT_EQ(kwtest::CountPixels(lesson().Image(), 48, 52, 63, 70, kWhite), ink);
}

TEST_F(GlyphsTest, HardBlankAndFiguresOnThePage) {
  ShowExplanationPage();
  page().SetForeColor(kRed);
  ExpSetTextPos(2, 1);  // (8, 29)
  ExpDrawString(Chr(255) + Chr(253) + Chr(219));
  const QImage& img = page().Image();
  // Cell 1 (x 8 to 23) is only erased; the square at x 28 and the bar at x 47 sit at the same
  // offsets in cells 2 and 3 as on the lesson panel.
  EXPECT_TRUE(kwtest::AllPixels(img, 8, 33, 23, 57, kPageCyan));
  EXPECT_TRUE(kwtest::AllPixels(img, 28, 41, 35, 48, kRed));  // square in the second cell
  EXPECT_TRUE(kwtest::AllPixels(img, 47, 35, 49, 53, kRed));  // bar in the third
  EXPECT_EQ(page().DrawWidth(), 1);
  EXPECT_EQ(gExpX, 8);
}

// ---- Pi from the glyph sheet ------------------------------------------------------------------

TEST_F(GlyphsTest, PiIsCopiedWhiteOnBlueWhateverTheForeColour) {
  for (long fore : {kWhite, kRed, kBlack}) {
    lesson().Cls();
    SetLessonColor(fore);
    SetTextPos(3, 5);  // (80, 30)
    DrawString(Chr(249));
    // The sheet's row below pi's cell belongs to the next band: the copy's last row is ground.
    EXPECT_TRUE(BlockIsSheet(lesson().Image(), 80, 34, 576, 251, 24, kBlue)) << std::hex << fore;
    // The ink count keeps the comparison from passing on a block that is all ground.
    EXPECT_GT(kwtest::CountPixels(lesson().Image(), 80, 34, 95, 58, kWhite), 20);
    // A copied pi still counts as one transcript entry.
    EXPECT_EQ(lesson().Transcript().Printed().size(), 1u);
  }
}

TEST_F(GlyphsTest, PiIsCopiedBlackOnLightCyanOnThePage) {
  ShowExplanationPage();
  for (long fore : {kBlack, kRed}) {
    page().Cls();
    page().SetForeColor(fore);
    ExpSetTextPos(3, 4);  // (56, 54)
    ExpDrawString("a" + Chr(249));
    // "a" takes the cell at x 56, so pi sits at x 72; its block comes from sheet row 401 rather
    // than 251, on cyan ground.
    EXPECT_TRUE(BlockIsSheet(page().Image(), 72, 58, 576, 401, 24, kPageCyan)) << std::hex << fore;
    EXPECT_GT(kwtest::CountPixels(page().Image(), 72, 58, 87, 82, kBlack), 20);
  }
}

TEST_F(GlyphsTest, GalleryGlyphRefusesCodesAndStylesOutsideItsTable) {
  // Codes 126 and 256 and styles 0 and 4 each end the program.
  for (auto [code, style] : std::vector<std::pair<int, int>>{{126, 1}, {256, 1}, {249, 0}, {249, 4}}) {
    EXPECT_THROW(DrawGalleryGlyph(code, 16, 30, style), platform::ProgramEnded) << code << "/" << style;
  }
  // The snapshot is compared after the call: style 2 must leave the lesson panel untouched.
  const QImage before = lesson().Image().copy();
  DrawGalleryGlyph(249, 16, 30, 2);  // the black-on-white band has no target
  EXPECT_EQ(lesson().Image(), before);
}

}  // namespace

}  // namespace glyphs_test
