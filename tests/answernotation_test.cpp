// Notation inside the answer boxes: exponents, stacked fractions, radicals and symbol figures,
// read from each box's transcript and pixels.
#include "support/TestSupport.h"

#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <tuple>
#include <vector>

namespace answernotation_test {

using namespace display;
using kwtest::AllPixels;
using kwtest::ColorAt;
using kwtest::CountPixels;
using platform::Chr;
using platform::ProgramEnded;
using platform::Surface;

namespace {

using namespace platform::palette;
// The colour an answer box shows where nothing is drawn; pixel checks below compare untouched
// areas, such as the pixel just past a fraction bar, against it.
constexpr long kAnswerGround = platform::kLightCyan;

using Entry = std::tuple<int, int, std::string>;

class AnswerNotation : public kwtest::ProblemFormTest {
 protected:
  void SetUp() override {
    ProblemFormTest::SetUp();
    // Five boxes of 300 x 50 inner pixels, the choice cursor right of the icon.
    gChoiceCount = 5;
    picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 54, 27);
    ShowAnswerBoxes();
    // LocateAnswer takes the row before the column, so every box's cursor starts at x 55, y 12,
    // the origin that the expected entries count from.
    for (int k = 1; k <= 5; ++k) LocateAnswer(k, 12, 55);
  }
  // Boxes are indexed by their number, 1 to 5, straight into picAnswer.
  Surface& box(int i) { return *form().picAnswer[static_cast<size_t>(i)]; }
  // Flattens the transcript into (x, y, text) tuples so one EXPECT_EQ checks every piece, its
  // place and the order in which pieces were printed.
  std::vector<Entry> Printed(int i) {
    std::vector<Entry> out;
    for (const auto& e : box(i).Transcript().Printed()) out.emplace_back(e.x, e.y, e.text);
    return out;
  }
  void ExpectCursor(int i, int x, int y) {
    EXPECT_EQ(gAnswerCursorX[static_cast<size_t>(i)], x);
    EXPECT_EQ(gAnswerCursorY[static_cast<size_t>(i)], y);
  }
};

// The "x" stays at (55, 12) and the raised "2" moves with the size. For example, size 12 puts it
// at (71, 5) and size 10 at (72, 13). The cursor still ends at 87, two 16-pixel cells from 55.
TEST_F(AnswerNotation, ExponentCharactersSitByTheirSize) {
  const struct {
    int size;
    int x, y;
  } cases[] = {{10, 72, 13}, {11, 71, 12}, {12, 71, 5}, {13, 71, 12}, {14, 71, 12}, {15, 71, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    box(1).Cls();
    LocateAnswer(1, 12, 55);
    vqPrintExponentExpression(1, "x^2^", c.size);
    EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 12, "x"}, {c.x, c.y, "2"}}));
    ExpectCursor(1, 87, 12);
    // After the call the box is back at 20 points, so the exponent size does not carry over into
    // later printing.
    EXPECT_DOUBLE_EQ(box(1).FontSize(), platform::SnapPoints(20));
  }
}

TEST_F(AnswerNotation, EachCaretPairRaisesItsOwnCharacters) {
  // Each caret pair raises only its own characters: a and b each take y 5, as size 12 does above,
  // and c drops back to 12; each character advances 16 pixels.
  vqPrintExponentExpression(1, "^a^^b^c", 12);
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 5, "a"}, {71, 5, "b"}, {87, 12, "c"}}));
  ExpectCursor(1, 103, 12);
}

TEST_F(AnswerNotation, TextWithoutCaretsPrintsInOnePiece) {
  vqPrintExponentExpression(1, "2x + 1", 14);
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 12, "2x + 1"}}));
  // With no caret the text is a single transcript entry, and the cursor moves by its six 16-pixel
  // cells.
  ExpectCursor(1, 55 + 6 * 16, 12);
}

TEST_F(AnswerNotation, OddCaretCountShowsItsMessageAndEndsHavingDrawnNothing) {
  // The image is copied before the call so the comparison afterwards catches any pixel drawn.
  const QImage before = box(1).Image().copy();
  try {
    vqPrintExponentExpression(1, "A^", 14);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& e) {
    // This stop closes files first, unlike the fraction-format stop further down.
    EXPECT_TRUE(e.closedFiles);
  }
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text,
            "An incorrect number of ^ characters appears in the string \r\nsupplied to SUB vqPrintExponentExpression");
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  EXPECT_EQ(box(1).Image(), before);
  EXPECT_TRUE(box(1).Transcript().Printed().empty());
}

