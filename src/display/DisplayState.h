#pragma once
// Module-level state of the problem display engine: the grid metrics, the cursors of the lesson
// panel, the explanation page, its heading box and the answer boxes, and the printer flags.
#include "platform/Palette.h"

#include <array>
#include <string>

namespace display {

// Lesson grid metrics, set when the problem form loads.
inline int gCellWidth = 16;
inline int gCellHeight = 25;
inline int gLessonMarginX = 16;
inline int gLessonMarginY = 5;
// Lesson line width in columns, set at start-up.
inline int gScreenColumns = 40;

// Lesson cursor (pixels of pnlLesson) and its cell, written by UpdateCellPos only.
inline int gLessonX = 0;
inline int gLessonY = 0;
inline float gLessonCol = 0;
inline float gLessonRow = 0;
inline int gInline = 0;
inline long gLessonTextColor = platform::kWhite;

// Explanation page cursor (pixels of picExpWindowScrolling) and its cell.
inline int gExpX = 0;
inline int gExpY = 0;
inline float gExpCol = 0;
inline float gExpRow = 0;
// Heading-box cursor.
inline int gExpHeadX = 0;
inline int gExpHeadY = 0;
// Explanation wrap width in characters, set by each problem module.
inline int gWrapWidth = 38;

// 1: ExpDrawString draws over what is there instead of erasing first.
inline int gExpNoErase = 0;
// Handle of the erase brush while one exists (kept for the record; the fill needs none).
inline long gBrush = 0;

// Rich-text printer flags, one set per window (Exp... for the explanation page).
inline int gExpInline = 0;
inline int gLessonWrapOverride = 0;
inline float gLessonWrapWidth = 40;
inline int gLessonRichBusy = 0;
inline int gExpRichBusy = 0;
inline bool gLessonGlueNext = false;
inline bool gExpGlueNext = false;
inline bool gLessonGlueSegment = false;
inline bool gExpGlueSegment = false;
inline int gLessonSupSegment = 0;
inline int gExpSupSegment = 0;
inline std::string gSegmentText;
// Explanation metrics, set by the explanation window's layout.
inline long gExpTextColor = platform::kBlack;
inline int gExpCharWidth = 16;
inline int gExpLineHeight = 25;
inline int gExpMarginX = 8;
// Lines produced by SplitLinesAtReturns, entries 1..20.
inline std::array<std::string, 21> gSplitLines{};

// Parts of the last fraction text split by SplitFractionText.
inline std::string gFracNumerator;
inline std::string gFracDenominator;

// Answer-box layout, written by picAnswerSetParameters, read by ShowAnswerBoxes.
inline int gAnswerLayoutType = 2;
inline double gAnswerRow1 = 0;
inline double gAnswerCol1 = 0;
inline double gAnswerCol2 = 0;
inline double gAnswerCol3 = 0;
inline double gAnswerBoxWidth = 0;
inline double gAnswerBoxHeight = 0;
inline double gAnswerBoxGap = 0;
inline std::string gAnswerFontName = "Courier New";
inline double gAnswerFontSize = 20;
inline double gAnswerYOffset = 0;
// Number of answer boxes of the current problem; 0 = not set.
inline int gChoiceCount = 0;

// One text cursor per answer box (1..5) and its cell, written by UpdateAnswerCell only.
inline std::array<int, 6> gAnswerCursorX{};
inline std::array<int, 6> gAnswerCursorY{};
inline std::array<float, 6> gAnswerColumn{};
inline std::array<float, 6> gAnswerRow{};

}  // namespace display
