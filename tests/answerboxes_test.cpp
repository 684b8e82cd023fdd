// The answer boxes: their layouts on the form in twips, their letter icons, the cursor of each box
// and plain text printed at it.
#include "support/TestSupport.h"

#include "display/PictureStore.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

#include <QLabel>

namespace answerboxes_test {

using namespace display;
using kwtest::AllPixels;
using kwtest::ColorAt;
using platform::ProgramEnded;
using platform::Surface;

namespace {

// Answer boxes are cleared to light cyan, so any pixel that still has this colour was never drawn
// on.
constexpr long kAnswerGround = platform::kLightCyan;

// Fixture for the answer boxes of the problem form; `box(i)` takes `picAnswer` at index i itself,
// so boxes 1 to 5 are `box(1)` to `box(5)`.
class AnswerLayout : public kwtest::ProblemFormTest {
 protected:
  Surface& box(int i) { return *form().picAnswer[static_cast<size_t>(i)]; }
  // The usual two-column layout; heightPx is the outer height (inner + 4).
  void ShowBoxes(int count, double heightPx = 54) {
    // The box count must be set before `ShowAnswerBoxes`, which shows only that many boxes.
    gChoiceCount = count;
    // Type 2 puts row 1 at 16.5, columns 1 and 21, width 19 and a 27-pixel gap between rows.
    picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, heightPx, 27);
    ShowAnswerBoxes();
  }
};

// Each case holds the layout's inputs and the left, top and size in twips expected for boxes 1 to
// 5.
struct LayoutCase {
  const char* name;
  int type;
  double row1, col1, col2, col3, width, height, gap;
  double left[5], top[5];
  double boxWidth, boxHeight;
};

// Columns are 1500 + 240·n twips and pixels are 15 twips, so width 19 gives 4560 and height 50
// gives 750. In two columns, row 2 is 750 + 27·15 = 1155 below row 1. In the centred cases box 5
// starts at col2 minus half the width: 21 − 6 = 15 gives 5100, and 21 − 5.5 gives 5220.
TEST_F(AnswerLayout, LayoutTypesPlaceAllFiveBoxesInTwips) {
  // clang-format off
  const LayoutCase cases[] = {
      {"two columns", 2, 16.5, 1, 21, 0, 19, 50, 27,
       {1740, 6540, 1740, 6540, 1740}, {5572.5, 5572.5, 6727.5, 6727.5, 7882.5}, 4560, 750},
      {"box 5 centred, even width", 3, 16.5, 1, 21, 0, 12, 50, 27,
       {1740, 6540, 1740, 6540, 5100}, {5572.5, 5572.5, 6727.5, 6727.5, 7882.5}, 2880, 750},
      {"box 5 centred, odd width", 3, 16.5, 1, 21, 0, 11, 50, 27,
       {1740, 6540, 1740, 6540, 5220}, {5572.5, 5572.5, 6727.5, 6727.5, 7882.5}, 2640, 750},
      {"three in a row", 4, 16.5, 3, 16, 29, 10, 90, 20,
       {2220, 5340, 8460, 2220, 5340}, {5572.5, 5572.5, 5572.5, 7222.5, 7222.5}, 2400, 1350},
      {"one column", 1, 11.5, 3, 0, 0, 35, 43, 9,
       {2220, 2220, 2220, 2220, 2220}, {3697.5, 4477.5, 5257.5, 6037.5, 6817.5}, 8400, 645},
  };
  // clang-format on
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All five boxes are shown in every case, so each one can be checked.
    gChoiceCount = 5;
    picAnswerSetParameters(c.type, c.row1, c.col1, c.col2, c.col3, c.width, c.height, c.gap);
    ShowAnswerBoxes();
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(box(k).Left(), c.left[k - 1]);
      EXPECT_DOUBLE_EQ(box(k).Top(), c.top[k - 1]);
      EXPECT_DOUBLE_EQ(box(k).Width(), c.boxWidth);
      EXPECT_DOUBLE_EQ(box(k).Height(), c.boxHeight);
      EXPECT_TRUE(box(k).Shown());
    }
  }
  // The "select the best answer" line is visible once the boxes show.
  EXPECT_TRUE(form().lblSelectBest->isVisibleTo(form().Client()));
}

// Box 5 is still placed at its slot (col 1, third row) even though only four boxes show.
TEST_F(AnswerLayout, FourChoicesPositionBoxFiveButLeaveItHidden) {
  ShowBoxes(4, 50);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(box(k).Shown()) << k;
  EXPECT_FALSE(box(5).Shown());
  EXPECT_DOUBLE_EQ(box(5).Left(), 1740);
  EXPECT_DOUBLE_EQ(box(5).Top(), 7882.5);
  // No icon was moved into box 5: where box 4 shows its disc, box 5 keeps its ground.
  EXPECT_NE(ColorAt(box(4).Image(), 5 + 16, 6 + 16), kAnswerGround);
  // Inner height 46 puts the icon at y 6, so (21, 22) is its centre, 16 pixels into the 33-pixel
  // icon.
  EXPECT_EQ(ColorAt(box(5).Image(), 5 + 16, 6 + 16), kAnswerGround);
}

