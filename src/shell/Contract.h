#pragma once
// The problem-module contract: the module-level variables through which the drivers hand a
// problem type to a module and take its results back, and the identity and per-run state.
#include <array>
#include <string>

namespace shell {

inline int gProblemType = 0;
inline int gTestMode = 0;
inline int gTestLength = 0;
inline int gTestProblemNumber = 0;
inline int gTestResultCount = 0;
inline std::array<std::string, 39> gTestAnswers{};
inline std::array<std::string, 39> gTestCorrectAnswers{};
inline std::array<std::string, 39> gTestProblemTypes{};
// Raised by the index-answer modules of the expression types after each test answer.
inline int gTestListIndex = 0;
// "0" while an answer is awaited; "A".."E", "1".."5", or "1" from "Click to Proceed".
inline std::string gResponse = "0";
// 0 no answer awaited; 1 a box click answers with its letter; 2 with its number.
inline int gAnswerClickMode = 0;
// The student's option on the verdict dialog (1..5), or Record (0) after a test answer, which
// shows no dialog.
enum class Option { Record, TryAgain, DifferentProblem, Explain, PracticeMenu, MainMenu };
inline Option gFeedbackChoice = Option::Record;
inline int gRetryProblem = 0;
inline int gReturnToMainMenu = 0;
inline int gProbsAttempted = 0;
inline int gProbsCorrect = 0;
// Kept between module calls by the letter-answer modules only.
inline double gProblemSeed = 0;

}  // namespace shell
