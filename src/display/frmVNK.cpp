#include "display/frmVNK.h"

#include "display/PictureStore.h"
#include "platform/Palette.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

namespace display {

using namespace platform::palette;
using platform::ScaleMode;
using platform::Surface;

namespace {

FrmVNK* gForm = nullptr;

struct BoxDesign {
  double left, top, width, height;
  long back;
  long fore;  // -1: the platform's default
  const char* font;  // nullptr: inherited
  bool bold;
  double size;
  bool shown;
  ScaleMode scale;
  int border;
};

// The form's own font, which the boxes placed directly on the form inherit.
constexpr const char* kFormFont = "Courier New";
constexpr double kFormFontSize = 14.25;

Surface* MakeBox(QWidget* parent, const char* name, const BoxDesign& d) {
  auto* s = new Surface(parent, name);
  s->SetBorderStyle(d.border);
  s->SetScaleMode(d.scale);
  s->SetBounds(d.left, d.top, d.width, d.height);
  s->SetBackColor(d.back);
  s->SetForeColor(d.fore < 0 ? kBlack : d.fore);
  if (d.font) {
    s->SetFontName(d.font);
    s->SetFontBold(d.bold);
    s->SetFontSize(d.size);
  } else if (const auto* box = dynamic_cast<const Surface*>(parent)) {
    s->SetFontName(box->FontName());
    s->SetFontBold(box->FontBold());
    s->SetFontSize(box->FontSize());
  } else {
    s->SetFontName(kFormFont);
    s->SetFontBold(true);
    s->SetFontSize(kFormFontSize);
  }
  s->setVisible(d.shown);
  return s;
}

// Children of the pixel-scaled lesson panel take their design twips as pixels.
constexpr double P(double twips) { return twips / 15.0; }

}  // namespace

FrmVNK::FrmVNK() {
  setObjectName("frmVNK");
  QWidget* c = Client();
  SetCaption("Kestrel/Wendle Math");
  SetFormBounds(0, 0, 13380, 10635);

  pnlLesson = MakeBox(c, "pnlLesson", {120, 0, 9375, 5875, kBlue, kWhite, "Arial", true, 18, true, ScaleMode::Pixels, 1});

  picExpWindowHeading = MakeBox(pnlLesson, "picExpWindowHeading",
                                {P(6240), P(2760), P(1575), P(375), kWhite, -1, nullptr, false, 0, false, ScaleMode::Pixels, 1});
  picExpWindowMain = MakeBox(pnlLesson, "picExpWindowMain",
                             {P(6240), P(3240), P(1575), P(975), kPaleCyan, kBlack, nullptr, false, 0, false, ScaleMode::Pixels, 1});
  picExpWindowScrolling = MakeBox(picExpWindowMain, "picExpWindowScrolling",
                                  {P(360), P(120), P(1095), P(375), kPaleCyan, -1, nullptr, false, 0, false, ScaleMode::Pixels, 0});
  picGraphExp = MakeBox(picExpWindowScrolling, "picGraphExp",
                        {P(1500), P(1500), P(750), P(750), kWhite, kBlack, "MS Sans Serif", true, 9.75, false, ScaleMode::Pixels, 1});
  vScrollExpWindow = new QScrollBar(Qt::Vertical, pnlLesson);
  vScrollExpWindow->setObjectName("vScrollExpWindow");
  platform::SetBounds(vScrollExpWindow, {P(7920), P(3240), P(255), P(975)});
  vScrollExpWindow->setVisible(false);
  QObject::connect(vScrollExpWindow, &QScrollBar::valueChanged, this, [this](int v) {
    if (onScrollChange) onScrollChange(v);
  });

  const double answerLeft[6] = {0, 3480, 4440, 4920, 5400, 5880};
  const double answerWidth[6] = {0, 735, 375, 375, 375, 1575};
  for (int i = 1; i <= 5; ++i) {
    picAnswer[i] = MakeBox(c, ("picAnswer" + std::to_string(i)).c_str(),
                           {answerLeft[i], 6840, answerWidth[i], 615, kLightCyan, kBlack, "Courier New", true, 20.25, false,
                            ScaleMode::Pixels, 1});
    picAnswer[i]->SetPicture(AnswerLetterPicture(i));
    picAnswer[i]->onClick = [this, i] {
      if (onAnswerClick) onAnswerClick(i);
    };
  }

  picGraph = MakeBox(c, "picGraph", {720, 720, 735, 615, kWhite, -1, "MS Sans Serif", true, 9.75, true, ScaleMode::Twips, 1});
  for (int i = 1; i <= 5; ++i)
    picGraph2D[i] = MakeBox(c, ("picGraph2D" + std::to_string(i)).c_str(),
                            {9600, 360.0 * i, 795, 255, kWhite, -1, "MS Sans Serif", true, 8.25, false, ScaleMode::Twips, 1});
  picGalleryImage[1] = MakeBox(c, "picGalleryImage1", {250, 600, 135, 100, kBlue, -1, nullptr, false, 0, false, ScaleMode::Twips, 1});
  picGalleryImage[2] = MakeBox(c, "picGalleryImage2", {360, 1560, 135, 225, kBlue, -1, nullptr, false, 0, false, ScaleMode::Twips, 1});
  for (int i = 1; i <= 2; ++i) picGalleryImage[i]->SetAutoSize(true);

  cmdProceed = new QPushButton("Click to Proceed", c);
  cmdProceed->setObjectName("cmdProceed");
  platform::SetBounds(cmdProceed, {5200, 9200, 2500, 500});
  platform::ApplyFont(cmdProceed, "MS Sans Serif", 12, true);
  cmdProceed->setVisible(false);
  QObject::connect(cmdProceed, &QPushButton::clicked, this, [this] {
    if (onProceedClick) onProceedClick();
  });

  lblPracticeResults = new QLabel(c);
  lblPracticeResults->setObjectName("lblPracticeResults");
  platform::SetBounds(lblPracticeResults, {9480, 7680, 150, 360});
  platform::ApplyFont(lblPracticeResults, "MS Sans Serif", 12, true);
  platform::ApplyColors(lblPracticeResults, kWhite, kRed);
  lblPracticeResults->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblPracticeResults->setVisible(false);

  lblSelectBest = new QLabel(c);
  lblSelectBest->setObjectName("lblSelectBest");
  platform::SetBounds(lblSelectBest, {65, 3500, 1300, 2000});
  platform::ApplyFont(lblSelectBest, "Arial", 12, true);
  platform::ApplyColors(lblSelectBest, kPaleYellow, kBlue);
  lblSelectBest->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblSelectBest->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblSelectBest->setVisible(false);

  for (int i = 1; i <= 5; ++i) {
    cmdAnswer[i] = new QPushButton(QString(QChar('A' + i - 1)), c);
    cmdAnswer[i]->setVisible(false);
    picLetter[i] = MakeBox(pnlLesson, ("picLetter" + std::to_string(i)).c_str(),
                           {0, 0, 32, 32, kBlue, -1, nullptr, false, 0, false, ScaleMode::Pixels, 0});
    picAnswerBox[i] = MakeBox(pnlLesson, ("picAnswerBox" + std::to_string(i)).c_str(),
                              {P(720), P(2040 + 720.0 * (i - 1)), P(1575), P(495), kLightCyan, kBlack, "Courier New", true, 20.25,
                               false, ScaleMode::Pixels, 1});
  }
  cmdExpNavigate[1] = new QPushButton("See More", c);
  cmdExpNavigate[2] = new QPushButton("Stop", c);
  cmdExpNavigate[1]->setVisible(false);
  cmdExpNavigate[2]->setVisible(false);
  PicGraph2 = MakeBox(c, "PicGraph2", {720, 720, 735, 615, kWhite, -1, nullptr, false, 0, false, ScaleMode::Twips, 1});
  picHeading = MakeBox(c, "picHeading", {720, 120, 735, 375, kWhite, -1, nullptr, false, 0, false, ScaleMode::Pixels, 1});
  lblSelect = new QLabel(c);
  lblSelect->setVisible(false);

  mnuFile = MenuBar()->addMenu("&File");
  mnuFileExit = mnuFile->addAction("E&xit");
  QObject::connect(mnuFileExit, &QAction::triggered, this, [this] {
    if (onFileExit) onFileExit();
  });
  mnuHelp = MenuBar()->addMenu("&Help");
  // Keep the controls placed in twips where the menu bar pushed the client area down.
  SetFormBounds(Left(), Top(), Width(), Height());
}

FrmVNK::~FrmVNK() {
  if (gForm == this) gForm = nullptr;
}

void FrmVNK::closeEvent(QCloseEvent* e) {
  // Closing the window is File > Exit when the cycle handles it; never leave a module polling a
  // hidden form.
  if (onClose) {
    e->ignore();
    onClose();
    return;
  }
  QWidget::closeEvent(e);
}

FrmVNK& frmVNK() {
  if (!gForm) gForm = new FrmVNK();
  return *gForm;
}

bool FrmVNKLoaded() { return gForm != nullptr; }

void UnloadFrmVNK() {
  FrmVNK* f = gForm;
  gForm = nullptr;
  delete f;
}

}  // namespace display
