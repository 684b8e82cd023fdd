#include "shell/frmCorrect.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/AccessibleUpdates.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/FormKit.h"
#include "platform/Geometry.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "platform/WindowManager.h"
#include "shell/Contract.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace shell {

namespace {
FrmCorrect* gShown = nullptr;
}  // namespace

FrmCorrect::FrmCorrect(QWidget* parent) : QDialog(parent) {
  platform::MakeFixedDialog(this, false);
  setObjectName("frmCorrect");
  setWindowTitle(" ");
  setModal(true);
  // Made for one verdict: its parts are heard with it as it opens, not each on its own.
  platform::TellShownWhole(this);
  setFixedSize(5460 / 15, 5145 / 15);
  platform::ApplyColors(this, platform::kFaintGray, -1);

  display::RegisterPictures();
  picResult = platform::NewBox(this, "picResult", {0, 600, 660, 750}, {.border = 0, .back = platform::kFaintGray});
  picCorrect = platform::NewBox(this, "picCorrect", {0, 0, 750, 750}, {.border = 0, .shown = false});
  picCorrect->SetPicture(display::NamedPictures("correct"));
  picIncorrect = platform::NewBox(this, "picIncorrect", {0, 0, 750, 750}, {.border = 0, .shown = false});
  picIncorrect->SetPicture(display::NamedPictures("incorrect"));

  lblInfo1 = platform::NewLabel(this, "lblInfo1", "Your answer is:", {720, 600, 1935, 330},
                                {.font = "Arial",
                                 .points = 12,
                                 .bold = true,
                                 .align = Qt::AlignLeft | Qt::AlignVCenter,
                                 .wrap = false,
                                 .fore = platform::kBlack});
  lblInfo2 = platform::NewLabel(this, "lblInfo2", "", {720, 960, 1935, 495},
                                {.font = "Arial", .points = 18, .bold = true, .align = Qt::AlignCenter, .wrap = false});
  lblInfo3 = platform::NewLabel(this, "lblInfo3", "Please select one of the choices to the right",
                                {720, 1920, 1815, 1335}, {.points = 12, .bold = true, .fore = platform::kBlue});

  const char* captions[5] = {"Try problem again", "Try a Different   Problem", "See Explanation of Problem",
                             "Return to PRACTICE MODE MENU", "        Return to          MAIN MENU"};
  const double tops[5] = {400, 1347, 2309, 3255, 4200};
  for (int i = 0; i < 5; ++i) {
    // The runs of blanks inside two captions are where they break into two lines.
    const std::string name = "cmdOption" + std::to_string(i);
    auto* b = platform::NewButton(this, name.c_str(), captions[i], {3000, tops[i], 2175, 615},
                                  {.points = 9.75, .bold = true, .wrap = true});
    QObject::connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    cmdOption[static_cast<size_t>(i)] = b;
  }
  // Centred on the screen when it loads.
  const platform::ScreenSize s = platform::Screen();
  move((s.widthPx * 15 / 2 - 5460 / 2) / 15, (s.heightPx * 15 / 2 - 5145 / 2) / 15);
}

void FrmCorrect::cmdOption_Click(int index) {
  // Every option puts something else under the pointer: a new problem's boxes, a menu.
  platform::MarkInputMovedOn();
  gFeedbackChoice = static_cast<Option>(index + 1);
  gRetryProblem = gFeedbackChoice == Option::TryAgain ? 1 : 0;
  done(index + 1);
}

// A dialog deleted while shown gets no hide event of its own: it must not stay current.
FrmCorrect::~FrmCorrect() {
  if (gShown == this) gShown = nullptr;
}

FrmCorrect* FrmCorrect::Current() { return gShown; }

// No close box: Esc and the window manager's close leave no stale choice behind.
void FrmCorrect::reject() {}

void FrmCorrect::closeEvent(QCloseEvent* e) {
  if (result() == 0 && gShown == this) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void FrmCorrect::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  // The etched separator between the verdict and the buttons.
  p.fillRect(2730 / 15, 240 / 15, 2, (4080 - 240) / 15, platform::FromBgr(platform::kWhite));
  p.fillRect(2760 / 15, 240 / 15, 2, (4920 - 240) / 15, platform::FromBgr(platform::kMidGray));
}

void FrmCorrect::showEvent(QShowEvent* e) {
  gShown = this;
  // A screen reader announces the verdict as the dialog's name when it opens, then reads the
  // request to choose from its label: not as a description too, or it is heard twice.
  const QString verdict = lblInfo2->isHidden() ? QString() : lblInfo1->text() + " " + lblInfo2->text();
  setAccessibleName(verdict.isEmpty() ? lblInfo3->text() : verdict);
  picResult->setAccessibleName(lblInfo2->isHidden() ? QString() : lblInfo2->text());
  QDialog::showEvent(e);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void FrmCorrect::hideEvent(QHideEvent* e) {
  if (gShown == this) gShown = nullptr;
  QDialog::hideEvent(e);
}

void FrmCorrect::changeEvent(QEvent* e) {
  // The problem form behind, which lost its activation to this dialog, gives a screen reader no
  // focus on a box of the last problem as it comes back: its next problem or page takes it once
  // drawn.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) display::RestFrmVNKFocus();
  QDialog::changeEvent(e);
}

}  // namespace shell
