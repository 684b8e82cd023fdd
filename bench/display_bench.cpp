// How long the engine takes to fill a lesson screen and an explanation page.
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

using namespace display;
using platform::Chr;

namespace {

void LoadForm() {
  FrmVNK& f = frmVNK();
  f.pnlLesson->SetBounds(1500, 60, 10080, 8835);
  f.pnlLesson->SetBackColor(0xFF0000);
  f.picExpWindowMain->SetBounds(20, 45, 615, 520);
  f.picExpWindowScrolling->SetBounds(0, 0, 615, 27 * 25);
  f.picExpWindowScrolling->SetFontName("Courier New");
  f.picExpWindowScrolling->SetFontBold(true);
  f.picExpWindowScrolling->SetFontSize(20);
  f.picExpWindowScrolling->SetForeColor(0);
  ResetLessonFont();
  gCellWidth = 16;
  gCellHeight = 25;
  gLessonMarginX = 16;
  gLessonMarginY = 5;
  gExpTextColor = 0;
}

// 16 lines of 40 characters: colour escapes, exponents and drawn symbols on every line.
void BM_FullLessonScreen(benchmark::State& state) {
  LoadForm();
  const std::string line = "Let \\yx\\z = 3^2^ + 4" + Chr(248) + "2, so x " + Chr(131) + " 16 " + Chr(221) + " " +
                           Chr(249) + "r and " + Chr(219) + "-5" + Chr(219) + " = 5";
  for (auto _ : state) {
    frmVNK().pnlLesson->Cls();
    SetTextPos(3, 1);
    for (int row = 0; row < 16; ++row) PrintRichText(line);
  }
}
BENCHMARK(BM_FullLessonScreen)->Unit(benchmark::kMicrosecond);

// A 26-line scrolling explanation page, word-wrapped at 37 columns.
void BM_FullExplanationPage(benchmark::State& state) {
  LoadForm();
  gWrapWidth = 37;
  const std::string para = "The average of the five numbers is their sum divided by 5, which gives x^2^ + 1 = " +
                           Chr(249) + "r " + Chr(131) + " 16 in every case we try here.";
  for (auto _ : state) {
    frmVNK().picExpWindowScrolling->Cls();
    ExpSetTextPos(2, 1);
    for (int k = 0; k < 8; ++k) ExpPrintRichText(para);
  }
}
BENCHMARK(BM_FullExplanationPage)->Unit(benchmark::kMicrosecond);

}  // namespace
