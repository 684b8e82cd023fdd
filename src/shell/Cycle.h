#pragma once
// The problem-cycle services every problem module calls: the problem form's set-up and
// handlers, clearing, headings, the explanation window, the waits and the verdict dialog.

namespace shell {

// How the explanation window is laid out (shell/Frames.h names the layouts).
enum class ExplanationWindow;

// Loads the problem form (its load handler included) and attaches its handlers.
void LoadProblemForm();
void UnloadProblemForm();

// Shows "Click to Proceed" and returns when the student has clicked it.
void WaitForProceed();
// Stores "0" in gResponse and lets the event loop run until a click handler replaces it.
void WaitForAnswer();

void InitProblemWindow();
void ClearProblemWindow();
void PrintProblemHeading(int mode, int problemType, int testNumber);
void PrintExplanationHeading(int problemType);
void HideExplanationWindow();
void SetAnswerBoxFontSize(int reduction);
void SetUpExplanationWindow(ExplanationWindow layout, int lines, int headingLines);

// The verdict and options dialog; isCorrect is kAnswerRight or kAnswerWrong.
inline constexpr int kAnswerRight = -1, kAnswerWrong = 0;
void ShowAnswerResult(int isCorrect, int problemType);
void ShowOptionsAfterExplanation(int problemType);

}  // namespace shell
