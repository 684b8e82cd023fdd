// Radicals (a radicand between backticks under a drawn sign and overbar) and shadowed headings on
// the lesson panel and the explanation page.
#include "support/TestSupport.h"

#include "platform/Surface.h"
#include "platform/Text.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace radicals_test {

using namespace display;
using kwtest::AllPixels;
using kwtest::ColorAt;
using kwtest::CountPixels;
using platform::Chr;
using platform::ProgramEnded;

namespace {

using namespace platform::palette;

using Placed = std::vector<std::pair<int, std::string>>;  // (x, text) in drawing order

// Keeps each printed entry's x and text in print order and drops y, so one comparison checks a
// whole line's layout and order. Rows are checked apart where they matter.
Placed PlacedOn(const platform::Surface& s) {
  Placed out;
  for (const auto& e : s.Transcript().Printed()) out.emplace_back(e.x, e.text);
  return out;
}

// Returns the position of the first entry whose text matches exactly. If none matches it gives
// (-1, -1), so a text that never printed fails the comparison instead of reading past the
// transcript.
std::pair<int, int> Where(const platform::Surface& s, const std::string& text) {
  for (const auto& e : s.Transcript().Printed())
    if (e.text == text) return {e.x, e.y};
  return {-1, -1};
}

// The sign shows up in the transcript as an entry of its own, so expected layouts list it beside
// the printed characters.
const std::string kSign = Chr(133);

class Radicals : public kwtest::ProblemFormTest {};

// Cells are 16 px wide here. So "2`3`x" puts "2" at 16, the sign at 32, the radicand "3" at 48 and
// "x" at 64, and the cursor ends one cell past the last character, at 80.
TEST_F(Radicals, SignRadicandAndOverbarFollowTheOutsidePart) {
  // The overbar takes the lesson text colour, whatever the panel's current colour is.
  lesson().SetForeColor(kYellow);
  SetTextPos(3, 1);
  PrintRadicalExpression("2`3`x");
  EXPECT_EQ(PlacedOn(lesson()), (Placed{{16, "2"}, {32, kSign}, {48, "3"}, {64, "x"}}));
  for (const auto& e : lesson().Transcript().Printed()) EXPECT_EQ(e.y, 30) << e.text;
  const QImage& img = lesson().Image();
  // The bar is white on rows 28 to 30, from inside the sign's cell (32..47) to the radicand's
  // right edge at 63. The blue rows 27 and 31 pin its height to three pixels, and the blue block
  // from 64 shows it stops before "x".
  EXPECT_TRUE(AllPixels(img, 46, 28, 63, 30, kWhite));
  EXPECT_TRUE(AllPixels(img, 49, 27, 63, 27, kBlue));
  EXPECT_TRUE(AllPixels(img, 49, 31, 63, 31, kBlue));
  EXPECT_TRUE(AllPixels(img, 64, 26, 70, 31, kBlue));
  // The sign is drawn inside its cell.
  EXPECT_GT(16 * 25 - CountPixels(img, 32, 34, 47, 58, kBlue), 10);
  EXPECT_EQ(gLessonX, 80);
  EXPECT_EQ(gLessonY, 30);
}

// Each case starts from a cleared panel and the same cursor, so the transcript and the end x
// belong to that text alone.
TEST_F(Radicals, PartsAndRadicandsAreCutAtTheBacktickPairs) {
  const struct {
    std::string text;
    Placed placed;
    int endX;
  } cases[] = {
      {"`3`x", {{16, kSign}, {32, "3"}, {48, "x"}}, 64},
      {"2`3`", {{16, "2"}, {32, kSign}, {48, "3"}}, 64},
      {"`a``b`", {{16, kSign}, {32, "a"}, {48, kSign}, {64, "b"}}, 80},
      // An empty radicand prints nothing at all.
      {"2``x", {{16, "2"}, {32, "x"}}, 48},
      {"``", {}, 16},
  };
  for (const auto& c : cases) {
    lesson().Cls();
    SetTextPos(3, 1);
    PrintRadicalExpression(c.text);
    EXPECT_EQ(PlacedOn(lesson()), c.placed) << c.text;
    // A radicand that prints nothing also moves nothing: "2``x" puts "x" straight after "2", and
    // "``" leaves the cursor at its start, 16.
    EXPECT_EQ(gLessonX, c.endX) << c.text;
    EXPECT_EQ(gLessonY, 30) << c.text;
  }
}

// The carets print no column of their own. "x^2^" takes two cells (32..63), so the bar and the
// cursor stop where "x2" would.
TEST_F(Radicals, CaretsOfARadicandDoNotWidenTheOverbar) {
  SetTextPos(3, 1);
  PrintRadicalExpression("`x^2^`");
  // Sign in column 1, radicand in columns 2 and 3: the bar from x 30 to 63.
  EXPECT_TRUE(AllPixels(lesson().Image(), 33, 28, 63, 30, kWhite));
  EXPECT_TRUE(AllPixels(lesson().Image(), 64, 26, 70, 31, kBlue));
  EXPECT_EQ(gLessonX, 64);
}

// The rich-text printer's own result is the expected one, so both printers must also leave the
// cursor at the same x.
TEST_F(Radicals, ATextWithoutBackticksPrintsAsTheRichTextPrinterDoes) {
  SetTextPos(3, 1);
  PrintRichTextInline("a\\rb~");
  const Placed expected = PlacedOn(lesson());
  const int endX = gLessonX;
  lesson().Cls();
  SetTextPos(3, 1);
  PrintRadicalExpression("a\\rb~");
  EXPECT_EQ(PlacedOn(lesson()), expected);
  EXPECT_EQ(gLessonX, endX);
}

TEST_F(Radicals, AnOffsetMovesTheSignLeftAndKeepsTheBarOverTheRadicand) {
  SetTextPos(3, 1);
  PrintRadicalExpression("2`3`", 1);
  // An offset of 1 draws the sign one cell to the left, on "2"'s cell at 16. The radicand stays at
  // 48, and the bar still reaches its right edge at 63.
  EXPECT_EQ(PlacedOn(lesson()), (Placed{{16, "2"}, {16, kSign}, {48, "3"}}));
  EXPECT_TRUE(AllPixels(lesson().Image(), 33, 28, 63, 30, kWhite));
  EXPECT_TRUE(AllPixels(lesson().Image(), 64, 26, 70, 31, kBlue));
  EXPECT_EQ(gLessonX, 64);
}

// With an odd number of backticks the call throws ProgramEnded before it draws anything. The image
// is compared with a copy taken before the call, and no message is shown on either surface.
TEST_F(Radicals, AnOddBacktickCountEndsWithNothingDrawn) {
  for (const std::string text : {"2`3", "`a`b`"}) {
    lesson().Cls();
    SetTextPos(3, 1);
    const QImage before = lesson().Image();
    EXPECT_THROW(PrintRadicalExpression(text), ProgramEnded) << text;
    EXPECT_TRUE(lesson().Transcript().Printed().empty()) << text;
    EXPECT_EQ(lesson().Image(), before) << text;
  }
  ShowExplanationPage();
  const QImage before = page().Image();
  EXPECT_THROW(ExpPrintRadicalExpression("d = `x"), ProgramEnded);
  EXPECT_TRUE(page().Transcript().Printed().empty());
  EXPECT_EQ(page().Image(), before);
  EXPECT_TRUE(seams.messages.empty());
}

// The page cursor starts at x 8, and cells are 16 px. "d = " fills 8..56, the sign is at 72 and
// the radicand starts at 88. Its 19 columns put the last character at 88 + 18 × 16 = 376 and the
// cursor at 392.
TEST_F(Radicals, ExplanationRadicandCountsItsColumnsWithoutCarets) {
  ShowExplanationPage();  // cursor at (8, 29)
  ExpPrintRadicalExpression("d = `(X1-X2)^2^ + (Y1-Y2)^2^`");
  // "d = " in columns 1..4, the sign in column 5, the radicand's 19 columns from column 6.
  EXPECT_EQ(Where(page(), kSign), std::make_pair(72, 29));
  EXPECT_EQ(Where(page(), "("), std::make_pair(88, 29));
  EXPECT_EQ(page().Transcript().Printed().back().x, 376);
  EXPECT_EQ(gExpX, 392);
  EXPECT_EQ(gExpY, 29);
  // The overbar: from 0.9 into the sign's cell to the left edge of the column after the radicand.
  const QImage& img = page().Image();
  // The bar starts 15 px into the sign's cell: 72 + 0.9 × 16 = 86.4, seen as black from 87. It
  // ends at 392, the left edge of the next column, and 393 is no longer black.
  EXPECT_TRUE(AllPixels(img, 87, 27, 392, 28, kBlack));
  EXPECT_NE(ColorAt(img, 393, 28), kBlack);
  // The two 2s after the brackets are exponents, unlike the 2 of X2.
  std::vector<int> twos;
  for (const auto& e : page().Transcript().Printed())
    if (e.text == "2") twos.push_back(e.x);
  // The "2"s of X2 sit at 168 and 344 and the exponents at 200 and 376. Their bitmaps must match
  // each other and differ from a plain 2.
  EXPECT_EQ(twos, (std::vector<int>{168, 200, 344, 376}));
  EXPECT_EQ(img.copy(200, 29, 16, 25), img.copy(376, 29, 16, 25));
  EXPECT_NE(img.copy(200, 29, 16, 25), img.copy(168, 29, 16, 25));
}

class ShadowText : public kwtest::ProblemFormTest {};

// Columns 0, 41 and -2 end the program, as do depths 4 and -1. Column -1 centres the heading, so
// the last case fails on its depth alone. None of these draws or shows a message.
TEST_F(ShadowText, ABadColumnOrDepthEndsBeforeAnythingIsDrawn) {
  const struct {
    double col;
    int depth;
  } cases[] = {{0, 0}, {41, 0}, {-2, 0}, {1, 4}, {-1, -1}};
  const QImage before = lesson().Image();
  for (const auto& c : cases) {
    EXPECT_THROW(PrintShadowText(0, "TITLE", 2, c.col, "Arial", true, false, 24, kCyan, kWhite, c.depth, 0),
                 ProgramEnded)
        << c.col << " / " << c.depth;
  }
  EXPECT_TRUE(lesson().Transcript().Printed().empty());
  EXPECT_EQ(lesson().Image(), before);

  ShowExplanationPage();
  const QImage pageBefore = page().Image();
  // The page version takes the same column and depth checks and fails the same way.
  for (const auto& c : {std::make_pair(0.0, 0), std::make_pair(41.0, 0), std::make_pair(16.0, 4)}) {
    EXPECT_THROW(ExpPrintShadowText("Step", 25, c.first, "Arial", true, false, 18, 0, 0, c.second), ProgramEnded)
        << c.first << " / " << c.second;
  }
  EXPECT_TRUE(page().Transcript().Printed().empty());
  EXPECT_EQ(page().Image(), pageBefore);
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(ShadowText, PrintsAtTheCellAndPutsTheLessonFontBack) {
  SetLessonColor(kYellow);
  SetLessonFont("Arial", false, 12);
  SetTextPos(7, 9);
  // Row 4 and column 3 put the heading at (48, 55). The font, colour and cursor set before the
  // call must not decide what it uses or what is left afterwards.
  PrintShadowText(0, "Heading", 4, 3, "Times New Roman", false, true, 24, kGreen, kWhite, 0, 0);
  EXPECT_EQ(Where(lesson(), "Heading"), std::make_pair(48, 55));
  EXPECT_GT(CountPixels(lesson().Image(), 48, 55, 200, 95, kGreen), 20);
  // Whatever the panel held before, the call leaves it in bold Courier New at 20 with white text,
  // and gLessonTextColor white too.
  EXPECT_EQ(lesson().FontName(), "Courier New");
  EXPECT_TRUE(lesson().FontBold());
  EXPECT_FALSE(lesson().FontItalic());
  EXPECT_NEAR(lesson().FontSize(), 20, 0.25);  // read back as made: 27 px
  EXPECT_EQ(lesson().ForeColor(), kWhite);
  EXPECT_EQ(gLessonTextColor, kWhite);
  // The text cursor is not moved.
  EXPECT_EQ(gLessonX, 144);
  EXPECT_EQ(gLessonY, 130);
}

TEST_F(ShadowText, CentresOnTheInnerWidthInTheHeadingFontAndAnEmptyNameMeansTimesNewRoman) {
  const std::string text = "PROBLEM TYPE 5";
  // An empty font name with column -1 centres the text on the inner width, as measured in Times
  // New Roman 24. The assert that its width differs from Arial's makes the font check meaningful.
  PrintShadowText(0, text, 2, -1, "", true, false, 24, kCyan, kWhite, 0, 0);
  const auto at = Where(lesson(), text);
  lesson().SetFontName("Times New Roman");
  lesson().SetFontSize(24);
  const int serif = lesson().TextWidthPx(text);
  lesson().SetFontName("Arial");
  const int sans = lesson().TextWidthPx(text);
  ASSERT_NE(serif, sans);
  EXPECT_NEAR(at.first, (lesson().InnerWidthPx() - serif) / 2.0, 0.5);
  EXPECT_EQ(at.second, 5);
}

TEST_F(ShadowText, DepthTwoDrawsTwoShadowCopiesThenTheHeadingLast) {
  const long color = kRed, shadow = kGreen;
  // A single heading at depth 0 gives the red reference pixels that the depth-2 drawing is
  // compared with.
  PrintShadowText(0, "HEAD", 4, 3, "Arial", true, false, 24, color, shadow, 0, 0);
  std::set<std::pair<int, int>> alone;  // the red pixels of the heading drawn once at (48, 55)
  const QImage once = lesson().Image();
  for (int y = 40; y < 110; ++y)
    for (int x = 30; x < 160; ++x)
      if (ColorAt(once, x, y) == kRed) alone.insert({x, y});
  ASSERT_GT(alone.size(), 50u);

  lesson().Cls();
  PrintShadowText(0, "HEAD", 4, 3, "Arial", true, false, 24, color, shadow, 2, 0);
  const auto& t = lesson().Transcript().Printed();
  ASSERT_EQ(t.size(), 3u);
  // Depth 2 prints two shadow copies, at (48, 55) and one pixel left and down at (47, 56). The
  // heading comes last, at (46, 57), so it covers the shadows where they overlap.
  EXPECT_EQ(std::make_pair(t[0].x, t[0].y), std::make_pair(48, 55));
  EXPECT_EQ(std::make_pair(t[1].x, t[1].y), std::make_pair(47, 56));
  EXPECT_EQ(std::make_pair(t[2].x, t[2].y), std::make_pair(46, 57));
  const QImage& img = lesson().Image();
  int green = 0;
  for (int y = 40; y < 110; ++y)
    for (int x = 30; x < 160; ++x) {
      const long seen = ColorAt(img, x, y);
      // Red exactly where the heading lies moved 2 left and 2 down.
      EXPECT_EQ(seen == kRed, alone.count({x + 2, y - 2}) == 1) << x << "," << y;
      // Green may appear only where one of the two shadow copies lies.
      if (seen == kGreen) {
        ++green;
        EXPECT_TRUE(alone.count({x, y}) || alone.count({x + 1, y - 1})) << x << "," << y;
      }
    }
  EXPECT_GT(green, 10);
}

TEST_F(ShadowText, ACentredHeadingWithCaretsStartsOneCellRightAndRaisesItsExponents) {
  PrintShadowText(0, "x2 + 1", 2, -1, "Arial", true, false, 24, kCyan, kWhite, 0, 0);
  const int plainX = lesson().Transcript().Printed().at(0).x;
  lesson().Cls();
  // With carets the heading prints one character at a time, without the carets. When centred, it
  // starts 16 px right of the same text without carets.
  PrintShadowText(0, "x^2^ + 1", 2, -1, "Arial", true, false, 24, kCyan, kWhite, 0, 0);
  const auto& t = lesson().Transcript().Printed();
  ASSERT_EQ(t.size(), 6u);  // one character at a time, carets left out
  EXPECT_EQ(t[0].text, "x");
  EXPECT_EQ(t[0].x, plainX + 16);
  EXPECT_EQ(t[1].text, "2");
  lesson().SetFontName("Arial");
  lesson().SetFontBold(true);
  lesson().SetFontSize(24);
  const int xWidth = lesson().TextWidthPx("x");
  lesson().SetFontSize(16);  // round(24 * 0.66)
  const int twoWidth = lesson().TextWidthPx("2");
  // Each character follows the previous one by the width the previous one had in its own size. The
  // exponent uses 16 against the base's 24.
  EXPECT_EQ(t[1].x, t[0].x + xWidth);
  EXPECT_EQ(t[2].x, t[1].x + twoWidth);
  for (const auto& e : t) EXPECT_EQ(e.y, 5) << e.text;  // exponents share the top line
}

TEST_F(ShadowText, ExplanationHeadingKeepsItsFontAndColourAfterwards) {
  ShowExplanationPage();
  // Page column and row are pixel positions rounded half to even: 16.5 gives 16 and 25.5 gives 26.
  // The heading's font and colour stay set afterwards, and the page cursor (8, 29) is unchanged.
  ExpPrintShadowText("Step 1", 25.5, 16.5, "Arial", true, false, 18, kRed, kBlack, 0);
  EXPECT_EQ(Where(page(), "Step 1"), std::make_pair(16, 26));  // halves to even
  EXPECT_EQ(page().FontName(), "Arial");
  EXPECT_TRUE(page().FontBold());
  EXPECT_EQ(page().FontSize(), 18);
  EXPECT_EQ(page().ForeColor(), kRed);
  EXPECT_EQ(gExpX, 8);
  EXPECT_EQ(gExpY, 29);

  // With an exponent last, the last size used stays; an empty name means Times New Roman.
  ExpPrintShadowText("x^2^", 50, 16, "", false, false, 18, kBlack, kBlack, 0);
  EXPECT_EQ(page().FontName(), "Times New Roman");
  // The exponent size is round(18 × 0.66) = 12, and it stays set because the exponent was printed
  // last.
  EXPECT_EQ(page().FontSize(), 12);
  EXPECT_EQ(page().ForeColor(), kBlack);
}

TEST_F(ShadowText, ExplanationHeadingCentresOnThePageWidth) {
  ShowExplanationPage();
  // Column -1 centres the text on the page's inner width. The width is measured after the call,
  // because the heading font is still set.
  ExpPrintShadowText("Summary", 25, -1, "Arial", true, false, 18, kBlack, kBlack, 0);
  const int width = page().TextWidthPx("Summary");  // the heading font is still set
  EXPECT_NEAR(Where(page(), "Summary").first, (page().InnerWidthPx() - width) / 2.0, 0.5);
  // Both ends of the allowed range print where they are told.
  ExpPrintShadowText("A", 100, 1, "Arial", true, false, 18, kBlack, kBlack, 0);
  ExpPrintShadowText("B", 100, 40, "Arial", true, false, 18, kBlack, kBlack, 0);
  EXPECT_EQ(Where(page(), "A"), std::make_pair(1, 100));
  EXPECT_EQ(Where(page(), "B"), std::make_pair(40, 100));
}

}  // namespace

}  // namespace radicals_test
