// The lesson panel as a 40-column text screen, the explanation page's line printers and the
// explanation heading box: cursors, line breaks and wrapping, read from the transcripts.
#include "support/TestSupport.h"

#include "platform/Surface.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace textscreen_test {

namespace {

using namespace display;
using platform::Chr;
using Entry = platform::Transcript::Entry;

// A carriage return is the separator PrintText and PrintLine split their text on; ExpPrintLine
// passes it through as ordinary text.
const std::string CR = "\r";

// Transcript entries as (x, y, text) triples, for one comparison per case.
std::vector<std::tuple<int, int, std::string>> Lines(const platform::Surface& s) {
  // Entries stay in the order the surface printed them, so one comparison checks both what each
  // piece said and where each piece started.
  std::vector<std::tuple<int, int, std::string>> out;
  for (const Entry& e : s.Transcript().Printed()) out.emplace_back(e.x, e.y, e.text);
  return out;
}

std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

// The fixture leaves the lesson cursor at pixel (16, 30), row 3, column 1, which is where the
// first PrintText below prints.
class TextScreenTest : public kwtest::ProblemFormTest {};

// ---- Cursors ----------------------------------------------------------------------------------

TEST_F(TextScreenTest, SetTextPosMapsCellsToPixels) {
  struct Case {
    double row, col;
    int x, y;
  };
  // Pixels follow x = 16 * col and y = 5 + 25 * (row - 2), with a half pixel rounded to even: row
  // 3.5 gives 42.5 and lands on 42, row 4.5 gives 67.5 and lands on 68, and row 5.5 gives 92.5 and
  // lands on 92.
  for (const Case& c : {Case{2, 1, 16, 5}, Case{3, 1, 16, 30}, Case{3.5, 1.5, 24, 42}, Case{4.5, 2, 32, 68},
                        Case{5.5, 1, 16, 92}, Case{20, 40, 640, 455}}) {
    SetTextPos(c.row, c.col);
    EXPECT_EQ(gLessonX, c.x) << c.row << "," << c.col;
    EXPECT_EQ(gLessonY, c.y) << c.row << "," << c.col;
  }
}

TEST_F(TextScreenTest, UpdateCellPosInvertsSetTextPos) {
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{7, 12}, {2, 1}, {18, 40}}) {
    SetTextPos(row, col);
    // UpdateCellPos recomputes gLessonRow and gLessonCol from the pixel cursor, so a whole cell
    // comes back exactly.
    UpdateCellPos();
    EXPECT_EQ(gLessonRow, row);
    EXPECT_EQ(gLessonCol, col);
  }
  // From a pixel that is not on a whole cell, the inverse is fractional: col = 24 / 16 = 1.5 and
  // row = (42 + 45) / 25 = 3.48. The row 3.5 that was rounded on the way in is not recovered.
  gLessonX = 24;
  gLessonY = 42;
  UpdateCellPos();
  EXPECT_FLOAT_EQ(gLessonCol, 1.5f);
  EXPECT_FLOAT_EQ(gLessonRow, 3.48f);
}

TEST_F(TextScreenTest, ExplanationCursor) {
  // The explanation page keeps its own cursor, with x = 16 * col - 8 and y = 4 + 25 * (row - 1).
  // So cell (1, 1) is pixel (8, 4), and row 3.5 gives 66.5.
  ExpSetTextPos(1, 1);
  EXPECT_EQ(gExpX, 8);
  EXPECT_EQ(gExpY, 4);
  ExpSetTextPos(3.5, 2.5);
  EXPECT_EQ(gExpX, 32);
  EXPECT_EQ(gExpY, 66);  // 66.5 to even
  // The inverse gives col = (32 + 8) / 16 = 2.5 and row = (66 - 4) / 25 + 1 = 3.48.
  ExpUpdateCellPos();
  EXPECT_FLOAT_EQ(gExpCol, 2.5f);
  EXPECT_FLOAT_EQ(gExpRow, 3.48f);
}

TEST_F(TextScreenTest, AdvanceLinesRoundsHalfLinesToEven) {
  struct Case {
    int fromY;
    double n;
    int y;
  };
  // Each line is 25 pixels, and a half pixel rounds to even: 30 + 12.5 = 42.5 becomes 42, but 5 +
  // 12.5 = 17.5 becomes 18. A negative count moves the cursor up.
  for (const Case& c : {Case{30, 0.5, 42}, Case{5, 0.5, 18}, Case{30, 1, 55}, Case{30, 1.5, 68}, Case{55, -1, 30}}) {
    gLessonX = 200;
    gLessonY = c.fromY;
    AdvanceLines(c.n);
    // Every advance also returns x to column 1 (pixel 16), whatever x was before.
    EXPECT_EQ(gLessonX, 16);
    EXPECT_EQ(gLessonY, c.y) << c.fromY << " + " << c.n;
  }
  // Advancing only moves the cursor; nothing reaches the transcript.
  EXPECT_TRUE(lesson().Transcript().Printed().empty());
  gLessonY = 30;
  // With no count, AdvanceLines moves one whole line.
  AdvanceLines();
  EXPECT_EQ(gLessonY, 55);
}

