// Stacked fractions and filled bars on the lesson panel and the explanation page, and the split
// of a three-line fraction text.
#include "support/TestSupport.h"

#include "platform/Surface.h"
#include "platform/Text.h"

#include <string>

namespace fractions_test {

using namespace display;
using kwtest::AllPixels;
using kwtest::ColorAt;
using kwtest::CountPixels;
using platform::Chr;
using platform::ProgramEnded;

namespace {

using namespace platform::palette;

// Where the transcript shows a text; (-1, -1) when it is not there.
std::pair<int, int> Where(const platform::Surface& s, const std::string& text) {
  for (const auto& e : s.Transcript().Printed())
    if (e.text == text) return {e.x, e.y};
  return {-1, -1};
}

class Fractions : public kwtest::ProblemFormTest {};

TEST_F(Fractions, LessonFractionStacksNumeratorBarAndDenominator) {
  lesson().SetForeColor(kGreen);  // the bar takes the panel's current colour
  SetTextPos(5, 3);
  PrintFraction("3", "12");
  const QImage& img = lesson().Image();
  EXPECT_TRUE(AllPixels(img, 48, 94, 79, 96, kGreen));
  // Nothing of the bar outside its rectangle: the blanked cells around it stay blue.
  EXPECT_EQ(ColorAt(img, 47, 95), kBlue);
  EXPECT_EQ(ColorAt(img, 80, 95), kBlue);
  EXPECT_TRUE(AllPixels(img, 48, 84, 79, 93, kBlue));
  EXPECT_TRUE(AllPixels(img, 48, 97, 79, 108, kBlue));
  EXPECT_EQ(Where(lesson(), "3"), std::make_pair(56, 55));
  const auto den = Where(lesson(), "12");
  if (den.first >= 0) {
    EXPECT_EQ(den, std::make_pair(48, 105));
  } else {
    EXPECT_EQ(Where(lesson(), "1"), std::make_pair(48, 105));
    EXPECT_EQ(Where(lesson(), "2"), std::make_pair(64, 105));
  }
  EXPECT_EQ(gLessonX, 80);
  EXPECT_EQ(gLessonY, 80);
}

TEST_F(Fractions, TheFractionBlanksItsThreeRowsFirst) {
  lesson().FillRectPx(0, 0, 200, 200, kGreen);
  SetTextPos(5, 3);
  PrintFraction("3", "12");
  // Rows 4, 5 and 6 over columns 3 and 4: erase bands y 59..133 except where drawn.
  const QImage& img = lesson().Image();
  EXPECT_EQ(CountPixels(img, 48, 59, 79, 133, kGreen), 0);
  EXPECT_TRUE(AllPixels(img, 48, 134, 79, 150, kGreen));
  EXPECT_TRUE(AllPixels(img, 80, 59, 100, 133, kGreen));
}

TEST_F(Fractions, MinimumWidthCentresBothPartsByHalfColumns) {
  SetTextPos(5, 3);
  PrintFraction("7", "12", 5.0);
  EXPECT_EQ(Where(lesson(), "7"), std::make_pair(80, 55));  // column 5
  const auto den = Where(lesson(), "12");
  EXPECT_EQ(den.first >= 0 ? den.first : Where(lesson(), "1").first, 72);  // column 4.5
  EXPECT_TRUE(AllPixels(lesson().Image(), 48, 94, 127, 96, kWhite));
  EXPECT_EQ(ColorAt(lesson().Image(), 128, 95), kBlue);
  EXPECT_EQ(gLessonX, 128);
  EXPECT_EQ(gLessonY, 80);
}

TEST_F(Fractions, CaretsDoNotCountTowardTheWidth) {
  SetTextPos(5, 3);
  PrintFraction("x^2^", "4");
  // Width 2: the denominator sits half a column in, the cursor two columns on.
  EXPECT_EQ(Where(lesson(), "x"), std::make_pair(48, 55));
  EXPECT_EQ(Where(lesson(), "4"), std::make_pair(56, 105));
  EXPECT_TRUE(AllPixels(lesson().Image(), 48, 94, 79, 96, kWhite));
  EXPECT_EQ(gLessonX, 80);
}

TEST_F(Fractions, BarOffsetLiftsOnlyTheBar) {
  SetTextPos(5, 3);
  PrintFraction("3", "4", 2.0, -0.5);
  // The bar's top is at 81; the numerator's erase band (59..83) later covers it under the 3,
  // so look beside it.
  const QImage& img = lesson().Image();
  EXPECT_TRUE(AllPixels(img, 48, 81, 55, 83, kWhite));
  EXPECT_TRUE(AllPixels(img, 72, 81, 79, 83, kWhite));
  EXPECT_EQ(ColorAt(img, 50, 84), kBlue);
  EXPECT_EQ(CountPixels(img, 48, 94, 79, 96, kWhite), 0);
  EXPECT_EQ(Where(lesson(), "3"), std::make_pair(56, 55));
  EXPECT_EQ(Where(lesson(), "4"), std::make_pair(56, 105));
}

TEST_F(Fractions, LessonBarsRoundHalvesToEven) {
  const struct {
    double row, col1, col2;
    int thickness;
    int x1, y1, x2, y2;
  } cases[] = {
      {4, 1, 1, 3, 16, 68, 31, 70},  // 67.5 rounds up to 68
      {5, 1, 1, 3, 16, 92, 31, 94},  // 92.5 rounds down to 92
      {3, 2, 4, 2, 32, 42, 79, 43},  // 42.5 rounds down to 42
      {6.05, 3, 4, 3, 48, 119, 79, 121},
  };
  for (const auto& c : cases) {
    lesson().Cls();
    lesson().SetForeColor(kWhite);
    DrawFractionBar(c.row, c.col1, c.col2, c.thickness);
    const QImage& img = lesson().Image();
    EXPECT_TRUE(AllPixels(img, c.x1, c.y1, c.x2, c.y2, kWhite)) << "row " << c.row;
    const int area = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
    EXPECT_EQ(CountPixels(img, c.x1 - 3, c.y1 - 3, c.x2 + 3, c.y2 + 3, kWhite), area) << "row " << c.row;
  }
}

TEST_F(Fractions, DrawBarUsesItsOwnColour) {
  lesson().SetForeColor(kWhite);
  DrawBar(4, 1, 2, 3, kRed);
  EXPECT_TRUE(AllPixels(lesson().Image(), 16, 68, 47, 70, kRed));
  EXPECT_EQ(lesson().ForeColor(), kWhite);
}

TEST_F(Fractions, ExplanationBarRunsToTheLeftEdgeOfTheNextColumn) {
  ShowExplanationPage();
  ExpDrawBar(2, 1, 3, kBlack, 3);
  const QImage& img = page().Image();
  // (8, 41.5)-(56, 43.5): three rows starting at 41 or 42, whichever way the half goes.
  EXPECT_TRUE(AllPixels(img, 8, 42, 56, 43, kBlack));
  EXPECT_EQ(CountPixels(img, 0, 30, 80, 55, kBlack), 49 * 3);
  EXPECT_NE(ColorAt(img, 7, 42), kBlack);
  EXPECT_NE(ColorAt(img, 57, 42), kBlack);
}

TEST_F(Fractions, ExplanationFractionPrintsExponentsAndABlackBar) {
  ShowExplanationPage();
  page().SetForeColor(kRed);
  ExpSetTextPos(6, 3);  // (40, 129)
  ExpPrintFraction("x^2^", "4");
  EXPECT_EQ(Where(page(), "x"), std::make_pair(40, 104));
  EXPECT_EQ(Where(page(), "2"), std::make_pair(56, 104));
  EXPECT_EQ(Where(page(), "4"), std::make_pair(48, 154));
  // Row 6.05: top 4 + 25 * 5.55 = 142.75, columns 3..4 to x 72.
  EXPECT_TRUE(AllPixels(page().Image(), 40, 143, 72, 145, kBlack));
  EXPECT_EQ(CountPixels(page().Image(), 30, 132, 90, 152, kBlack), 33 * 3);
  EXPECT_EQ(gExpX, 72);
  EXPECT_EQ(gExpY, 129);
}

TEST_F(Fractions, ExplanationFractionWithAnOddCaretCountShowsTheMessage) {
  ShowExplanationPage();
  ExpSetTextPos(6, 3);
  EXPECT_THROW(ExpPrintFraction("x^2", "4"), ProgramEnded);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("supplied to SUB ExpvqPrintExponentExpression"), std::string::npos);
}

TEST_F(Fractions, SplitFractionTextKeepsLinesOneAndThreeTrimmed) {
  const std::string CR = "\r";
  const struct {
    std::string text, num, den;
  } cases[] = {
      {"3" + CR + Chr(252) + CR + "4", "3", "4"},
      {"3" + CR + Chr(252) + CR + "4" + CR, "3", "4"},
      {" 7 " + CR + "-" + CR + "9" + CR, "7", "9"},
      {"x^2^" + CR + "" + CR + "  2y + 1 ", "x^2^", "2y + 1"},
      // A fourth line joins the denominator.
      {"1" + CR + "-" + CR + "2" + CR + "5", "1", "25"},
  };
  for (const auto& c : cases) {
    const FractionParts parts = SplitFractionText(c.text);
    EXPECT_EQ(parts.numerator, c.num);
    EXPECT_EQ(parts.denominator, c.den);
  }
}

TEST_F(Fractions, SplitFractionTextEndsWithoutTwoOrThreeReturns) {
  const std::string CR = "\r";
  for (const std::string& text : {std::string("3/4"), "3" + CR + "4", "1" + CR + "-" + CR + "2" + CR + "3" + CR}) {
    EXPECT_THROW(SplitFractionText(text), ProgramEnded) << text;
  }
  EXPECT_TRUE(seams.messages.empty());
}

}  // namespace

}  // namespace fractions_test
