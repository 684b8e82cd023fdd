// Kestrel/Wendle Math. The edition is fixed when the executable is built.
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <QApplication>

#ifndef KW_EDITION
#define KW_EDITION 1
#endif

namespace {

// Until the application shell stands, the program shows the problem form with a sample
// question drawn by the display engine.
void ShowSampleProblem() {
  using namespace display;
  using platform::Chr;
  FrmVNK& f = frmVNK();
  f.onFileExit = [] { platform::EndProgram(); };
  f.onClose = [] { platform::EndProgram(); };
  f.pnlLesson->SetBounds(1500, 60, 10080, 8835);
  f.pnlLesson->SetBackColor(0xFF0000);
  platform::CenterForm(f);
  gCellWidth = 16;
  gCellHeight = 25;
  gLessonMarginX = 16;
  gLessonMarginY = 5;
  f.pnlLesson->Cls();
  ResetLessonFont();
  PrintShadowText(0, "PROBLEM TYPE 5", 2, -1, "Arial", true, false, 24, 0xFFFF00, 0xFFFFFF, 0, 0);
  SetTextPos(4, 1);
  PrintRichText("Which of the following equals x^2^ + 2x + 1 when \\yx = 3\\z?");
  AdvanceLines();
  PrintText("  ");
  PrintFraction("3", "12");
  PrintText("  ");
  PrintRadicalExpression("2`3x`");
  PrintLine();
  PrintLine();
  PrintRichText("Its area is " + Chr(249) + "r^2^ " + Chr(131) + " 16.");
  gChoiceCount = 5;
  picAnswerSetParameters(2, 16.5, 1, 21, 0, 19, 50, 27);
  ShowAnswerBoxes();
  const char* choices[] = {"", "16", "x^2^+1", "4" , "2^4^"};
  for (int k = 1; k <= 4; ++k) {
    LocateAnswer(k, 12, 55);
    vqPrintExponentExpression(k, choices[k], 14);
  }
  LocateAnswer(5, 12, 55);
  SetAnswerFont(5, "Times New Roman", true, 18);
  PrintAnswerText(5, "None of the above");
  ResetAnswerFont(5);
  f.show();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::Randomize();
  ShowSampleProblem();
  return QApplication::exec();
}
