#pragma once
// Module-level state of the problem display engine: the grid metrics, the cursors of the lesson
// panel, the explanation page, its heading box and the answer boxes, and the printer flags. All
// of it lives in one DisplayState, each member with its start value; the engine, the problem
// cycle and the modules reach it through the names below, and ResetRunState puts it all back by
// assigning a fresh DisplayState.
#include "platform/Palette.h"

#include <array>
#include <string>

namespace display {

struct DisplayState {
  // Lesson grid metrics, set when the problem form loads.
  int cellWidth = 16;
  int cellHeight = 25;
  int lessonMarginX = 16;
  int lessonMarginY = 5;
  // Lesson line width in columns, set at start-up.
  int screenColumns = 40;

  // Lesson cursor (pixels of pnlLesson) and its cell, written by UpdateCellPos only.
  int lessonX = 0;
  int lessonY = 0;
  float lessonCol = 0;
  float lessonRow = 0;
  // 1 while a lesson print ends without a newline.
  int lessonInline = 0;
  long lessonTextColor = platform::kWhite;

  // Explanation page cursor (pixels of picExpWindowScrolling) and its cell.
  int expX = 0;
  int expY = 0;
  float expCol = 0;
  float expRow = 0;
  // Explanation wrap width in characters, set by each problem module.
  int wrapWidth = 38;
  // 1: ExpDrawString draws over what is there instead of erasing first.
  int expNoErase = 0;

  // Rich-text printer flags, one set per window (exp... for the explanation page).
  int expInline = 0;
  int lessonWrapOverride = 0;
  float lessonWrapWidth = 40;
  int lessonRichBusy = 0;
  int expRichBusy = 0;
  bool lessonGlueNext = false;
  bool expGlueNext = false;
  bool lessonGlueSegment = false;
  bool expGlueSegment = false;
  int lessonSupSegment = 0;
  int expSupSegment = 0;
  // Explanation metrics, set by the explanation window's layout.
  long expTextColor = platform::kBlack;
  int expCharWidth = 16;
  int expLineHeight = 25;
  int expMarginX = 8;

  // Answer-box layout, written by picAnswerSetParameters, read by ShowAnswerBoxes.
  int answerLayoutType = 2;
  double answerRow1 = 0;
  double answerCol1 = 0;
  double answerCol2 = 0;
  double answerCol3 = 0;
  double answerBoxWidth = 0;
  double answerBoxHeight = 0;
  double answerBoxGap = 0;
  std::string answerFontName = "Courier New";
  double answerFontSize = 20;
  double answerYOffset = 0;
  // Number of answer boxes of the current problem; 0 = not set.
  int choiceCount = 0;

  // One text cursor per answer box (1..5) and its cell, written by UpdateAnswerCell only.
  std::array<int, 6> answerCursorX{};
  std::array<int, 6> answerCursorY{};
  std::array<float, 6> answerColumn{};
  std::array<float, 6> answerRow{};
};

inline DisplayState gDisplayState;

inline int& gCellWidth = gDisplayState.cellWidth;
inline int& gCellHeight = gDisplayState.cellHeight;
inline int& gLessonMarginX = gDisplayState.lessonMarginX;
inline int& gLessonMarginY = gDisplayState.lessonMarginY;
inline int& gScreenColumns = gDisplayState.screenColumns;

inline int& gLessonX = gDisplayState.lessonX;
inline int& gLessonY = gDisplayState.lessonY;
inline float& gLessonCol = gDisplayState.lessonCol;
inline float& gLessonRow = gDisplayState.lessonRow;
inline int& gInline = gDisplayState.lessonInline;
inline long& gLessonTextColor = gDisplayState.lessonTextColor;

inline int& gExpX = gDisplayState.expX;
inline int& gExpY = gDisplayState.expY;
inline float& gExpCol = gDisplayState.expCol;
inline float& gExpRow = gDisplayState.expRow;
inline int& gWrapWidth = gDisplayState.wrapWidth;
inline int& gExpNoErase = gDisplayState.expNoErase;

inline int& gExpInline = gDisplayState.expInline;
inline int& gLessonWrapOverride = gDisplayState.lessonWrapOverride;
inline float& gLessonWrapWidth = gDisplayState.lessonWrapWidth;
inline int& gLessonRichBusy = gDisplayState.lessonRichBusy;
inline int& gExpRichBusy = gDisplayState.expRichBusy;
inline bool& gLessonGlueNext = gDisplayState.lessonGlueNext;
inline bool& gExpGlueNext = gDisplayState.expGlueNext;
inline bool& gLessonGlueSegment = gDisplayState.lessonGlueSegment;
inline bool& gExpGlueSegment = gDisplayState.expGlueSegment;
inline int& gLessonSupSegment = gDisplayState.lessonSupSegment;
inline int& gExpSupSegment = gDisplayState.expSupSegment;
inline long& gExpTextColor = gDisplayState.expTextColor;
inline int& gExpCharWidth = gDisplayState.expCharWidth;
inline int& gExpLineHeight = gDisplayState.expLineHeight;
inline int& gExpMarginX = gDisplayState.expMarginX;

inline int& gAnswerLayoutType = gDisplayState.answerLayoutType;
inline double& gAnswerRow1 = gDisplayState.answerRow1;
inline double& gAnswerCol1 = gDisplayState.answerCol1;
inline double& gAnswerCol2 = gDisplayState.answerCol2;
inline double& gAnswerCol3 = gDisplayState.answerCol3;
inline double& gAnswerBoxWidth = gDisplayState.answerBoxWidth;
inline double& gAnswerBoxHeight = gDisplayState.answerBoxHeight;
inline double& gAnswerBoxGap = gDisplayState.answerBoxGap;
inline std::string& gAnswerFontName = gDisplayState.answerFontName;
inline double& gAnswerFontSize = gDisplayState.answerFontSize;
inline double& gAnswerYOffset = gDisplayState.answerYOffset;
inline int& gChoiceCount = gDisplayState.choiceCount;

inline std::array<int, 6>& gAnswerCursorX = gDisplayState.answerCursorX;
inline std::array<int, 6>& gAnswerCursorY = gDisplayState.answerCursorY;
inline std::array<float, 6>& gAnswerColumn = gDisplayState.answerColumn;
inline std::array<float, 6>& gAnswerRow = gDisplayState.answerRow;

}  // namespace display
