// The rich-text printers (colour segments, glue, line breaks, exponent runs, word wrap), the
// plain paragraph printer, the line splitter and the exponent-code expander.
#include "support/TestSupport.h"

#include "platform/Surface.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace richtext_test {

namespace {

using namespace display;
using platform::Chr;

// A bare carriage return is the line-break character that the printers and the splitter act on.
const std::string CR = "\r";
using Placed = std::vector<std::tuple<int, int, std::string>>;

// Every print call the surface's transcript recorded, as (x, y, text) in call order.
Placed Lines(const platform::Surface& s) {
  Placed out;
  for (const auto& e : s.Transcript().Printed()) out.emplace_back(e.x, e.y, e.text);
  return out;
}

std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

// Pixels of one colour in the cells of a line of text starting at (x, y).
int InkIn(const platform::Surface& s, int x, int y, int cells, long color) {
  // Cells are 16 pixels wide and 30 tall, so three cells from x = 16 cover columns 16 to 63.
  return kwtest::CountPixels(s.Image(), x, y, x + 16 * cells - 1, y + 29, color);
}

using namespace platform::palette;

class RichTextTest : public kwtest::ProblemFormTest {
 protected:
  // After any print the rich-text state must be at rest: no print in progress, no pending glue, no
  // exponent segment, not inline, and the panel's ink back at gLessonTextColor.
  void ExpectIdle() {
    EXPECT_EQ(gLessonRichBusy, 0);
    EXPECT_FALSE(gLessonGlueNext);
    EXPECT_EQ(gLessonSupSegment, 0);
    EXPECT_EQ(gInline, 0);
    EXPECT_EQ(lesson().ForeColor(), gLessonTextColor);
  }
};

// Explanation-page fixture. Page rows are 25 pixels apart, so after n lines the cursor sits at y =
// 4 + 25n.
class ExpRichTextTest : public kwtest::ProblemFormTest {
 protected:
  void SetUp() override {
    ProblemFormTest::SetUp();
    ShowExplanationPage();
    ExpSetTextPos(1, 1);  // (8, 4)
  }
};

// ---- Colour escapes ---------------------------------------------------------------------------

TEST_F(RichTextTest, ColourEscapesOnTheLessonPanel) {
  struct Case {
    std::string text;
    Placed placed;
    long ink;     // the colour the text must show
    long absent;  // a colour it must not show
  };
  // Row 3, column 1 of the lesson panel is pixel (16, 30). Each print ends with a newline, which
  // leaves the cursor at x 16 on the next row, y 55.
  const std::vector<Case> cases = {
      {"\\rAB", {{16, 30, "AB"}}, kRed, kWhite},
      {"\\RAB", {{16, 30, "AB"}}, kRed, kWhite},
      // An escape letter as the last character changes nothing.
      {"AB\\r", {{16, 30, "AB"}}, kWhite, kRed},
      {"AB\\", {{16, 30, "AB"}}, kWhite, kRed},
      {"~A~", {{16, 30, "\"A\""}}, kWhite, kRed},
  };
  for (const Case& c : cases) {
    lesson().Cls();
    SetTextPos(3, 1);
    PrintRichText(c.text);
    EXPECT_EQ(Lines(lesson()), c.placed) << c.text;
    EXPECT_GT(InkIn(lesson(), 16, 30, 3, c.ink), 0) << c.text;
    EXPECT_EQ(InkIn(lesson(), 16, 30, 3, c.absent), 0) << c.text;
    EXPECT_EQ(gLessonX, 16);
    EXPECT_EQ(gLessonY, 55);
    ExpectIdle();
  }
}

TEST_F(RichTextTest, SegmentsSwitchColourMidLineAndBack) {
  SetLessonColor(kYellow);  // the default
  PrintRichText("A\\gB\\zC\\WD");
  // Each colour escape starts a new segment, printed as its own call one 16-pixel cell further
  // right. \z returns to the default set by SetLessonColor, and \W gives white.
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, "A"}, {32, 30, "B"}, {48, 30, "C"}, {64, 30, "D"}}));
  EXPECT_GT(InkIn(lesson(), 16, 30, 1, kYellow), 0);
  EXPECT_GT(InkIn(lesson(), 32, 30, 1, kGreen), 0);
  EXPECT_GT(InkIn(lesson(), 48, 30, 1, kYellow), 0);
  EXPECT_GT(InkIn(lesson(), 64, 30, 1, kWhite), 0);
  EXPECT_EQ(lesson().ForeColor(), kYellow);
  // A drawn symbol after a colour change takes the new colour.
  PrintRichText("\\g" + Chr(253));
  EXPECT_TRUE(kwtest::AllPixels(lesson().Image(), 20, 67, 27, 74, kGreen));
  ExpectIdle();
}

