// Exponent characters: one per cell, at a smaller size and shifted by a fraction of the cell, on
// the lesson panel and the explanation page; the caret markup of explanation texts.
#include "support/TestSupport.h"

#include "platform/Surface.h"

#include <string>
#include <vector>

namespace superscript_test {

using namespace display;
using platform::ProgramEnded;
using platform::Surface;

namespace {

using Entry = platform::Transcript::Entry;

bool SameBlock(const QImage& img, int x1, int y1, int x2, int y2, int w, int h) {
  return img.copy(x1, y1, w, h) == img.copy(x2, y2, w, h);
}

class Superscript : public kwtest::ProblemFormTest {};

// One exponent character from the cursor cell (3, 1), the pixel (16, 30). Offsets that fall on
// a half pixel only in exact arithmetic may round either way.
struct ShiftCase {
  std::string text;
  int size;
  int x;
  int y;
  int yTolerance;
};

TEST_F(Superscript, EachSizeShiftsTheCharacterWithinItsCell) {
  const ShiftCase cases[] = {
      {"5", 10, 17, 31, 0},  // (r + 0.05, c + 0.05)
      {"p", 10, 20, 31, 0},  // a p a further 0.2 column right
      {".", 10, 17, 28, 1},  // (r - 0.1, c + 0.05)
      {"5", 12, 16, 23, 1},  // (r - 0.3, c)
      {"p", 12, 19, 23, 1}, {"5", 14, 16, 30, 0}, {"p", 14, 19, 30, 0},
      {".", 14, 17, 28, 1}, {"5", 15, 16, 28, 1},  // (r - 0.1, c)
      {"5", 11, 16, 30, 0},                        // 11 and 13 print in the plain cell
      {"p", 13, 16, 30, 0},
  };
  for (const auto& c : cases) {
    lesson().Cls();
    SetTextPos(3, 1);
    PrintSuperscript(c.text, c.size);
    const auto& t = lesson().Transcript().Printed();
    ASSERT_EQ(t.size(), 1u) << c.text << " at " << c.size;
    EXPECT_EQ(t[0].text, c.text);
    EXPECT_EQ(t[0].x, c.x) << c.text << " at " << c.size;
    EXPECT_NEAR(t[0].y, c.y, c.yTolerance) << c.text << " at " << c.size;
    EXPECT_EQ(gLessonX, 32) << c.text << " at " << c.size;
    EXPECT_EQ(gLessonY, 30);
    EXPECT_NEAR(lesson().FontSize(), 20, 0.25);  // read back as made: 27 px
  }
}

TEST_F(Superscript, SizeTenDrawsAThirteenPixelGlyphAndRestoresTheFont) {
  SetTextPos(3, 1);
  PrintSuperscript("5", 10);
  ASSERT_EQ(lesson().Transcript().Printed().size(), 1u);
  EXPECT_EQ(lesson().Transcript().Printed()[0].x, 17);
  EXPECT_EQ(lesson().Transcript().Printed()[0].y, 31);
  EXPECT_EQ(gLessonX, 32);
  EXPECT_EQ(gLessonY, 30);
  EXPECT_NEAR(lesson().FontSize(), 20, 0.25);  // read back as made: 27 px
  EXPECT_EQ(lesson().FontName(), "Courier New");

  // The same glyph drawn by hand at 10 points (13 px), and at the panel's 20 points, further down.
  lesson().SetFontSize(10);
  lesson().TextOutPx(17, 131, "5");
  lesson().SetFontSize(20);
  lesson().TextOutPx(17, 231, "5");
  const QImage& img = lesson().Image();
  EXPECT_TRUE(SameBlock(img, 17, 31, 17, 131, 16, 25));
  EXPECT_FALSE(SameBlock(img, 17, 31, 17, 231, 16, 25));
}

TEST_F(Superscript, ARunTakesOneFullCellPerCharacter) {
  SetTextPos(4, 5);  // (80, 55)
  PrintSuperscript("23", 10);
  const auto& t = lesson().Transcript().Printed();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].x, 81);
  EXPECT_EQ(t[0].y, 56);
  EXPECT_EQ(t[1].x, 97);
  EXPECT_EQ(t[1].y, 56);
  EXPECT_EQ(gLessonX, 112);
  EXPECT_EQ(gLessonY, 55);
}

TEST_F(Superscript, PlainSizesLeaveTheFontAtTwentyEvenIfItWasNot) {
  SetFontSize(12);
  SetTextPos(3, 1);
  PrintSuperscript("7", 13);
  EXPECT_NEAR(lesson().FontSize(), 20, 0.25);  // read back as made: 27 px
}

TEST_F(Superscript, ASizeOutsideTenToFifteenEndsSilentlyEvenForAnEmptyText) {
  const QImage before = lesson().Image();
  EXPECT_THROW(PrintSuperscript("", 9), ProgramEnded);
  EXPECT_THROW(PrintSuperscript("5", 16), ProgramEnded);
  EXPECT_TRUE(seams.messages.empty());
  EXPECT_TRUE(lesson().Transcript().Printed().empty());
  EXPECT_EQ(lesson().Image(), before);

  ShowExplanationPage();
  EXPECT_THROW(ExpPrintSuperscript("2", 9), ProgramEnded);
  EXPECT_TRUE(page().Transcript().Printed().empty());
}

