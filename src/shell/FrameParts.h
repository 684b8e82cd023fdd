#pragma once
// What the two frames share within the shell: the headings and "None of the above" in box 5.
#include "shell/Frames.h"

namespace shell {

// ClearProblemWindow, then the problem heading of a test problem or a practice one.
void ProblemHeading(bool testProblem, int type);
// ClearProblemWindow, the explanation heading and the explanation window's layout.
void ExplanationHeading(int type, const ExplanationLayout& e);
// "None of the above" in box 5, at the cursor.
void NoneOfTheAboveText();
// The same at (12, 55) of box 5, with gAnswerYOffset set to yOffset.
void NoneOfTheAbove(double yOffset);

}  // namespace shell
