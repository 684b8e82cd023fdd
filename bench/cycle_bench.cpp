// How long a new problem takes to appear: the window cleared, the heading, a question and five
// filled answer boxes, as a module of the index-answer frame draws them.
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Text.h"
#include "shell/Cycle.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_NewProblem(benchmark::State& state) {
  shell::LoadProblemForm();
  display::frmVNK().show();
  const std::string question = "Which of the following is equal to 3^2^ + 4^2^ " + platform::Chr(131) +
                               " 5^2^? Choose the best answer below.";
  const char* choices[5] = {"", "25", "5^2^", "x^2^ + 1", "49"};
  for (auto _ : state) {
    shell::ClearProblemWindow();
    shell::PrintProblemHeading(0, 12, 0);
    display::SetTextPos(4, 1);
    display::PrintRichText(question);
    display::gChoiceCount = 5;
    display::picAnswerSetParameters(2, 17, 1, 21, 0, 19, 50, 22);
    display::ShowAnswerBoxes();
    for (int k = 1; k <= 4; ++k) {
      display::gAnswerYOffset = 0;
      display::LocateAnswer(k, 12, 55);
      display::vqPrintExponentExpression(k, display::ExpandExponentCodes(choices[k]), 14);
    }
    display::gAnswerYOffset = 0;
    display::LocateAnswer(5, 12, 55);
    display::SetAnswerFont(5, "Times New Roman", true, 18);
    display::PrintAnswerText(5, "None of the above");
    display::ResetAnswerFont(5);
  }
  shell::UnloadProblemForm();
}
BENCHMARK(BM_NewProblem)->Unit(benchmark::kMicrosecond);

}  // namespace