// ---- PrintLine and PrintText ------------------------------------------------------------------

TEST_F(TextScreenTest, PrintLineCutsHardAtColumn40) {
  struct Case {
    double col;
    int length;
    std::vector<std::tuple<int, int, std::string>> lines;
    int endY;
  };
  // Column 40 is the last column on a line. From column 31 (pixel 496) only ten characters fit
  // before the rest goes to column 1 of the next line. Each line printed adds 25 to the final y.
  const std::vector<Case> cases = {
      {1, 40, {{16, 30, Repeat(40, 'a')}}, 55},
      {1, 41, {{16, 30, Repeat(40, 'a')}, {16, 55, "a"}}, 80},
      {31, 15, {{496, 30, Repeat(10, 'a')}, {16, 55, Repeat(5, 'a')}}, 80},
      {1, 85, {{16, 30, Repeat(40, 'a')}, {16, 55, Repeat(40, 'a')}, {16, 80, Repeat(5, 'a')}}, 105},
  };
  for (const Case& c : cases) {
    // Cls empties the transcript between cases, so Lines sees only the current case.
    lesson().Cls();
    SetTextPos(3, c.col);
    PrintLine(Repeat(c.length, 'a'));
    EXPECT_EQ(Lines(lesson()), c.lines) << c.length << " from column " << c.col;
    EXPECT_EQ(gLessonX, 16);
    EXPECT_EQ(gLessonY, c.endY);
  }
}

TEST_F(TextScreenTest, CursorPastTheLastColumnStartsANewLine) {
  // Column 42 already lies beyond column 40, so PrintLine moves down a line before printing
  // anything.
  SetTextPos(3, 42);
  PrintLine("abc");
  EXPECT_EQ(Lines(lesson()), (std::vector<std::tuple<int, int, std::string>>{{16, 55, "abc"}}));
  EXPECT_EQ(gLessonY, 80);
}

TEST_F(TextScreenTest, PrintTextStaysOnTheLine) {
  PrintText("ab");
  // PrintText leaves the cursor behind the text at 16 pixels per character (16 + 2 * 16 = 48), on
  // the same row, and gInline reads 0 afterwards.
  EXPECT_EQ(gLessonX, 48);
  EXPECT_EQ(gLessonY, 30);
  EXPECT_EQ(gInline, 0);
  PrintText("c");
  EXPECT_EQ(Lines(lesson()), (std::vector<std::tuple<int, int, std::string>>{{16, 30, "ab"}, {48, 30, "c"}}));
}

TEST_F(TextScreenTest, CarriageReturnsSplitTheText) {
  // Inline, the lines follow one another on the same line.
  PrintText("a" + CR + "b");
  // Each piece between carriage returns is printed on the same row, starting where the previous
  // piece ended.
  EXPECT_EQ(Lines(lesson()), (std::vector<std::tuple<int, int, std::string>>{{16, 30, "a"}, {32, 30, "b"}}));
  EXPECT_EQ(gLessonX, 48);
  EXPECT_EQ(gLessonY, 30);

  // A final carriage return gives a last, empty line: three newlines in all.
  lesson().Cls();
  SetTextPos(3, 1);
  // PrintLine moves down after every piece, including the empty piece after the final return: 30 +
  // 3 * 25 = 105.
  PrintLine("a" + CR + "b" + CR);
  EXPECT_EQ(Lines(lesson()), (std::vector<std::tuple<int, int, std::string>>{{16, 30, "a"}, {16, 55, "b"}}));
  EXPECT_EQ(gLessonX, 16);
  EXPECT_EQ(gLessonY, 105);
}

TEST_F(TextScreenTest, PrintLineLeavesOutAnEleventhLine) {
  std::string text;
  // This builds twelve one-letter pieces, a to l, separated by carriage returns.
  for (char c = 'a'; c <= 'l'; ++c) text += std::string(1, c) + (c == 'l' ? "" : CR);  // 12 lines
  SetTextPos(2, 1);
  PrintLine(text);
  // Only the first ten pieces reach the transcript, the last of them j, and the cursor moves
  // exactly ten lines, from y = 5 to y = 255.
  ASSERT_EQ(lesson().Transcript().Printed().size(), 10u);
  EXPECT_EQ(lesson().Transcript().Printed().back().text, "j");
  EXPECT_EQ(gLessonY, 5 + 10 * 25);
}

// ---- Explanation page -------------------------------------------------------------------------

class ExpTextTest : public kwtest::ProblemFormTest {
 protected:
  // Each test starts on the shown explanation page with the cursor at cell (1, 1), pixel (8, 4).
  void SetUp() override {
    ProblemFormTest::SetUp();
    ShowExplanationPage();
    ExpSetTextPos(1, 1);
  }
};