// With no choice count, the boxes are placed first and then the message ends the program, with the
// files left open.
TEST_F(AnswerLayout, UnsetChoiceCountShowsItsMessageAfterPositioning) {
  gChoiceCount = 0;
  picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 50, 27);
  try {
    ShowAnswerBoxes();
    FAIL() << "the program went on";
  } catch (const ProgramEnded& e) {
    EXPECT_FALSE(e.closedFiles);
  }
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "gChoiceCount% hasn't been set!");
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  // The positions were set before the program ended, but no box was shown.
  EXPECT_DOUBLE_EQ(box(1).Left(), 1740);
  EXPECT_DOUBLE_EQ(box(5).Top(), 7882.5);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(box(k).Shown()) << k;
}

// Types 0 and 5 end the program before any box moves, and no message is shown.
TEST_F(AnswerLayout, UnknownLayoutTypeEndsWithoutAMessage) {
  for (int type : {0, 5}) {
    SCOPED_TRACE(type);
    const double left = box(1).Left();
    gChoiceCount = 5;
    picAnswerSetParameters(type, 16.5, 1, 21, 0, 19, 50, 27);
    EXPECT_THROW(ShowAnswerBoxes(), ProgramEnded);
    EXPECT_DOUBLE_EQ(box(1).Left(), left);
    EXPECT_FALSE(box(1).Shown());
  }
  EXPECT_TRUE(seams.messages.empty());
}

// Kinds are not case-sensitive. A column is 1500 + 240·n twips (15.5 gives 5220) and a row is
// 375·n − 615 (16.5 gives 5572.5).
TEST_F(AnswerLayout, RowOrColumnInTwips) {
  const struct {
    const char* kind;
    double n, twips;
  } cases[] = {{"c", 1, 1740}, {"C", 1, 1740},      {"C", 21, 6540},  {"C", 15.5, 5220},
               {"R", 2, 135},  {"r", 16.5, 5572.5}, {"R", 3.5, 697.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RowOrColumnInTwips(c.kind, c.n), c.twips) << c.kind << c.n;
}

// Unlike the unset choice count, this refusal ends the program with the files closed.
TEST_F(AnswerLayout, RowOrColumnInTwipsRefusesOtherKinds) {
  try {
    RowOrColumnInTwips("X", 1);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& e) {
    EXPECT_TRUE(e.closedFiles);
  }
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Function RowOrColumnInTwips: Improper parameter");
}

// Each box gets its letter icon, the 33×33 square at x 100 of that letter's first picture, copied
// to x 5. The source square in the box stays ground, so the icon was moved and not drawn twice.
TEST_F(AnswerLayout, IconMovesToTheLeftEdgeCentredOnTheInnerHeight) {
  const struct {
    double outerHeight;
    int innerHeight, iconY;
  } cases[] = {{54, 50, 8}, {49, 45, 6}, {50, 46, 6}, {51, 47, 6}};
  // Each outer height is 4 more than its inner height; the case table gives the icon's top for
  // each inner height.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.innerHeight);
    ShowBoxes(5, c.outerHeight);
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      const QImage& img = box(k).Image();
      ASSERT_EQ(box(k).InnerHeightPx(), c.innerHeight);
      const QImage design = AnswerLetterPictures(k).at(0);
      bool same = true;
      for (int dy = 0; dy < 33 && same; ++dy)
        for (int dx = 0; dx < 33 && same; ++dx)
          same = ColorAt(img, 5 + dx, c.iconY + dy) == ColorAt(design, 100 + dx, dy);
      EXPECT_TRUE(same);
      EXPECT_TRUE(AllPixels(img, 100, 0, 133, 33, kAnswerGround));
      // The box is left measuring in pixels, the unit that the cursor tests use.
      EXPECT_EQ(box(k).Scaling().GetScaleMode(), platform::ScaleMode::Pixels);
    }
  }
}

// Showing the boxes again wipes the printed text and the pixels, so a new problem never shows the
// last one's answers.
TEST_F(AnswerLayout, ShowingClearsWhatWasDrawn) {
  ShowBoxes(5);
  LocateAnswer(1, 12, 55);
  PrintAnswerText(1, "old");
  box(1).FillRectPx(200, 10, 220, 30, platform::kRed);
  ShowBoxes(5);
  EXPECT_TRUE(box(1).Transcript().Printed().empty());
  EXPECT_TRUE(AllPixels(box(1).Image(), 200, 10, 219, 29, kAnswerGround));
}

