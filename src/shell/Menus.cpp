#include "shell/Menus.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Desktop.h"
#include "platform/FormKit.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/ScreenFit.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsFile.h"
#include "records/SessionResults.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Dialogs.h"
#include "shell/Drivers.h"
#include "shell/Editions.h"
#include "shell/StartUp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace shell {

namespace {

FrmMainMenu* gMain = nullptr;
FrmPracticeMenu* gPractice = nullptr;

using namespace platform::palette;
using platform::NewButton;
using platform::NewLabel;

constexpr Qt::Alignment kCentred = Qt::AlignCenter;

// The menus' buttons: bold captions that wrap, black on a coloured face.
platform::ButtonStyle MenuButton(const char* font, double points, long back) {
  return {.font = font, .points = points, .bold = true, .wrap = true, .back = back, .fore = kBlack};
}

// The rectangle of four lines around the check boxes, drawn on the client area.
class BoxFrame : public QWidget {
 public:
  explicit BoxFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(platform::FromBgr(kBlack), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

const int gProblemTypeCount = records::kProblemTypeCount;
const std::array<std::string, records::kTypeListSize> gProblemTypeNames = [] {
  std::array<std::string, records::kTypeListSize> names{};
  for (int t = 1; t <= records::kProblemTypeCount; ++t) names[static_cast<size_t>(t)] = records::TypeRow(t).name;
  return names;
}();

// ---- Main menu ---------------------------------------------------------------------------------

FrmMainMenu::FrmMainMenu() {
  setObjectName("frmMainMenu");
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  SetCaption("Numbrook Software Series");
  SetBackColor(kPaleCyan);
  QWidget* c = Client();
  lblSeries = NewLabel(c, "", "", {75, 360, 12840, 615},
                       {.points = 13.5, .bold = true, .align = kCentred, .wrap = false, .fore = kBlack});
  lblTitle = NewLabel(
      c, "", "", {0, 960, 12900, 1260},
      {.font = "Times New Roman", .points = 48, .bold = true, .align = kCentred, .wrap = false, .fore = kBlack});
  lblMainMenu = NewLabel(c, "", "Main Menu", {0, 2520, 12975, 615},
                         {.font = "Arial",
                          .points = 24,
                          .bold = true,
                          .italic = true,
                          .align = kCentred,
                          .wrap = false,
                          .back = kPaleYellow,
                          .fore = kRed});
  auto* panel = new QWidget(c);
  platform::SetBounds(panel, {2640, 3720, 7575, 4215});
  platform::ApplyColors(panel, kSkyBlue, -1);
  cmdPractice = NewButton(panel, "", "Practice Mode", {600, 720, 2820, 2640}, MenuButton("Arial", 20.25, kPaleCyan));
  cmdTest =
      NewButton(panel, "", "      Test       Mode", {4200, 720, 2820, 2640}, MenuButton("Arial", 20.25, kPaleCyan));
  cmdExit = NewButton(c, "", " End Program", {11040, 8520, 1620, 1080}, MenuButton("MS Sans Serif", 13.5, kPaleYellow));
  // On a screen too small for the menu, its rows close up and End Program comes up beside the modes:
  // every way on is in view without scrolling.
  const std::pair<QWidget*, platform::Bounds> smallScreen[] = {
      {lblSeries, {0, 120, 11880, 615}},    {lblTitle, {0, 600, 11880, 1260}},     {lblMainMenu, {0, 1920, 11880, 615}},
      {panel, {2145, 2640, 7575, 3120}},    {cmdPractice, {600, 240, 2820, 2640}}, {cmdTest, {4200, 240, 2820, 2640}},
      {cmdExit, {10020, 4680, 1620, 1080}},
  };
  for (const auto& [control, place] : smallScreen) platform::PlaceOnSmallScreen(control, place);
  platform::SizeOnSmallScreen(this, platform::Form::ClientSize(12000, 6900));

  mnuFile = MenuBar()->addMenu("&File");
  mnuFileExit = mnuFile->addAction("E&xit");
  mnuRecords = MenuBar()->addMenu("&Records");
  mnuRecordsStudents = mnuRecords->addAction("Manage Student &Names");
  mnuRecords->addSeparator();
  mnuRecordsRecords = mnuRecords->addAction("Manage Student &Records");
  mnuRecords->addSeparator();
  mnuRecordsSessionSee = mnuRecords->addAction("See Session Records");
  mnuRecordsSessionClear = mnuRecords->addAction("Clear Session Records");
  mnuHelp = MenuBar()->addMenu("&Help");
  mnuHelpContents = mnuHelp->addAction("&Program Overview");
  mnuHelp->addSeparator();
  mnuHelpTechSupport = mnuHelp->addAction("&Technical Support");
  mnuHelp->addSeparator();
  mnuHelpAbout = mnuHelp->addAction("About");

  QObject::connect(cmdPractice, &QPushButton::clicked, this, [this] { cmdPractice_Click(); });
  QObject::connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  QObject::connect(cmdExit, &QPushButton::clicked, this, [] { platform::EndProgram(); });
  QObject::connect(mnuFileExit, &QAction::triggered, this, [] { platform::EndProgram(); });
  QObject::connect(mnuRecordsStudents, &QAction::triggered, this, [] { ShowRosterEditor(); });
  QObject::connect(mnuRecordsRecords, &QAction::triggered, this, [] { ShowRecordsManager(); });
  QObject::connect(mnuRecordsSessionSee, &QAction::triggered, this, [this] { mnuRecordsSessionSee_Click(); });
  QObject::connect(mnuRecordsSessionClear, &QAction::triggered, this, [this] { mnuRecordsSessionClear_Click(); });
  QObject::connect(mnuHelpContents, &QAction::triggered, this, [] { ShowHelp(); });
  QObject::connect(mnuHelpTechSupport, &QAction::triggered, this, [] { ShowTechSupport(); });
  QObject::connect(mnuHelpAbout, &QAction::triggered, this, [] { ShowAbout(); });
  // The main menu sees every key first.
  qApp->installEventFilter(this);
}

void FrmMainMenu::Form_Load() {
  display::gScreenColumns = 40;
  SetFormBounds(Left(), Top(), 13005, 10395);
  platform::CenterForm(*this);
  records::gDataPath = DataFolder(gEdition);
  records::gManagesRecords = EditionRow(gEdition).managesRecords;
  lblTitle->setText(kTitle);
  lblSeries->setText(kSeries);
  mnuHelpAbout->setText(QString("&About Numbrook ") + kTitle);
  if (!EditionRow(gEdition).managesRecords) {
    mnuRecordsRecords->setEnabled(false);
    mnuRecordsStudents->setEnabled(false);
  }
  // While the splash waits for its click, the menu is made ready to come up at once, a control at
  // a time, until the student clicks.
  SetSplashIdleWork(platform::PaintOffScreenSteps(*this));
  SignIn(gEdition);
  SetSplashIdleWork({});
  platform::Randomize();
}

void FrmMainMenu::showEvent(QShowEvent* e) {
  platform::Form::showEvent(e);
  // Activation checks run once, when the window first comes up; later focus changes are not
  // activations of the program's own windows. A second show while the check's dialog is still
  // up (a restore from the task bar) must not queue a second check.
  if (gMainMenuActivated == 0 && !activationQueued_) {
    activationQueued_ = true;
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
  }
}

void FrmMainMenu::Form_Activate() {
  // The check runs on the first activation only; it keeps its own flag.
  CheckScreen();
}

void FrmMainMenu::cmdPractice_Click() {
  FrmPracticeMenu& p = frmPracticeMenu();
  p.show();
  hide();
}

void FrmMainMenu::cmdTest_Click() {
  auto* runner = new FrmTestMenu();
  runner->show();
  hide();
  runner->Timer1->start();
}

void FrmMainMenu::mnuRecordsSessionSee_Click() {
  records::ShowSessionResults(gSessionRecords, gSessionRecordCount, gProblemTypeNames, kTitle);
}

void FrmMainMenu::mnuRecordsSessionClear_Click() {
  if (platform::MsgBox("Are you sure you want to clear this session's records?", platform::vbYesNoCancel,
                       std::string("Clear Session Records")) != platform::vbYes)
    return;
  gSessionRecords.resize(1);
  gSessionRecordCount = 0;
}

bool FrmMainMenu::Form_KeyPress(int keyAscii) {
  if (keyAscii != 254) return false;
  ShowPictureViewer();
  return true;
}

bool FrmMainMenu::eventFilter(QObject* watched, QEvent* e) {
  // The key preview: a key bound for any control of this window reaches the form first. Keys of
  // other windows (a dialog opened from here, the problem form) are none of its business.
  if (e->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (t.size() == 1 && t[0].unicode() == 0xFE && Form_KeyPress(254)) return true;
  }
  return platform::Form::eventFilter(watched, e);
}

void FrmMainMenu::closeEvent(QCloseEvent* e) {
  // The close box is " End Program": a hidden menu must never keep the program alive unseen.
  e->ignore();
  platform::EndProgram();
}

// ---- Practice menu -------------------------------------------------------------------------------

namespace {

constexpr double kPracticeBoxWidth = 4500, kPracticeBoxHeight = 240;

int PracticeRows(int count) { return std::max((count + 1) / 2, 2); }

// The step between rows: the design's 18th row is the lowest, and a longer column closes up its rows
// to end there.
double PracticeRowStep(int count, const PracticeBoxes& in) {
  return std::min(in.rowStep, 17 * in.rowStep / (PracticeRows(count) - 1));
}

}  // namespace

platform::Bounds PracticeBoxBounds(int k, int count, const PracticeBoxes& in) {
  const int rows = PracticeRows(count);
  const int column = k <= rows ? 0 : 1;
  const int row = column == 0 ? k - 1 : k - 1 - rows;
  return {in.columnLeft[column], in.firstTop + PracticeRowStep(count, in) * row, kPracticeBoxWidth, kPracticeBoxHeight};
}

bool PracticeBoxesHold(int count, const PracticeBoxes& in) { return PracticeRowStep(count, in) >= kPracticeBoxHeight; }

FrmPracticeMenu::FrmPracticeMenu() {
  setObjectName("frmPracticeMenu");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  SetCaption(kTitle);
  SetBackColor(kPaleCyan);
  SetFormBounds(0, 0, 13380, 10635);
  platform::CenterForm(*this);
  // Opened, it is read as a dialog: its title, then its heading and instruction.
  platform::ReadAsDialog(this);
  QWidget* c = Client();
  lblHeading =
      NewLabel(c, "", "Practice Mode Menu", {5160, 240, 4500, 495},
               {.font = "Arial", .points = 20.25, .bold = true, .align = kCentred, .wrap = false, .fore = kBlue});
  auto* panel = new QWidget(c);
  platform::SetBounds(panel, {120, 1080, 2160, 4000});
  platform::ApplyColors(panel, kPaleYellow, -1);
  lblInstructions = NewLabel(panel, "",
                             "To do practice problems, click the check box next to the problem type. Then click "
                             "\"Do Problem\".",
                             {120, 240, 1920, 3000}, {.font = "Arial", .points = 12, .bold = true, .fore = kRed});
  cmdDoProblem = NewButton(c, "", "Do Problem", {240, 5280, 1575, 1575}, MenuButton("Arial", 13.5, kLightBlue));
  cmdMainMenu =
      NewButton(c, "", " Return to Main Menu", {240, 8160, 1575, 855}, MenuButton("MS Sans Serif", 9.75, kWhite));
  auto* frame = new BoxFrame(c);
  platform::SetBounds(frame, kPracticeBoxFrame);
  // On a screen too small for the menu, its rows close up, so the types, Do Problem and the way back
  // are all in view without scrolling; a table too long for that scrolls in the menu's own layout.
  const bool closesUp = PracticeBoxesHold(records::kProblemTypeCount, kSmallScreenPracticeBoxes);
  if (closesUp) {
    const std::pair<QWidget*, platform::Bounds> smallScreen[] = {
        {frame, kSmallScreenPracticeBoxes.frame}, {lblHeading, {4830, 120, 4500, 495}},
        {panel, {120, 720, 2160, 2280}},          {lblInstructions, {120, 120, 1920, 2040}},
        {cmdDoProblem, {240, 3360, 1575, 1575}},  {cmdMainMenu, {240, 5400, 1575, 855}},
    };
    for (const auto& [control, place] : smallScreen) platform::PlaceOnSmallScreen(control, place);
    platform::SizeOnSmallScreen(this, platform::Form::ClientSize(12000, 7200));
  }
  for (int k = 1; k <= records::kProblemTypeCount; ++k) {
    const std::string caption = "(" + std::to_string(k) + ") " + records::TypeRow(k).name;
    auto* box = new QCheckBox(QString::fromLatin1(caption), c);
    box->setObjectName(QString("chkProblem%1").arg(k));
    platform::SetBounds(box, PracticeBoxBounds(k, records::kProblemTypeCount));
    if (closesUp)
      platform::PlaceOnSmallScreen(box, PracticeBoxBounds(k, records::kProblemTypeCount, kSmallScreenPracticeBoxes));
    platform::ApplyFont(box, "MS Sans Serif", 9.75, true);
    platform::ApplyColors(box, kPaleCyan, kBlack);
    platform::ActAsOneOfGroup(box);
    QObject::connect(box, &QCheckBox::clicked, this, [this, k] { chkProblem_Click(k); });
    chkProblem[static_cast<size_t>(k)] = box;
  }
  QObject::connect(cmdDoProblem, &QPushButton::clicked, this, [this] { cmdDoProblem_Click(); });
  QObject::connect(cmdMainMenu, &QPushButton::clicked, this, [this] { cmdMainMenu_Click(); });
}

void FrmPracticeMenu::chkProblem_Click(int index) {
  if (SettingCheckBoxes == -1) return;
  SettingCheckBoxes = -1;
  if (SelectedProblemType != -1) chkProblem[static_cast<size_t>(SelectedProblemType)]->setChecked(false);
  chkProblem[static_cast<size_t>(index)]->setChecked(true);
  SettingCheckBoxes = 0;
  SelectedProblemType = index;
}

void FrmPracticeMenu::cmdDoProblem_Click() {
  if (SelectedProblemType < 1) {
    platform::MsgBox("You must select a problem", platform::vbOKOnly, std::string());
    return;
  }
  // The problem and its boxes come up under the pointer.
  platform::MarkInputMovedOn();
  // The problem form comes up before this menu goes, so the program always has a window in front.
  RunPractice(SelectedProblemType, [this] { hide(); });
  // Only the window the student goes to is shown: one mapped and withdrawn in the same pass is
  // mapped again by some window managers (mutter), and stays over the menu unpainted.
  if (gReturnToMainMenu == 1) {
    gReturnToMainMenu = 0;
    frmMainMenu().show();
  } else {
    show();
  }
  UnloadProblemForm();
}

void FrmPracticeMenu::cmdMainMenu_Click() { ReturnToMainMenu(); }

void FrmPracticeMenu::ReturnToMainMenu() {
  frmMainMenu().show();
  hide();
}

void FrmPracticeMenu::closeEvent(QCloseEvent* e) {
  // Unloading the practice menu ends the program.
  e->ignore();
  platform::EndProgram();
}

// ---- Test runner ---------------------------------------------------------------------------------

FrmTestMenu::FrmTestMenu() {
  setObjectName("frmTestMenu");
  // Made afresh for each test and gone when the test is over.
  setAttribute(Qt::WA_DeleteOnClose);
  // It shows nothing: it stays beneath the program's other windows and never takes the focus, so a
  // press that lands on it between two problems (a hurried double click's second) neither raises
  // it over the next problem form nor keeps that form from becoming the active window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnBottomHint |
                 Qt::WindowDoesNotAcceptFocus);
  SetCaption(kTitle);
  SetBackColor(kPaleCyan);
  SetFormBounds(0, 0, 13380, 10635);
  platform::CenterForm(*this);
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(250);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FrmTestMenu::Timer1_Timer() {
  Timer1->stop();
  {
    FrmTestMnu2 dlg;
    dlg.exec();
  }
  if (gRequestedTestLength < 1 || gReturnToMainMenu == 1) {
    gReturnToMainMenu = 0;
  } else {
    RunTest(gRequestedTestLength);
  }
  frmMainMenu().show();
  unloading_ = true;
  close();
}

void FrmTestMenu::closeEvent(QCloseEvent* e) {
  // No close box: the runner goes only when its test is over. A window manager's close while the
  // test runs would otherwise pull the window (and with it this handler) from under the test.
  if (!unloading_) {
    e->ignore();
    return;
  }
  platform::Form::closeEvent(e);
}

// ---- Test-length dialog --------------------------------------------------------------------------

FrmTestMnu2::FrmTestMnu2() {
  setObjectName("frmTestMnu2");
  setWindowTitle("Test Menu");
  setFixedSize(6600 / 15, 4200 / 15);
  platform::ApplyColors(this, kPaleGray, -1);
  auto* panel = new QWidget(this);
  platform::SetBounds(panel, {240, 240, 6120, 2640});
  platform::ApplyColors(panel, kPaleYellow, -1);
  NewLabel(panel, "",
           "In the box below, enter the number of problems the test will contain.  The test problems "
           "will be randomly selected from the " +
               std::to_string(gProblemTypeCount) + " problem types that are available.",
           {120, 120, 5880, 1200}, {.points = 9.75, .bold = true, .fore = kBlue});
  constexpr platform::LabelStyle kLine{
      .points = 9.75, .bold = true, .align = Qt::AlignLeft | Qt::AlignVCenter, .wrap = false, .fore = kBlue};
  QLabel* prompt = NewLabel(panel, "", "Number of problems in test:", {120, 1560, 3000, 375}, kLine);
  txtNumProbs[1] = platform::NewTextBox(panel, "txtNumProbs1", {3240, 1500, 900, 435});
  QLabel* most =
      NewLabel(panel, "", "(Max: " + std::to_string(gProblemTypeCount) + ")", {4320, 1560, 1200, 375}, kLine);
  // The box is read by the label before it and the bound after it.
  prompt->setBuddy(txtNumProbs[1]);
  txtNumProbs[1]->setAccessibleName("Number of problems in test");
  txtNumProbs[1]->setAccessibleDescription(most->text());
  cmdStart = NewButton(this, "", "Start Test", {600, 3120, 2400, 735}, MenuButton("MS Sans Serif", 9.75, kPaleCyan));
  cmdMenu =
      NewButton(this, "", "Return to Main Menu", {3600, 3120, 2400, 735}, MenuButton("MS Sans Serif", 9.75, kPink));
  QObject::connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
  QObject::connect(cmdMenu, &QPushButton::clicked, this, [this] { cmdMenu_Click(); });
  // "Start Test" is the default: Enter after typing the number starts the test (it is not drawn as
  // a default button, so the dialog looks as it always did); Esc goes back to the main menu.
  QObject::connect(txtNumProbs[1], &QLineEdit::returnPressed, cmdStart, &QPushButton::click);
  SetCancelButton(cmdMenu);
  gRequestedTestLength = 0;
  gReturnToMainMenu = 0;
  const platform::ScreenSize s = platform::Screen();
  move((s.widthPx - width()) / 2, (s.heightPx - height()) / 2);
}

void FrmTestMnu2::cmdStart_Click() {
  const double v = platform::Val(platform::Encode1252(txtNumProbs[1]->text()));
  // Wide enough for any number typed: a huge entry is refused, never wrapped into range.
  const double n = std::nearbyint(v);
  if (n > gProblemTypeCount || n < 1) {
    platform::MsgBox("The number of problems in the test must be between 1 and " + std::to_string(gProblemTypeCount),
                     platform::vbOKOnly, std::string(kTitle) + " Test");
    return;
  }
  gRequestedTestLength = static_cast<int>(n);
  // The first problem and its boxes come up under the pointer.
  platform::MarkInputMovedOn();
  Unload();
}

void FrmTestMnu2::cmdMenu_Click() {
  gReturnToMainMenu = 1;
  Unload();
}

// ---- Windows ----------------------------------------------------------------------------------

FrmMainMenu& frmMainMenu() {
  if (!gMain) gMain = new FrmMainMenu();
  return *gMain;
}

FrmPracticeMenu& frmPracticeMenu() {
  if (!gPractice) gPractice = new FrmPracticeMenu();
  return *gPractice;
}

bool MainMenuLoaded() { return gMain != nullptr; }

void StartProgram() {
  FrmMainMenu& m = frmMainMenu();
  m.Form_Load();
  m.show();
}

void UnloadAllForms() {
  delete gPractice;
  gPractice = nullptr;
  delete gMain;
  gMain = nullptr;
  display::UnloadFrmVNK();
}

}  // namespace shell