TEST_F(ExpTextTest, ExpPrintLineWrapsAtTheLastBlankWithinTheWidth) {
  struct Case {
    int width;
    std::string text;
    std::vector<std::tuple<int, int, std::string>> lines;
  };
  // A line breaks at the last blank among its first width characters, and that blank is dropped.
  // The first ten characters of "ab  cd   efgh" are "ab  cd   e", whose last blank is the ninth
  // character, so the line is the eight characters before it.
  const std::vector<Case> cases = {
      {10, "abcd efgh ijkl", {{8, 4, "abcd efgh"}, {8, 29, "ijkl"}}},
      {10, "abcdefghij", {{8, 4, "abcdefghij"}}},
      // Blanks other than the one broken at are kept.
      {10, "ab  cd   efgh", {{8, 4, "ab  cd  "}, {8, 29, "efgh"}}},
      // A word longer than the width is cut hard.
      {10, "abcdefghijklmnop", {{8, 4, "abcdefghij"}, {8, 29, "klmnop"}}},
  };
  for (const Case& c : cases) {
    page().Cls();
    // gWrapWidth is a character count set per case, and the cursor goes back to the page's start
    // each time.
    gWrapWidth = c.width;
    ExpSetTextPos(1, 1);
    ExpPrintLine(c.text);
    EXPECT_EQ(Lines(page()), c.lines) << c.text;
    EXPECT_EQ(gExpX, 8);
    // After the last line, the cursor sits at column 1 of the next row, 25 pixels per line below y
    // = 4.
    EXPECT_EQ(gExpY, 4 + 25 * static_cast<int>(c.lines.size()));
  }
}

TEST_F(ExpTextTest, ExpPrintTextEndsBehindTheText) {
  // ExpPrintText prints without a newline and ends behind the text, at 8 + 3 * 16 = 56.
  ExpPrintText("abc");
  EXPECT_EQ(gExpX, 56);
  EXPECT_EQ(gExpY, 4);
  gWrapWidth = 10;
  ExpPrintText("ab cdefghij klm");  // from column 4 the wrap still counts from the text's start
  // The first ten characters, "ab cdefghi", break at their blank, so "ab" is printed at x = 56.
  // "cdefghij klm" then breaks again at its blank, and every piece after the first starts at
  // column 1.
  EXPECT_EQ(Lines(page()), (std::vector<std::tuple<int, int, std::string>>{
                               {8, 4, "abc"}, {56, 4, "ab"}, {8, 29, "cdefghij"}, {8, 54, "klm"}}));
  EXPECT_EQ(gExpX, 8 + 48);
  EXPECT_EQ(gExpY, 54);
}

TEST_F(ExpTextTest, ExpPrintLineDoesNotReadCarriageReturns) {
  gWrapWidth = 20;
  // The carriage return stays inside the single printed entry, and the cursor moves only one line:
  // 4 + 25 = 29.
  ExpPrintLine("ab" + CR + "cd");
  ASSERT_EQ(page().Transcript().Printed().size(), 1u);
  EXPECT_EQ(page().Transcript().Printed()[0].text, "ab" + CR + "cd");
  EXPECT_EQ(gExpY, 29);
}

TEST_F(ExpTextTest, FontSizeHelpers) {
  // Sizes in this file read back as multiples of 0.75. Since 18 is one, it reads back unchanged,
  // and ExpRestoreFontSize returns the page to 20.25.
  ExpSetFontSize(18);
  EXPECT_EQ(page().FontSize(), 18);
  ExpRestoreFontSize();
  EXPECT_EQ(page().FontSize(), 20.25);
}

// ---- Lesson font and colour -------------------------------------------------------------------

TEST_F(TextScreenTest, FontAndColourRoutines) {
  // SetLessonFont sets name, bold and size together and turns italic off, as the italic set in
  // between shows. Size 14 reads back as 14.25.
  SetLessonFont("Arial", false, 12);
  lesson().SetFontItalic(true);
  SetLessonFont("Times New Roman", true, 14);
  EXPECT_EQ(lesson().FontName(), "Times New Roman");
  EXPECT_TRUE(lesson().FontBold());
  EXPECT_FALSE(lesson().FontItalic());
  EXPECT_EQ(lesson().FontSize(), 14.25);

  // The colour goes both to the surface and to gLessonTextColor.
  SetLessonColor(platform::kGreen);
  EXPECT_EQ(lesson().ForeColor(), platform::kGreen);
  EXPECT_EQ(gLessonTextColor, platform::kGreen);

  // A size of 10 reads back as 9.75, and RestoreFontSize returns to 20.25.
  SetFontSize(10);
  EXPECT_EQ(lesson().FontSize(), 9.75);
  RestoreFontSize();
  EXPECT_EQ(lesson().FontSize(), 20.25);

  // ResetLessonFont puts back bold Courier New at 20.25 in white, on the surface and in
  // gLessonTextColor alike.
  ResetLessonFont();
  EXPECT_EQ(lesson().FontName(), "Courier New");
  EXPECT_TRUE(lesson().FontBold());
  EXPECT_EQ(lesson().FontSize(), 20.25);
  EXPECT_EQ(lesson().ForeColor(), platform::kWhite);
  EXPECT_EQ(gLessonTextColor, platform::kWhite);
}

}  // namespace

}  // namespace textscreen_test
