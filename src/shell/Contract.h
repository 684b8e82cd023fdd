#pragma once
// The problem-module contract: the module-level variables a module reads and through which the
// drivers take its results back (the type itself is handed to the module's entry), and the
// identity and per-run state. Each name reaches its member of the shell's run state
// (shell/ShellState.h).
#include "shell/ShellState.h"

#include <array>
#include <string>

namespace shell {

// The number of problems of the running test; 0 outside a test.
inline int& gTestLength = gShellState.testLength;
// Whether the problem being run is one of a test: what both frames go by.
inline bool TestRunning() { return gTestLength != 0; }
inline int& gTestProblemNumber = gShellState.testProblemNumber;
inline int& gTestResultCount = gShellState.testResultCount;
using TypeList = std::array<std::string, records::kTypeListSize>;
inline TypeList& gTestAnswers = gShellState.testAnswers;
inline TypeList& gTestCorrectAnswers = gShellState.testCorrectAnswers;
// The type of each recorded test answer.
inline std::array<int, records::kTypeListSize>& gTestProblemTypes = gShellState.testProblemTypes;
// Raised by the index-answer modules of the expression types after each test answer, and never
// reset while the program runs. Nothing in the program reads it back; only the tests and the
// recording look at it.
inline int& gTestListIndex = gShellState.testListIndex;
// "0" while an answer is awaited; "A".."E", "1".."5", or "1" from "Click to Proceed".
inline std::string& gResponse = gShellState.response;
// 0 no answer awaited; 1 a box click answers with its letter; 2 with its number.
inline int& gAnswerClickMode = gShellState.answerClickMode;
// The student's option on the verdict dialog (1..5), or Record (0) after a test answer, which
// shows no dialog.
inline Option& gFeedbackChoice = gShellState.feedbackChoice;
inline int& gRetryProblem = gShellState.retryProblem;
inline int& gReturnToMainMenu = gShellState.returnToMainMenu;
inline int& gProbsAttempted = gShellState.probsAttempted;
inline int& gProbsCorrect = gShellState.probsCorrect;
// Kept between module calls by the letter-answer modules only.
inline double& gProblemSeed = gShellState.problemSeed;

}  // namespace shell