TEST_F(RichTextTest, UnknownColourLetterEndsTheProgramBeforeDrawing) {
  for (const std::string text : {"\\qAB", "AB\\xCD", "\\g A\\1B"}) {
    lesson().Cls();
    const QImage before = lesson().Image().copy();
    // The bad letter is caught before any segment is drawn, even when valid text comes before it.
    // The busy flag is cleared even though the print ended by throwing.
    EXPECT_THROW(PrintRichText(text), platform::ProgramEnded) << text;
    EXPECT_TRUE(lesson().Transcript().Printed().empty()) << text;
    EXPECT_EQ(lesson().Image(), before) << text;
    EXPECT_EQ(gLessonRichBusy, 0) << text;
  }
}

TEST_F(ExpRichTextTest, EveryColourLetterOnThePage) {
  gExpTextColor = kGray;
  struct Case {
    char letter;
    long color;
  };
  const std::vector<Case> cases = {{'b', kBlue},    {'c', kCyan},    {'g', kGreen}, {'k', kBlack},
                                   {'m', kMagenta}, {'r', kRed},     {'w', kWhite}, {'y', kYellow},
                                   {'z', kGray},    {'M', kMagenta}, {'K', kBlack}};
  for (const Case& c : cases) {
    page().Cls();
    // The printer inks from gExpTextColor, not from the surface's current colour, and leaves the
    // surface set to gExpTextColor afterwards.
    page().SetForeColor(kRed);
    ExpSetTextPos(1, 1);
    ExpPrintRichText("x\\" + std::string(1, c.letter) + "AB");
    EXPECT_GT(InkIn(page(), 8, 4, 1, kGray), 0) << c.letter;  // the default before the escape
    // x takes the cell at 8, so AB occupies the two cells from 24.
    EXPECT_GT(InkIn(page(), 24, 4, 2, c.color), 0) << c.letter;
    EXPECT_EQ(page().ForeColor(), kGray);
    EXPECT_EQ(gExpY, 29);
  }
  EXPECT_EQ(gExpRichBusy, 0);
  EXPECT_FALSE(gExpGlueNext);
}

// ---- Glue and word wrap -----------------------------------------------------------------------

TEST_F(RichTextTest, GlueBetweenSegmentsMovesTheLineBreak) {
  // 34 a's, one blank and 5 b's fill the 40-character lesson line exactly.
  const std::string line = Repeat(34, 'a') + " bbbbb";  // 40 characters
  // X follows the b's with no blank between the segments, so bbbbbX is one 41-character word. The
  // break moves before it, and X lands at 16 + 5 * 16 = 96.
  PrintRichText(line + "\\gX");
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, Repeat(34, 'a')}, {16, 55, "bbbbb"}, {96, 55, "X"}}));
  EXPECT_GT(InkIn(lesson(), 96, 55, 1, kGreen), 0);
  EXPECT_EQ(gLessonX, 16);
  EXPECT_EQ(gLessonY, 80);
  ExpectIdle();

  // A next segment that starts with a blank is not glued: the 40 characters stay on row 3.
  lesson().Cls();
  SetTextPos(3, 1);
  PrintRichText(line + "\\g X");
  // The blank that starts the new segment is dropped at the start of the row, so X begins at x 16.
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, line}, {16, 55, "X"}}));
  EXPECT_EQ(gLessonY, 80);
  ExpectIdle();
}