// These calls end the program with no message: exponent sizes 9 and 16, which lie outside the 10
// to 15 tried above, and one or three backticks in a radical.
TEST_F(AnswerNotation, SilentStops) {
  const struct {
    const char* name;
    void (*call)();
  } cases[] = {
      {"exponent size 9", [] { PrintAnswerSuperscript(1, "2", 9); }},
      {"exponent size 16", [] { PrintAnswerSuperscript(1, "2", 16); }},
      {"one backtick", [] { PrintAnswerRadicalExpression(1, "2`3"); }},
      {"three backticks", [] { PrintAnswerRadicalExpression(1, "`2`3`"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.call(), ProgramEnded);
    EXPECT_TRUE(box(1).Transcript().Printed().empty());
  }
  // Messages are checked once, after all four cases, so this proves that none of them showed one.
  EXPECT_TRUE(seams.messages.empty());
}

TEST_F(AnswerNotation, FractionStacksOnItsBar) {
  LocateAnswerCell(1, 2, 4);
  PrintAnswerFraction(1, "1", "12");
  const QImage& img = box(1).Image();
  EXPECT_TRUE(AllPixels(img, 48, 39, 79, 41, kBlack));
  // Counting one pixel wider on every side proves nothing black lies around the bar: exactly 32 by
  // 3 pixels.
  EXPECT_EQ(CountPixels(img, 47, 38, 80, 42, kBlack), 32 * 3);
  // The bar takes the wider part's width, 2 cells or 32 pixels. "1" is centred over it at 48 + (32
  // - 16) / 2 = 56. The cursor then sits just past the bar at x 80, y 25.
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{56, 0, "1"}, {48, 50, "12"}}));
  ExpectCursor(1, 80, 25);
}

// The minimum width is in 16-pixel cells. For example, 3.0 gives a 48-pixel bar ending at 95 with
// "1" centred at 64. A minimum of 1 below the text's 2 cells is ignored. Carets do not count, so
// "x^2^" measures 2 cells.
TEST_F(AnswerNotation, FractionWidthAndCentring) {
  const struct {
    const char* name;
    const char* num;
    const char* den;
    std::optional<double> minWidth;
    int barEnd;
    std::vector<Entry> printed;
    int cursorX;
  } cases[] = {
      {"minimum width", "1", "2", 3.0, 95, {{64, 0, "1"}, {64, 50, "2"}}, 96},
      {"minimum below the width", "10", "3", 1.0, 79, {{48, 0, "10"}, {56, 50, "3"}}, 80},
      {"carets do not count", "x^2^", "4", std::nullopt, 79, {{48, 0, "x"}, {64, 0, "2"}, {56, 50, "4"}}, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box(1).Cls();
    LocateAnswerCell(1, 2, 4);
    PrintAnswerFraction(1, c.num, c.den, c.minWidth);
    EXPECT_TRUE(AllPixels(box(1).Image(), 48, 39, c.barEnd, 41, kBlack));
    EXPECT_EQ(ColorAt(box(1).Image(), c.barEnd + 1, 40), kAnswerGround);
    EXPECT_EQ(Printed(1), c.printed);
    ExpectCursor(1, c.cursorX, 25);
  }
}

// The spaces are trimmed from both parts, so each part is one cell and the bar runs 48 to 63.
TEST_F(AnswerNotation, FractionTextTrimsBothParts) {
  LocateAnswerCell(1, 2, 4);
  PrintAnswerFractionText(1, " 3 / 8 ");
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{48, 0, "3"}, {48, 50, "8"}}));
  EXPECT_TRUE(AllPixels(box(1).Image(), 48, 39, 63, 41, kBlack));
  ExpectCursor(1, 64, 25);
}

TEST_F(AnswerNotation, FractionTextWithAnEmptyPartShowsItsMessage) {
  for (const char* text : {"3/", "/8", " / "}) {
    SCOPED_TRACE(text);
    // Cleared on each pass because every case must show exactly one message of its own.
    seams.messages.clear();
    try {
      PrintAnswerFractionText(1, text);
      FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
      EXPECT_FALSE(e.closedFiles);
    }
    ASSERT_EQ(seams.messages.size(), 1u);
    // The message repeats the text as given, untrimmed, and the program ends without closing
    // files.
    EXPECT_EQ(seams.messages[0].text, std::string("Fraction format incorrect: ") + text);
    EXPECT_TRUE(box(1).Transcript().Printed().empty());
  }
}

