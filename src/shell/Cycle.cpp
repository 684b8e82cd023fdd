// The problem form's run-time set-up and handlers, and the cycle services the modules call.
#include "shell/Cycle.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/AccessibleUpdates.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Frames.h"
#include "shell/frmCorrect.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <string>

namespace shell {

using display::FrmVNK;
using display::frmVNK;
using platform::Surface;

namespace {

void SetControlFont(const std::string& fontName, bool bold, double size, Surface& ctl) {
  ctl.SetFontName(fontName);
  ctl.SetFontBold(bold);
  ctl.SetFontSize(size);
  ctl.SetFontItalic(false);
  ctl.SetFontUnderline(false);
  ctl.SetFontStrikethru(false);
}

void picAnswer_Click(int index) {
  if (gAnswerClickMode == 1) {
    gResponse = platform::Mid("ABCDE", index, 1);
  } else if (gAnswerClickMode == 2) {
    gResponse = display::NumToText(index);
  } else {
    // A second click handled in the same yield as the first: no answer is awaited any more.
    return;
  }
  gAnswerClickMode = 0;
  // In a test the next problem's boxes come up where this one's were.
  platform::MarkInputMovedOn();
}

void cmdProceed_Click() {
  gResponse.assign(1, '1');
  // The next page brings the button back under the pointer.
  platform::MarkInputMovedOn();
}

void vScrollExpWindow_Change(int value) {
  Surface& page = *frmVNK().picExpWindowScrolling;
  page.SetTop(-value);
}

// The scroll bar reaches the page's end, however far the page has grown.
void FitScrollRange() {
  FrmVNK& f = frmVNK();
  f.vScrollExpWindow->setRange(0, platform::CInt(f.picExpWindowScrolling->Height() - f.picExpWindowMain->Height()));
}

// File > Exit ends the program at once; the running run writes no record.
void mnuFileExit_Click() { platform::EndProgram(true); }

// The close box ends the program as File > Exit does, but only once the student has said so: a
// click on it must not lose the run's result unasked, nor a reflex Enter (No is the default).
// Otherwise the run goes on.
void Form_QueryUnload() {
  if (platform::MsgBox("End the program? This run's result will not be stored.",
                       platform::vbYesNo | platform::vbDefaultButton2, std::string(kTitle)) == platform::vbYes)
    mnuFileExit_Click();
}

constexpr platform::Bounds kPracticeCounter = {3990, 9175, 4000, 650};

// The practice counter keeps to one line: where its text is wider than the label, as from a
// hundred problems on, the label is widened to it.
void ShowPracticeCount(const std::string& text) {
  QLabel* l = frmVNK().lblPracticeResults;
  l->setText(QString::fromStdString(text));
  platform::SetBounds(l, kPracticeCounter);
  // A classic label breaks a caption that is wider than itself at its blanks, from the top left.
  l->setWordWrap(true);
  constexpr int kWide = 10000;
  if (l->heightForWidth(l->width()) <= l->heightForWidth(kWide)) return;
  l->setWordWrap(false);
  const int oneLine = l->sizeHint().width();
  l->setWordWrap(true);
  l->resize(std::max(oneLine, l->width()), l->height());
}

void Form_Load() {
  FrmVNK& f = frmVNK();
  InitProblemWindow();
  f.SetFormBounds(f.Left(), f.Top(), display::kFrmVNKWidth, display::kFrmVNKHeight);
  platform::CenterForm(f);
  f.mnuHelp->menuAction()->setVisible(false);
  f.SetBackColor(platform::kLightGray);
  f.pnlLesson->SetBackColor(platform::kBlue);
  f.SetCaption("Kestrel/Wendle Math");
  f.pnlLesson->SetBounds(1500, 60, 10080, 8835);
  f.pnlLesson->Scaling().SetScaleMode(platform::ScaleMode::Pixels);
  f.picGraph->SetBounds(340, 40, 200, 200);
  f.picGraph->setVisible(false);
  f.lblPracticeResults->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  f.lblPracticeResults->setVisible(true);
  ShowPracticeCount(" Practice Probs Attempted: 0  Correct: 0 ");
  f.lblSelectBest->setText("\nClick\nthe box\ncontaining\nthe best\nanswer");
  f.pnlLesson->Cls();
  for (int i = 1; i <= 5; ++i) {
    f.picAnswerBox[static_cast<size_t>(i)]->setVisible(false);
    f.picLetter[static_cast<size_t>(i)]->setVisible(false);
    f.picAnswer[static_cast<size_t>(i)]->setVisible(false);
  }
  for (int i = 1; i <= 5; ++i) {
    QPushButton* b = f.cmdAnswer[static_cast<size_t>(i)];
    platform::Bounds bb = platform::GetBounds(b);
    bb.top = 6100;
    platform::SetBounds(b, bb);
  }
}

void Form_Activate() { frmVNK().pnlLesson->Cls(); }

// The classic Activate fires when the program shows the form, not whenever the student switches
// windows: clear the lesson panel on the form's first show only, never over a posed question.
class FirstShowFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched == parent()) {
      watched->removeEventFilter(this);
      Form_Activate();
    }
    return false;
  }
};

}  // namespace

