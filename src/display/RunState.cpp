#include "display/RunState.h"

#include "display/DisplayState.h"
#include "display/frmVNK.h"
#include "platform/RunState.h"

namespace display {

namespace {
// Constructed after the variables it keeps, so it holds their start values.
const platform::RunState kStart{
    gCellWidth, gCellHeight, gLessonMarginX, gLessonMarginY, gScreenColumns, gLessonX, gLessonY,
    gLessonCol, gLessonRow, gInline, gLessonTextColor, gExpX, gExpY, gExpCol, gExpRow, gExpHeadX,
    gExpHeadY, gWrapWidth, gExpNoErase, gBrush, gExpInline, gLessonWrapOverride, gLessonWrapWidth,
    gLessonRichBusy, gExpRichBusy, gLessonGlueNext, gExpGlueNext, gLessonGlueSegment, gExpGlueSegment,
    gLessonSupSegment, gExpSupSegment, gSegmentText, gExpTextColor, gExpCharWidth, gExpLineHeight,
    gExpMarginX, gSplitLines, gFracNumerator, gFracDenominator, gAnswerLayoutType, gAnswerRow1,
    gAnswerCol1, gAnswerCol2, gAnswerCol3, gAnswerBoxWidth, gAnswerBoxHeight, gAnswerBoxGap,
    gAnswerFontName, gAnswerFontSize, gAnswerYOffset, gChoiceCount, gAnswerCursorX, gAnswerCursorY,
    gAnswerColumn, gAnswerRow};
}  // namespace

void ResetRunState() {
  UnloadFrmVNK();
  kStart.Restore();
}

}  // namespace display
