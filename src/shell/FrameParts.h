#pragma once
// What the two frames share within the shell: the headings, "None of the above" in box 5 and the
// check of a frame's way of answering.
#include "shell/Frames.h"

namespace shell {

// ClearProblemWindow, then the problem heading in mode 1 (test) or 0 (practice).
void ProblemHeading(int mode, int type);
// ClearProblemWindow, the explanation heading and the explanation window's layout.
void ExplanationHeading(int type, const ExplanationLayout& e);
// "None of the above" in box 5, at the cursor.
void NoneOfTheAboveText();
// The same at (12, 55) of box 5, with gAnswerYOffset set to yOffset.
void NoneOfTheAbove(double yOffset);
// A frame answers in one way; the shell expects the type's own. Disagreeing, the module could
// never be answered (or be judged by the wrong rule), so the program stops with a message.
void RequireAnswerMode(int type, int frameMode);

}  // namespace shell