TEST_F(RichTextTest, WordWrapBreaksAtTheLastBlankThatFits) {
  struct Case {
    std::string text;
    Placed placed;
    int endY;
  };
  // Lesson lines hold 40 characters. A 43-character text breaks at its only blank, and each extra
  // row adds 25 to the end y.
  const std::vector<Case> cases = {
      {Repeat(40, 'a'), {{16, 30, Repeat(40, 'a')}}, 55},
      {Repeat(36, 'a') + " bbbbbb", {{16, 30, Repeat(36, 'a')}, {16, 55, "bbbbbb"}}, 80},
      // Blanks after the break are dropped; those before it stay with the piece.
      {Repeat(38, 'a') + "   b  c", {{16, 30, Repeat(38, 'a') + "  "}, {16, 55, "b  c"}}, 80},
      // A word longer than the line is cut hard at the line's end.
      {Repeat(45, 'a'), {{16, 30, Repeat(40, 'a')}, {16, 55, Repeat(5, 'a')}}, 80},
      {"ab " + Repeat(45, 'c'), {{16, 30, "ab"}, {16, 55, Repeat(40, 'c')}, {16, 80, Repeat(5, 'c')}}, 105},
      // A glued word of exactly the line's width is printed whole; its neighbour goes below.
      {Repeat(40, 'a') + "\\gb", {{16, 30, Repeat(40, 'a')}, {16, 55, "b"}}, 80},
  };
  for (const Case& c : cases) {
    lesson().Cls();
    SetTextPos(3, 1);
    PrintRichText(c.text);
    EXPECT_EQ(Lines(lesson()), c.placed) << c.text;
    EXPECT_EQ(gLessonY, c.endY) << c.text;
    ExpectIdle();
  }
}

TEST_F(RichTextTest, WidthVariantsWrapNarrowerAndClearTheOverride) {
  // 39 characters fit the normal 40-character line in one piece.
  const std::string text = Repeat(30, 'a') + " " + Repeat(8, 'b');  // 39 characters
  PrintRichText(text);
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, text}}));

  lesson().Cls();
  SetTextPos(3, 1);
  // The narrow variant cannot hold 39 characters but does hold 30, so it breaks at the blank. Each
  // variant resets gLessonWrapOverride when it finishes.
  PrintRichTextNarrow(text);
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, Repeat(30, 'a')}, {16, 55, Repeat(8, 'b')}}));
  EXPECT_EQ(gLessonWrapOverride, 0);

  lesson().Cls();
  SetTextPos(3, 1);
  // Width 20 holds aaaa bbbb cccc dddd (19 characters) but not the 24 that adding eeee would need.
  PrintRichTextWidth("aaaa bbbb cccc dddd eeee", 20);
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, "aaaa bbbb cccc dddd"}, {16, 55, "eeee"}}));
  EXPECT_EQ(gLessonWrapOverride, 0);
  ExpectIdle();
}

TEST_F(ExpRichTextTest, PageWrapsAtTheModulesWidth) {
  // The page wraps at gWrapWidth characters instead of the lesson panel's 40.
  gWrapWidth = 10;
  struct Case {
    std::string text;
    Placed placed;
  };
  const std::vector<Case> cases = {
      {"abcd efgh ijkl", {{8, 4, "abcd efgh"}, {8, 29, "ijkl"}}},
      {"abcdefghijklmno", {{8, 4, "abcdefghij"}, {8, 29, "klmno"}}},
      {Repeat(10, 'a') + "\\gb", {{8, 4, Repeat(10, 'a')}, {8, 29, "b"}}},
  };
  for (const Case& c : cases) {
    page().Cls();
    ExpSetTextPos(1, 1);
    ExpPrintRichText(c.text);
    EXPECT_EQ(Lines(page()), c.placed) << c.text;
    EXPECT_EQ(gExpX, 8);
    // Every case takes two lines, so the cursor ends at y = 4 + 2 * 25 = 54, back at x 8.
    EXPECT_EQ(gExpY, 54) << c.text;
  }
  EXPECT_EQ(gExpRichBusy, 0);
  EXPECT_EQ(gExpInline, 0);
}