void LoadProblemForm() {
  display::UnloadFrmVNK();
  FrmVNK& f = frmVNK();
  f.onAnswerClick = picAnswer_Click;
  f.onProceedClick = cmdProceed_Click;
  f.onScrollChange = vScrollExpWindow_Change;
  f.picExpWindowScrolling->onGrow = FitScrollRange;
  f.onFileExit = mnuFileExit_Click;
  // Closing the window never leaves a module polling a hidden form: it ends the program or nothing.
  f.onClose = Form_QueryUnload;
  f.installEventFilter(new FirstShowFilter(&f));
  Form_Load();
  display::RestFrmVNKFocus();
}

void UnloadProblemForm() { display::UnloadFrmVNK(); }

void WaitForAnswer() {
  display::AnnounceFrmVNK();
  gResponse = "0";
  while (gResponse == "0") platform::WaitForEvents();
}

namespace {
// Whether the explanation set up last has waited for "Click to Proceed" already.
bool gExplanationWaited = false;

// A page that scrolls shows the lines written last: a later part of an explanation (one written a
// part at a time) may lie below what the viewport shows.
void ShowLinesWrittenLast() {
  FrmVNK& f = frmVNK();
  QScrollBar& bar = *f.vScrollExpWindow;
  if (bar.isHidden()) return;
  // Down to the cursor, through its line where it stands within one.
  const int bottom = display::gExpY + (display::gExpX > display::gExpMarginX ? display::gExpLineHeight : 0);
  const int shown = f.picExpWindowMain->InnerHeightPx();
  if (bottom > bar.value() + shown) bar.setValue(bottom - shown);
}
}  // namespace

void WaitForProceed() {
  FrmVNK& f = frmVNK();
  // The first part shows the page from its top.
  if (gExplanationWaited) ShowLinesWrittenLast();
  gExplanationWaited = true;
  f.cmdProceed->setVisible(true);
  display::AnnounceFrmVNK();
  gResponse = "0";
  int passes = 0;
  while (gResponse == "0") {
    platform::WaitForEvents();
    if (++passes == 1) {
      // What the module drew before the wait must be on the screen.
      f.picExpWindowScrolling->Refresh();
      f.picGraphExp->Refresh();
    }
  }
  f.cmdProceed->setVisible(false);
}

void InitProblemWindow() {
  display::SetLessonFont("Courier New", true, 20);
  display::gCellWidth = 16;
  display::gLessonMarginX = 16;
  display::gLessonMarginY = 5;
  display::gCellHeight = 25;
  gReturnToMainMenu = 0;
  for (int i = 1; i <= 5; ++i) SetControlFont("Courier New", true, 18, *frmVNK().picAnswerBox[static_cast<size_t>(i)]);
}

