// What the two frames share: the answer layout, the permutation draw, the headings and "None of
// the above".
#include "shell/Frames.h"

#include "display/Engine.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/FrameParts.h"
#include "shell/ServedType.h"

#include <algorithm>
#include <cmath>

namespace shell {

using platform::Rnd;

void AnswerLayout::Apply() const {
  // Passes the layout's fields in this order, with the arrangement converted to its integer value.
  display::picAnswerSetParameters(static_cast<int>(arrangement), row1, col1, col2, col3, width, height, gap, fontName,
                                  fontSize, yOffset);
}

std::vector<int> DrawPermutation(int n, int count) {
  // Pool and result are 1-based: pool[1..n] holds 1..n, and out[0] stays 0. count must not exceed
  // n, which RandRoutine checks before calling.
  std::vector<int> pool(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) pool[static_cast<size_t>(i)] = i;
  std::vector<int> out(static_cast<size_t>(count) + 1, 0);
  for (int k = 1; k <= count; ++k) {
    const int m = n - k + 1;
    // Picks from the m values not yet drawn; given Rnd below 1, j lies in 1..m. For example, with
    // n=3 and Rnd 0.5, j=floor(2.5)=2, so 2 is drawn, the pool becomes 1,3, and the next pick has
    // m=2.
    const int j = static_cast<int>(std::floor(m * static_cast<double>(Rnd()) + 1));
    out[static_cast<size_t>(k)] = pool[static_cast<size_t>(j)];
    // Shifts the remaining values left over slot j, so the drawn value cannot come up again.
    for (int t = j; t < m; ++t) pool[static_cast<size_t>(t)] = pool[static_cast<size_t>(t) + 1];
  }
  return out;
}

void NoneOfTheAboveText() {
  display::SetAnswerFont(5, "Times New Roman", true, 18);
  display::PrintAnswerText(5, "None of the above");
  display::ResetAnswerFont(5);
}

void NoneOfTheAbove(double yOffset) {
  display::gAnswerYOffset = yOffset;
  display::LocateAnswer(5, 12, 55);
  NoneOfTheAboveText();
}

bool TableGivesAtRun(int t, records::AnswerBy by) { return TableGives(t, by); }

void ProblemCycle::EndUnlessServed(int type) const {
  // Ends the program when asked for any type other than the one this cycle serves.
  if (type != servedType_) platform::EndProgram(false);
}

int ProblemCycle::AnswerMode() const { return static_cast<int>(records::TypeRow(servedType_).answerBy); }

Option ProblemCycle::RunCycle() {
  // Whether a test is running is read once, at the start of each cycle.
  inTest_ = TestRunning();
  bool newProblem = true;
  for (;;) {
    if (newProblem) NextProblem();
    ShowProblemHeading();
    PoseQuestion();
    Option choice = Answer();
    if (choice == Option::Explain) {
      ShowExplanationHeading();
      Explain();
      WaitForProceed();
      choice = AfterExplanation();
    }
    switch (choice) {
      case Option::Record: RecordTestAnswer(); return choice;
      // TryAgain poses the same problem again without calling NextProblem; DifferentProblem draws
      // a new one.
      case Option::TryAgain: newProblem = false; continue;
      case Option::DifferentProblem: newProblem = true; continue;
      case Option::MainMenu: gReturnToMainMenu = 1; return choice;
      // Every choice not handled above returns to the practice menu.
      default: return Option::PracticeMenu;
    }
  }
}

void ProblemHeading(bool testProblem, int type) {
  ClearProblemWindow();
  PrintProblemHeading(testProblem ? 1 : 0, type, gTestProblemNumber);
}

void ExplanationHeading(int type, const ExplanationLayout& e) {
  ClearProblemWindow();
  PrintExplanationHeading(type);
  SetUpExplanationWindow(e.layout, e.lines, e.headingLines);
}

}  // namespace shell