// ---- Line breaks, inline printing and exponents ------------------------------------------------

TEST_F(RichTextTest, CarriageReturnsBreakLines) {
  // A return at the end of the text, then the print's own newline: an empty line.
  PrintRichText("ab" + CR);
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, "ab"}}));
  // The return moves the cursor to y 55, and the closing newline moves it to 80.
  EXPECT_EQ(gLessonY, 80);

  lesson().Cls();
  SetTextPos(3, 1);
  // The inline variant leaves out the closing newline. The cursor stays after cd at 16 + 2 * 16 =
  // 48 on y 55, and the next inline print continues from there.
  PrintRichTextInline("ab" + CR + "cd");
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, "ab"}, {16, 55, "cd"}}));
  EXPECT_EQ(gLessonX, 48);
  EXPECT_EQ(gLessonY, 55);
  PrintRichTextInline("e");
  EXPECT_EQ(Lines(lesson()).back(), std::make_tuple(48, 55, std::string("e")));
  ExpectIdle();
}

TEST_F(RichTextTest, ExponentCharactersAreRunsOfTheirOwn) {
  PrintRichTextInline("x^abc^+1");
  // Each character between carets is printed as a run of its own but still advances a full
  // 16-pixel cell. The closing caret ends the exponent, so +1 prints as one run and the cursor
  // ends at 80 + 32 = 112.
  EXPECT_EQ(Lines(lesson()), (Placed{{16, 30, "x"}, {32, 30, "a"}, {48, 30, "b"}, {64, 30, "c"}, {80, 30, "+1"}}));
  EXPECT_EQ(gLessonX, 112);
  // The base font size is restored after the exponent runs.
  EXPECT_EQ(lesson().FontSize(), 20.25);
  // Printed smaller than the base text.
  const int exponentInk = InkIn(lesson(), 48, 30, 1, kWhite);
  lesson().Cls();
  // Column 4 is x = 16 + 3 * 16 = 64, where a base-size b is compared with the exponent b printed
  // at 48.
  SetTextPos(3, 4);
  PrintRichTextInline("b");
  EXPECT_GT(InkIn(lesson(), 64, 30, 1, kWhite), exponentInk);
  ExpectIdle();
}

TEST_F(RichTextTest, LimitsAreHardCuts) {
  std::string many;
  for (int i = 0; i < 25; ++i) many += "\\ga";  // 25 segments
  PrintRichText(many);
  // Each \g starts a segment. Only the first 20 segments are printed, and the rest are dropped
  // without error.
  EXPECT_EQ(lesson().Transcript().Printed().size(), 20u);
  ExpectIdle();

  lesson().Cls();
  SetTextPos(3, 1);
  PrintRichText("^" + Repeat(45, '1') + "^");  // 45 exponent runs
  // Each exponent character is a run of its own, and printing stops after 40 runs.
  EXPECT_EQ(lesson().Transcript().Printed().size(), 40u);
  ExpectIdle();
}

// ---- Plain paragraphs -------------------------------------------------------------------------

TEST_F(ExpRichTextTest, ParagraphTrimsBlanksAndSplitsAtReturns) {
  // Filling the page with red shows exactly which cells the paragraph printer erases.
  page().FillRectPx(0, 0, page().InnerWidthPx(), page().InnerHeightPx(), kRed);
  ExpPrintParagraph("abc  " + CR + "de");
  EXPECT_EQ(Lines(page()), (Placed{{8, 4, "abc"}, {8, 29, "de"}}));
  EXPECT_EQ(gExpY, 54);
  EXPECT_EQ(gExpX, 8);
  // Only the cells of "abc" were erased: the trailing blanks were dropped.
  EXPECT_EQ(kwtest::ColorAt(page().Image(), 56, 20), kRed);
  EXPECT_NE(kwtest::ColorAt(page().Image(), 54, 20), kRed);
}