TEST_F(AnswerNotation, RadicalSignOverbarAndRadicand) {
  // The text before the first backtick prints plainly. The radical sign Chr(133) takes the next
  // cell, then the radicand follows, and the overbar covers the sign and radicand up to the cursor
  // at 103.
  PrintAnswerRadicalExpression(1, "2`3`");
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 12, "2"}, {71, 12, Chr(133)}, {87, 12, "3"}}));
  ExpectCursor(1, 103, 12);
  // The overbar's top lands on a half pixel (9.5): rows 10 and 11 are black either way.
  const QImage& img = box(1).Image();
  EXPECT_TRUE(AllPixels(img, 85, 10, 102, 11, kBlack));
  EXPECT_EQ(ColorAt(img, 103, 10), kAnswerGround);
  EXPECT_EQ(ColorAt(img, 103, 11), kAnswerGround);
}

TEST_F(AnswerNotation, RadicalPartsInOrder) {
  const struct {
    const char* text;
    std::vector<Entry> printed;
    int cursorX;
  } cases[] = {
      {"``", {}, 55},
      {"x^2^", {{55, 12, "x"}, {71, 12, "2"}}, 87},
      {"`5`+1", {{55, 12, Chr(133)}, {71, 12, "5"}, {87, 12, "+1"}}, 119},
      {"``7", {{55, 12, "7"}}, 71},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    box(1).Cls();
    LocateAnswer(1, 12, 55);
    PrintAnswerRadicalExpression(1, c.text);
    EXPECT_EQ(Printed(1), c.printed);
    ExpectCursor(1, c.cursorX, 12);
  }
}

TEST_F(AnswerNotation, PiIsDrawnWithOnePixelLinesInTheDrawingColour) {
  box(1).SetForeColor(kRed);
  // Chr(249) is its own transcript entry in the next cell, but its figure is drawn with lines in
  // the fore colour. The offsets below count from that cell's corner at (71, 12).
  PrintAnswerText(1, "2" + Chr(249));
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 12, "2"}, {71, 12, Chr(249)}}));
  ExpectCursor(1, 87, 12);
  const int x = 71, y = 12;
  const QImage& img = box(1).Image();
  EXPECT_EQ(ColorAt(img, x + 8, y + 9), kRed);
  // The bar, both legs three pixels thick, and the feet.
  EXPECT_TRUE(AllPixels(img, x + 1, y + 8, x + 14, y + 10, kRed));
  EXPECT_TRUE(AllPixels(img, x + 3, y + 11, x + 5, y + 19, kRed));
  EXPECT_TRUE(AllPixels(img, x + 10, y + 11, x + 12, y + 19, kRed));
  EXPECT_TRUE(AllPixels(img, x + 2, y + 20, x + 6, y + 21, kRed));
  EXPECT_TRUE(AllPixels(img, x + 9, y + 20, x + 13, y + 21, kRed));
  // Between the legs and above the bar the box keeps its ground.
  EXPECT_TRUE(AllPixels(img, x + 6, y + 11, x + 9, y + 19, kAnswerGround));
  EXPECT_TRUE(AllPixels(img, x, y + 4, x + 15, y + 7, kAnswerGround));
}

TEST_F(AnswerNotation, CodeOneTwentySevenIsAnOrdinaryCharacter) {
  box(1).SetForeColor(kRed);
  PrintAnswerText(1, "a" + Chr(127));
  // Code 127 stays in the same run as "a" and moves the cursor by two ordinary cells, to 87.
  EXPECT_EQ(Printed(1), (std::vector<Entry>{{55, 12, "a" + Chr(127)}}));
  ExpectCursor(1, 87, 12);
  // The lesson's triangle would cross its cell at y + 22; nothing is drawn there.
  EXPECT_EQ(CountPixels(box(1).Image(), 72, 14, 86, 37, kRed), 0);
}

TEST_F(AnswerNotation, SymbolRunsAndPlainRunsShareTheCursor) {
  // Symbol codes 221 and 248 split the text into runs, each printed as its own entry. "10" takes
  // 32 pixels, so Chr(248) lands at 119 and the cursor ends at 151.
  PrintAnswerText(1, "x" + Chr(221) + "10" + Chr(248) + "y");
  EXPECT_EQ(Printed(1), (std::vector<Entry>{
                            {55, 12, "x"}, {71, 12, Chr(221)}, {87, 12, "10"}, {119, 12, Chr(248)}, {135, 12, "y"}}));
  ExpectCursor(1, 151, 12);
}

}  // namespace

}  // namespace answernotation_test