void ClearProblemWindow() {
  FrmVNK& f = frmVNK();
  // The boxes and figures hidden here and shown again by the next drawing are no news to a screen
  // reader: only what differs once it is drawn is told (AnnounceFrmVNK).
  platform::HoldShownNews(&f);
  // The window comes back from the verdict while the next problem is drawn.
  display::RestFrmVNKFocus();
  f.pnlLesson->Cls();
  f.pnlLesson->Refresh();
  display::ResetLessonFont();
  for (Surface* s : {f.picExpWindowMain, f.picExpWindowHeading, f.picExpWindowScrolling}) {
    s->Cls();
    s->Refresh();
  }
  for (int i = 1; i <= 5; ++i) {
    f.picAnswer[static_cast<size_t>(i)]->setVisible(false);
    f.picGraph2D[static_cast<size_t>(i)]->setVisible(false);
  }
  for (int i = 1; i <= 2; ++i) f.picGalleryImage[static_cast<size_t>(i)]->setVisible(false);
  f.picGraph->setVisible(false);
  f.PicGraph2->setVisible(false);
  f.picGraphExp->setVisible(false);
  // A new problem or page shows from its top on a screen where the form scrolls.
  platform::ScrollToTop(&f);
  // The window is painted once the new problem is drawn, not once more blank before.
  platform::DoEventsHoldingPaint(f);
  display::SetTextPos(3, 1);
}

namespace {
// The drawn heading is read as the spoken one: in a test with the test's length.
void PrintHeading(const std::string& text, const std::string& spoken) {
  Surface& lesson = *frmVNK().pnlLesson;
  lesson.Transcript().HoldSpeech();
  display::PrintShadowText(0, text, 2, -1, "Arial", true, false, 24, platform::kCyan, platform::kWhite, 0, 0);
  lesson.Transcript().ReleaseSpeech();
  lesson.SetSpokenHeading(spoken);
}
}  // namespace

void PrintProblemHeading(int mode, int problemType, int testNumber) {
  if (mode == 1)
    PrintHeading("TEST PROBLEM NUMBER " + display::NumToText(testNumber),
                 "Test problem " + std::to_string(testNumber) + " of " + std::to_string(gTestLength));
  else
    PrintHeading("PROBLEM TYPE " + display::NumToText(problemType), "Problem type " + std::to_string(problemType));
}

void PrintExplanationHeading(int problemType) {
  PrintHeading("EXPLANATION: PROBLEM TYPE " + display::NumToText(problemType),
               "Explanation of problem type " + std::to_string(problemType));
}

void HideExplanationWindow() {
  FrmVNK& f = frmVNK();
  f.picExpWindowMain->setVisible(false);
  f.picExpWindowScrolling->setVisible(false);
  f.picExpWindowHeading->setVisible(false);
  f.vScrollExpWindow->setVisible(false);
  f.picGraphExp->setVisible(false);
  f.picGraphExp->SetBackColor(platform::kWhite);
}

void SetAnswerBoxFontSize(int reduction) {
  for (int i = 1; i <= 5; ++i)
    SetControlFont("Courier New", true, 20 - reduction, *frmVNK().picAnswerBox[static_cast<size_t>(i)]);
}

namespace {
// The fewest text rows an explanation viewport shows, on however low a screen.
constexpr int kLeastExplanationRows = 3;
}  // namespace