TEST_F(ExpRichTextTest, ParagraphWrapsAtTheWidth) {
  // In abcdefgh  ij klm the first ten characters end in two blanks, so the break falls there and
  // both blanks are trimmed.
  gWrapWidth = 10;
  struct Case {
    std::string text;
    Placed placed;
    int lines;
  };
  const std::vector<Case> cases = {
      {"abcd efgh ijkl", {{8, 4, "abcd efgh"}, {8, 29, "ijkl"}}, 2},
      {"abcdefgh  ij klm", {{8, 4, "abcdefgh"}, {8, 29, "ij klm"}}, 2},
      {"ab" + CR + CR + "cd   ", {{8, 4, "ab"}, {8, 54, "cd"}}, 3},
      {"ab" + CR + "   ", {{8, 4, "ab"}}, 2},
  };
  for (const Case& c : cases) {
    page().Cls();
    ExpSetTextPos(1, 1);
    ExpPrintParagraph(c.text);
    Placed drawn;
    // Empty prints are left out of the comparison, so a blank line shows only in the cursor
    // position.
    for (const auto& p : Lines(page()))
      if (!std::get<2>(p).empty()) drawn.push_back(p);
    EXPECT_EQ(drawn, c.placed) << c.text;
    // ab, two returns and cd make three lines, so y = 4 + 25 * 3 = 79.
    EXPECT_EQ(gExpY, 4 + 25 * c.lines) << c.text;
  }
}

// ---- Splitting and expanding ------------------------------------------------------------------

TEST(SplitLinesAtReturns, SplitsEveryGivenLine) {
  struct Case {
    std::vector<std::string> lines;  // entry 0 unused
    int n;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"", "a" + CR + "b" + CR}, 1, {"a", "b", " "}},
      {{"", "abc"}, 1, {"abc"}},
      {{"", "a" + CR + "b", "c"}, 2, {"a", "b", "c"}},
      {{"", "x", "y"}, 1, {"x"}},
      {{"", CR}, 1, {"", " "}},
      {{"", "a" + CR + CR + "b"}, 1, {"a", "", "b"}},
      {{"", "a" + CR + CR}, 1, {"a", "", " "}},
      {{""}, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLinesAtReturns(c.lines, c.n), c.want) << c.lines.back();

  // At most 20 lines; the rest are left out.
  std::string many = "1";
  for (int i = 2; i <= 25; ++i) many += CR + std::to_string(i);
  const std::vector<std::string> split = SplitLinesAtReturns({"", many}, 1);
  ASSERT_EQ(split.size(), 20u);
  EXPECT_EQ(split.back(), "20");
}

TEST(ExpandExponentCodes, TurnsCodesIntoCaretRuns) {
  // Adjacent codes merge into one caret-delimited run, and an empty caret pair in the input
  // disappears. Characters that are not codes, carets included, pass through unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x" + Chr(145) + Chr(146), "x^23^"},
      {"a^^b", "ab"},
      {Chr(157), "^+^"},
      {Chr(130), "^-^"},
      {Chr(143) + Chr(152), "^09^"},
      {"x" + Chr(153) + Chr(157) + Chr(154), "x^m+n^"},
      {Chr(155) + Chr(156) + Chr(144), "^p.1^"},
      {"2" + Chr(179) + "x" + Chr(180), "2^(^x^)^"},
      {"10" + Chr(130) + Chr(147) + " m", "10^-4^ m"},
      {"plain text", "plain text"},
      {Chr(249) + Chr(253) + "^2^", Chr(249) + Chr(253) + "^2^"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(ExpandExponentCodes(in), want);
}

}  // namespace

}  // namespace richtext_test