TEST_F(Superscript, AnEmptyTextWithAGoodSizeDoesNothing) {
  SetFontSize(12);
  SetTextPos(4, 3);
  PrintSuperscript("", 14);
  EXPECT_EQ(gLessonX, 48);
  EXPECT_EQ(gLessonY, 55);
  EXPECT_TRUE(lesson().Transcript().Printed().empty());
  EXPECT_EQ(lesson().FontSize(), 12);
}

TEST_F(Superscript, ExplanationTwinUsesThePageGrid) {
  ShowExplanationPage();
  ExpSetTextPos(3, 2);  // (24, 54)
  ExpPrintSuperscript("p5", 10);
  const auto& t = page().Transcript().Printed();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].x, 28);  // 24 + 0.25 column
  EXPECT_EQ(t[0].y, 55);  // 54 + 1.25
  EXPECT_EQ(t[1].x, 41);  // next cell + 0.05 column
  EXPECT_EQ(t[1].y, 55);
  EXPECT_EQ(gExpX, 56);
  EXPECT_EQ(gExpY, 54);
  EXPECT_NEAR(page().FontSize(), 20, 0.25);  // read back as made: 27 px
}

TEST_F(Superscript, ExponentExpressionPrintsBaseAndExponentCharactersCellByCell) {
  ShowExplanationPage();
  ASSERT_EQ(gExpX, 8);
  ASSERT_EQ(gExpY, 29);
  ExpvqPrintExponentExpression("x^2^", 14);
  const auto& t = page().Transcript().Printed();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].x, 8);
  EXPECT_EQ(t[0].y, 29);
  EXPECT_EQ(t[0].text, "x");
  EXPECT_EQ(t[1].x, 24);
  EXPECT_EQ(t[1].y, 29);
  EXPECT_EQ(t[1].text, "2");
  EXPECT_EQ(gExpX, 40);
  EXPECT_EQ(gExpY, 29);
  EXPECT_NEAR(page().FontSize(), 20, 0.25);  // read back as made: 27 px

  // The 2 is a 14-point (19 px) glyph: the same as one drawn by hand at that size.
  page().SetFontSize(14);
  page().TextOutPx(24, 229, "2");
  page().SetFontSize(20);
  page().TextOutPx(24, 329, "2");
  EXPECT_TRUE(SameBlock(page().Image(), 24, 29, 24, 229, 16, 25));
  EXPECT_FALSE(SameBlock(page().Image(), 24, 29, 24, 329, 16, 25));
}

TEST_F(Superscript, ExponentExpressionReadsOnlyCaretsAndNeverWraps) {
  ShowExplanationPage();
  gWrapWidth = 10;
  // An empty run prints nothing; other markers are ordinary characters.
  ExpvqPrintExponentExpression("a^^b ~\\r`c and then a good many more words", 14);
  const auto& t = page().Transcript().Printed();
  const std::string expected = "ab ~\\r`c and then a good many more words";
  ASSERT_EQ(t.size(), expected.size());
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].text, std::string(1, expected[i]));
    EXPECT_EQ(t[i].x, 8 + 16 * static_cast<int>(i));
    EXPECT_EQ(t[i].y, 29);
  }
  EXPECT_EQ(gExpX, 8 + 16 * static_cast<int>(expected.size()));
  EXPECT_EQ(gExpY, 29);
}

TEST_F(Superscript, ExponentSizeIsCheckedOnlyAtTheFirstExponentCharacter) {
  ShowExplanationPage();
  ExpvqPrintExponentExpression("ab", 9);
  EXPECT_EQ(page().Transcript().Printed().size(), 2u);
  EXPECT_THROW(ExpvqPrintExponentExpression("c^d^", 9), ProgramEnded);
  ASSERT_EQ(page().Transcript().Printed().size(), 3u);
  EXPECT_EQ(page().Transcript().Printed()[2].text, "c");
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(Superscript, AnOddCaretCountShowsItsMessageAndEndsHavingDrawnNothing) {
  ShowExplanationPage();
  for (const std::string text : {"^2", "x^2^3^"}) {
    seams.messages.clear();
    const QImage before = page().Image();
    try {
      ExpvqPrintExponentExpression(text, 14);
      ADD_FAILURE() << "the program went on after " << text;
    } catch (const ProgramEnded& e) {
      EXPECT_TRUE(e.closedFiles);
    }
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text,
              "An incorrect number of ^ characters appears in the string \r\n"
              "supplied to SUB ExpvqPrintExponentExpression");
    EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
    EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
    EXPECT_TRUE(page().Transcript().Printed().empty());
    EXPECT_EQ(page().Image(), before);
    EXPECT_EQ(gExpX, 8);
  }
}

}  // namespace

}  // namespace superscript_test