void SetUpExplanationWindow(ExplanationWindow layout, int lines, int headingLines) {
  FrmVNK& f = frmVNK();
  Surface& heading = *f.picExpWindowHeading;
  Surface& viewport = *f.picExpWindowMain;
  Surface& page = *f.picExpWindowScrolling;
  QScrollBar& bar = *f.vScrollExpWindow;
  bar.setVisible(false);
  page.setVisible(false);

  constexpr double left = 20, top = 45, totalH = 520, totalW = 632;
  // The scroll bar keeps its design width: 255 twips.
  constexpr double barW = 17;
  auto dress = [](Surface& s) {
    s.SetFontName("Courier New");
    s.SetFontBold(true);
    s.SetFontSize(20);
    s.SetForeColor(platform::kBlack);
    s.setVisible(true);
  };
  const double hh = headingLines * 25.0 + 8;
  using W = ExplanationWindow;
  const bool hasHeading = layout == W::HeadedScrolling || layout == W::HeadedPage;
  const bool scrolls = layout == W::Scrolling || layout == W::HeadedScrolling;
  const bool placed = layout >= W::Page && layout <= W::HeadedPage;
  if (hasHeading) {
    heading.SetBounds(left, top, totalW, hh);
    dress(heading);
  }
  if (placed) {
    const double vpTop = hasHeading ? top + hh : top;
    const double ownH = hasHeading ? totalH - hh : totalH;
    // On a screen too low for the form the viewport ends where the window's view does, above "Click
    // to Proceed", and the page scrolls within it: every line it shows is in view, and its own keys,
    // wheel and bar reach the rest. A fixed page scrolls too, its bar beside it. (The bare viewport
    // is the module's own to fill: it keeps its height.)
    const double room = platform::ViewReachIn(f.pnlLesson) - f.pnlLesson->BorderPx() - vpTop;
    const bool cut = layout != W::Viewport && room < ownH;
    const double vpH = cut ? std::max(room, kLeastExplanationRows * 25.0 + 2 * viewport.BorderPx()) : ownH;
    viewport.SetBounds(left, vpTop, scrolls ? totalW - barW : totalW, vpH);
    dress(viewport);
    if (layout != W::Viewport) {
      const double pageH = scrolls ? (lines + 1) * 25.0 : ownH;
      page.SetBounds(0, 0, viewport.Width(), pageH);
      dress(page);
      page.SetFontItalic(false);
      page.SetFontUnderline(false);
      page.SetFontStrikethru(false);
      // A scrolling page grows a line at a time to hold whatever the module writes below the
      // lines it asked for (onGrow widens the scroll range). At the end of the range the
      // viewport's border covers the page's last rows, so no ink may stand there.
      page.SetGrowDown(scrolls ? 25 : 0, viewport.BorderPx() * 2);
    }
    if (scrolls || cut) {
      // Beside a fixed page the bar takes what the lesson panel has right of it.
      const double barLeft = viewport.Width() + left;
      const double width = scrolls ? barW : std::min(barW, f.pnlLesson->InnerWidthPx() - barLeft);
      platform::SetBounds(&bar, {barLeft, vpTop, width, vpH});
      bar.setVisible(true);
      FitScrollRange();
      bar.setPageStep(22);
      bar.setSingleStep(1);
      bar.setValue(0);
      vScrollExpWindow_Change(0);
    }
  }
  // On a screen too low for the form the page is the one thing that scrolls while it is shown: the
  // window's view holds still at its top, ending with the page, and the wheel anywhere over the
  // window turns the page. The bare viewport leaves the window's view its scroll.
  platform::GiveScrollTo(&f, placed && layout != W::Viewport ? &viewport : nullptr);
  gExplanationWaited = false;
  if (layout != W::Viewport) display::ExpSetTextPos(2, 1);
  display::gExpTextColor = page.ForeColor();
  display::gExpCharWidth = 16;
  display::gExpLineHeight = 25;
  display::gExpMarginX = 8;
}

void ShowAnswerResult(int isCorrect, int /*problemType*/) {
  FrmVNK& f = frmVNK();
  FrmCorrect dlg(&f);
  for (auto* b : dlg.cmdOption) b->setEnabled(true);
  if (isCorrect == kAnswerRight) {
    dlg.picResult->SetPicture(dlg.picCorrect->Pictures());
    dlg.lblInfo2->setText("Correct");
    platform::ApplyColors(dlg.lblInfo2, -1, platform::kBlue);
    if (gRetryProblem != 1) {
      ++gProbsAttempted;
      ++gProbsCorrect;
    }
  } else {
    dlg.picResult->SetPicture(dlg.picIncorrect->Pictures());
    dlg.lblInfo2->setText("Incorrect");
    platform::ApplyColors(dlg.lblInfo2, -1, platform::kRed);
    if (gRetryProblem != 1) ++gProbsAttempted;
  }
  ShowPracticeCount(" Practice Probs Attempted: " + std::to_string(gProbsAttempted) +
                    "  Correct: " + std::to_string(gProbsCorrect) + " ");
  dlg.exec();
  f.lblSelectBest->setVisible(false);
}

void ShowOptionsAfterExplanation(int /*problemType*/) {
  FrmCorrect dlg(&frmVNK());
  dlg.lblInfo1->setVisible(false);
  dlg.lblInfo2->setVisible(false);
  dlg.cmdOption[0]->setEnabled(false);
  dlg.cmdOption[2]->setEnabled(false);
  dlg.exec();
}

}  // namespace shell