// The font name is not case-sensitive ("tnr" gives Times New Roman) and the size is snapped to
// points. Box 5 is not shown, so it keeps the default Courier New.
TEST_F(AnswerLayout, LayoutFontReachesTheShownBoxesOnly) {
  const struct {
    const char* given;
    const char* name;
  } cases[] = {{"tnr", "Times New Roman"}, {"TnR", "Times New Roman"}, {"Arial", "Arial"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    for (int k = 1; k <= 5; ++k) ResetAnswerFont(k);
    gChoiceCount = 4;
    picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 50, 27, std::string(c.given), 16.0);
    EXPECT_EQ(gAnswerFontName, c.name);
    ShowAnswerBoxes();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(box(k).FontName(), c.name) << k;
      EXPECT_DOUBLE_EQ(box(k).FontSize(), platform::SnapPoints(16)) << k;
    }
    EXPECT_EQ(box(5).FontName(), "Courier New");
  }
}

// Without a font argument the layout sets the defaults, Courier New at 20, but leaves a box's own
// font alone.
TEST_F(AnswerLayout, DefaultLayoutFontLeavesTheBoxFontAlone) {
  SetAnswerFont(1, "Arial", true, 18);
  gChoiceCount = 5;
  picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 50, 27);
  EXPECT_EQ(gAnswerFontName, "Courier New");
  EXPECT_DOUBLE_EQ(gAnswerFontSize, 20);
  ShowAnswerBoxes();
  EXPECT_EQ(box(1).FontName(), "Arial");
  EXPECT_DOUBLE_EQ(box(1).FontSize(), platform::SnapPoints(18));
}

// `LocateAnswer` adds the layout's y offset, so 12 − 3 = 9. Cells are 16 pixels wide and 25 high,
// counted from 1, so cell (row 2, column 4) is at (48, 25) with no offset.
TEST_F(AnswerLayout, LocateAnswerAddsTheOffsetAndLocateAnswerCellDoesNot) {
  ShowBoxes(5);
  gChoiceCount = 5;
  picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 54, 27, std::nullopt, std::nullopt, -3.0);
  EXPECT_DOUBLE_EQ(gAnswerYOffset, -3);
  LocateAnswer(1, 12, 55);
  EXPECT_EQ(gAnswerCursorX[1], 55);
  EXPECT_EQ(gAnswerCursorY[1], 9);
  EXPECT_DOUBLE_EQ(box(1).CurrentX(), 55);
  EXPECT_DOUBLE_EQ(box(1).CurrentY(), 9);
  LocateAnswerCell(1, 2, 4);
  EXPECT_EQ(gAnswerCursorX[1], 48);
  EXPECT_EQ(gAnswerCursorY[1], 25);
  // A missing offset is 0 again.
  picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 54, 27);
  LocateAnswer(2, 12, 55);
  EXPECT_EQ(gAnswerCursorY[2], 12);
}

// `UpdateAnswerCell` turns the cursor back into a cell: column 55/16 + 1 = 4.4375 and row 12/25 +
// 1 = 1.48. Locating that cell returns (55, 12).
TEST_F(AnswerLayout, UpdateAnswerCellIsTheInverseOfLocateAnswerCell) {
  ShowBoxes(5);
  LocateAnswer(1, 12, 55);
  UpdateAnswerCell(1);
  EXPECT_FLOAT_EQ(gAnswerColumn[1], 4.4375f);
  EXPECT_FLOAT_EQ(gAnswerRow[1], 1.48f);
  gAnswerCursorX[1] = gAnswerCursorY[1] = 0;
  LocateAnswerCell(1, gAnswerRow[1], gAnswerColumn[1]);
  EXPECT_EQ(gAnswerCursorX[1], 55);
  EXPECT_EQ(gAnswerCursorY[1], 12);
  // Half a cell rounds to the even pixel: 8 and 12.5 -> 12.
  LocateAnswerCell(1, 1.5, 1.5);
  EXPECT_EQ(gAnswerCursorX[1], 8);
  EXPECT_EQ(gAnswerCursorY[1], 12);
}

// The cursor moves 16 pixels for each character whatever the font, so 17 characters move it 272.
TEST_F(AnswerLayout, PlainTextMovesTheCursorSixteenPixelsPerCharacter) {
  ShowBoxes(5);
  LocateAnswer(5, 12, 55);
  SetAnswerFont(5, "Times New Roman", true, 18);
  PrintAnswerText(5, "None of the above");
  EXPECT_EQ(gAnswerCursorX[5], 55 + 272);
  EXPECT_EQ(gAnswerCursorY[5], 12);
  ASSERT_EQ(box(5).Transcript().Printed().size(), 1u);
  EXPECT_EQ(box(5).Transcript().Printed()[0].x, 55);
  EXPECT_EQ(box(5).Transcript().Printed()[0].y, 12);
  EXPECT_EQ(box(5).Transcript().Printed()[0].text, "None of the above");
  // The proportional face really prints narrower than the cursor moves.
  EXPECT_LT(box(5).TextWidthPx("None of the above"), 272);
  // A reset gives Courier New at 20 in bold.
  ResetAnswerFont(5);
  EXPECT_EQ(box(5).FontName(), "Courier New");
  EXPECT_DOUBLE_EQ(box(5).FontSize(), platform::SnapPoints(20));
  EXPECT_TRUE(box(5).FontBold());
}

}  // namespace

}  // namespace answerboxes_test
