/*
 * Builds the five fixed-text modal dialogs (splash, three-tab program overview, About, technical
 * support, welcome) and the functions that show them. Each constructor lays out its child widgets
 * through the platform helpers, wires its one button to a handler that calls Unload, and sizes the
 * form with PlaceForm. Help, About and Welcome then fill their texts in Form_Load from the
 * program's title, series and release. The splash is filled from outside by SetLogoTexts, and
 * ShowLogo passes any steps stored by SetSplashIdleWork to an event filter that starts them only
 * once the splash has painted.
 */
#include "shell/Dialogs.h"

#include "display/PictureStore.h"
#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/Editions.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace shell {

using namespace platform::palette;
using platform::NewButton;
using platform::NewLabel;

namespace {

// A std::string, so that a string literal on its left joins with + into a std::string; the
// overview texts use it to put menu names and the series in double quotes.
const std::string kQuote = "\"";

// The dialogs' one button, bold and larger than the forms' ones; Enter presses it.
constexpr platform::ButtonStyle kDialogButton{.points = 9.75, .bold = true, .autoDefault = true};

}  // namespace

// Only forwards to the display's named pictures; the splash asks for "logo".
platform::PictureSet DialogPicture(const char* name) { return display::NamedPictures(name); }

// --- frmLogo ---

FrmLogo::FrmLogo(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmLogo");
  setWindowTitle(QString::fromLatin1(kTitle));
  // One constant is used for both the form and Picture1's background, so the logo box has no
  // visible edge against the form.
  constexpr long kGround = kMistBlue;
  platform::ApplyColors(this, kGround, -1);

  // Every splash label and the button are children of this frame, so their bounds are measured
  // from the frame, not from the form.
  frame_ = new QFrame(this);
  frame_->setFrameShape(QFrame::Box);
  frame_->setFrameShadow(QFrame::Sunken);
  platform::SetBounds(frame_, {120, 120, 6975, 3975});

  Picture1 = platform::NewBox(frame_, "Picture1", {240, 1080, 2055, 1935}, {.border = 0, .back = kGround});
  Picture1->SetPicture(DialogPicture("logo"));

  const Qt::Alignment centred = Qt::AlignCenter;
  // The splash labels start empty; only SetLogoTexts fills them, so a FrmLogo shown without that
  // call has blank labels.
  lblProgramName = NewLabel(frame_, "lblProgramName", "", {120, 240, 6735, 555},
                            {.font = "Verdana", .points = 20.25, .bold = true, .align = centred, .wrap = false});
  Label2[0] = NewLabel(frame_, "Label2_0", "", {120, 780, 6735, 285},
                       {.points = 9.75, .bold = true, .align = centred, .fore = kBlue});
  lblVersion = NewLabel(frame_, "lblVersion", "", {2520, 1560, 4215, 420},
                        {.points = 12, .bold = true, .align = centred, .wrap = false, .back = kRed, .fore = kWhite});
  Label1 = NewLabel(
      frame_, "Label1", "", {2520, 2160, 4215, 300},
      {.font = "Arial", .points = 9.75, .bold = true, .italic = true, .align = centred, .wrap = false, .fore = kBlue});

  Command1 = NewButton(frame_, "Command1", "Click to Continue", {4920, 3240, 1815, 495}, kDialogButton);
  // Command1_Click unloads the form, which is the only way out of the exec in ShowLogo.
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  platform::PlaceForm(this, 7215, 4215);
}

void FrmLogo::Command1_Click() { Unload(); }

// Goes through EditionRow, so any number other than 2 or 3 gives the standard edition's name; for
// example, 0 and 7 both give "Standard Edition".
std::string EditionName(int edition) { return EditionRow(edition).name; }

void SetLogoTexts(FrmLogo& f) {
  f.lblProgramName->setText(QString::fromLatin1(kTitle));
  // The series is upper-cased and goes through ShownText like the other built strings, while the
  // fixed title and release go through fromLatin1.
  f.Label2[0]->setText(platform::ShownText(platform::UCase(kSeries)));
  // Reads gEdition when called, so the splash shows whichever edition is set before ShowLogo runs.
  f.lblVersion->setText(platform::ShownText(EditionName(gEdition)));
  f.Label1->setText(QString::fromLatin1(kRelease));
}

// --- frmHelp ---

FrmHelp::FrmHelp(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmHelp");
  setWindowTitle("Program Overview");
  constexpr long kGround = kPaleBlue;
  platform::ApplyColors(this, kGround, -1);

  sstabHelp = new QTabWidget(this);
  sstabHelp->setObjectName("sstabHelp");
  platform::SetBounds(sstabHelp, {240, 240, 9120, 6240});
  platform::ApplyFont(sstabHelp, "MS Sans Serif", 9.75, true);
  // The lambda reads kGround without capturing it, which the language allows for a constexpr local
  // used only for its value. Each page starts without a parent, and addTab hands it to the tab
  // widget, which then owns it.
  auto page = [this](const char* title) {
    auto* w = new QWidget;
    platform::ApplyColors(w, kGround, -1);
    sstabHelp->addTab(w, title);
    return w;
  };
  // The order of these calls is the order of the tabs, so Overview is the tab that shows first.
  QWidget* overview = page("Overview");
  QWidget* practice = page("Practice Mode");
  QWidget* test = page("Test Mode");

  // The first two overview labels are created empty; Form_Load writes their texts after the
  // constructor has built every label.
  lblOverview[0] = NewLabel(overview, "lblOverview0", "", {240, 360, 8520, 735},
                            {.points = 12, .bold = true, .align = Qt::AlignCenter});
  lblOverview[1] = NewLabel(overview, "lblOverview1", "", {240, 1320, 8520, 855}, {.points = 9.75, .bold = true});
  lblOverview[2] = NewLabel(overview, "lblOverview2",
                            "This program offers a wide range of problem solving exercises, from the simpler to the "
                            "more challenging.",
                            {240, 3000, 8520, 615}, {.points = 9.75, .bold = true});
  lblOverview[3] = NewLabel(overview, "lblOverview3",
                            "You can use this program to practice solving problems, and you can also use it to take "
                            "sample tests.",
                            {240, 3255, 8520, 615}, {.points = 9.75, .bold = true});

  lblMenu[0] = NewLabel(practice, "lblMenu0",
                        "When you select " + kQuote + "Practice Mode" + kQuote +
                            " on the main menu, you will see the Practice Mode Menu.",
                        {240, 360, 8520, 615}, {.points = 9.75, .bold = true});
  lblMenu[1] = NewLabel(practice, "lblMenu1",
                        "Practice mode allows you to select a problem type, and then to practice solving problems of "
                        "that type.  Each of the problem types contains thousands of random variations, assuring that "
                        "the program will continue to provide new and challenging problems even after being used many "
                        "times.",
                        {240, 1200, 8520, 1215}, {.points = 9.75, .bold = true});
  lblMenu[2] = NewLabel(practice, "lblMenu2",
                        "The practice problems are in a multiple choice format.  Select your answer choice by clicking "
                        "the answer box.  The program will tell you if your answer was correct or incorrect.  You will "
                        "be able to redo the problem, if you wish, and to see an explanation of the solution to the "
                        "problem.",
                        {240, 2640, 8520, 1215}, {.points = 9.75, .bold = true});

  // lblTest starts at index 1; lblTest[0] stays nullptr from the array's value-initialisation, so
  // any loop over all four entries must skip it.
  lblTest[1] = NewLabel(test, "lblTest1",
                        "Test mode allows you to take sample tests, and to see both a detailed evaluation of your "
                        "performance and an overall evaluation of your skill level.",
                        {240, 360, 8520, 735}, {.points = 9.75, .bold = true});
  lblTest[2] = NewLabel(test, "lblTest2",
                        "When you enter Test Mode you will see a " + kQuote + "Test Menu" + kQuote +
                            ".  Using this menu, you can indicate if you would like to take a test from all problem "
                            "set areas, or just from selected problem set areas.  You must then indicate the number "
                            "of problems in the test.",
                        {240, 1320, 8520, 1215}, {.points = 9.75, .bold = true});
  lblTest[3] = NewLabel(test, "lblTest3",
                        "At the end of the test, you will see your performance on each problem as well as your "
                        "overall percentage correct.  You will also see an overall evaluation of your performance in "
                        "key skill areas.",
                        {240, 2760, 8520, 1215}, {.points = 9.75, .bold = true});

  // Parented to the form rather than to a tab page, so Close stays visible whichever tab is
  // selected.
  cmdOK = NewButton(this, "cmdOK", "Close", {3900, 6720, 1815, 495}, kDialogButton);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // On a screen too small for the overview, Close stays in view below the scrolled tabs.
  platform::KeepInView(cmdOK);

  platform::PlaceForm(this, 9600, 7440);
  // Called last because it writes into lblOverview[0], [1] and [2], which must already exist.
  Form_Load();
}

void FrmHelp::Form_Load() {
  lblOverview[0]->setText(
      platform::ShownText("Welcome to " + platform::UCase(kTitle) + " in the " + kQuote + kSeries + kQuote + "."));
  lblOverview[1]->setText(
      platform::ShownText(std::string("This program uses drill and practice exercises to help you build ") +
                          "your skills in solving the kinds of problems that typically appear on the math "
                          "sections " +
                          "of the Kestrel and Wendle exams."));
  // Moves lblOverview[2] up from 3000 to 2415. At 3000 with height 615 it would reach 3615 and
  // cover lblOverview[3] at 3255; at 2415 it ends at 3030, above that label.
  platform::Bounds b = platform::GetBounds(lblOverview[2]);
  b.top = 2415;
  platform::SetBounds(lblOverview[2], b);
}

void FrmHelp::cmdOK_Click() { Unload(); }

// --- frmAbout ---

FrmAbout::FrmAbout(QWidget* parent) : FixedForm(parent) {
  // No title is set here; Form_Load sets it, along with the label texts.
  setObjectName("frmAbout");
  const Qt::Alignment centred = Qt::AlignCenter;
  // Only indexes 0, 1, 2 and 5 get labels; Label1[3] and Label1[4] stay nullptr.
  Label1[0] = NewLabel(this, "Label1_0", "Numbrook Software Series", {120, 240, 5460, 375},
                       {.points = 12, .bold = true, .align = centred});
  Label1[1] = NewLabel(this, "Label1_1", "", {120, 720, 5460, 495}, {.points = 13.5, .bold = true, .align = centred});
  Label1[2] = NewLabel(this, "Label1_2", "", {120, 1260, 5460, 375}, {.points = 9.75, .bold = true, .align = centred});
  Label1[5] = NewLabel(this, "Label1_5", "", {120, 1740, 5460, 375}, {.points = 9.75, .bold = true, .align = centred});
  // The ampersand marks O as the button's keyboard mnemonic, so Alt+O presses it.
  cmdOK = NewButton(this, "cmdOK", "&OK", {1920, 2640, 1815, 495}, kDialogButton);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  platform::PlaceForm(this, 5700, 3480);
  Form_Load();
}

void FrmAbout::Form_Load() {
  setWindowTitle(platform::ShownText(std::string("About Numbrook ") + kTitle));
  Label1[1]->setText(QString::fromLatin1(kTitle));
  Label1[2]->setText(QString::fromLatin1(kSeries));
  Label1[5]->setText(QString::fromLatin1(kRelease));
}

void FrmAbout::cmdOK_Click() { Unload(); }

// --- frmTechSupport ---

FrmTechSupport::FrmTechSupport(QWidget* parent) : FixedForm(parent) {
  // Every text here is fixed in the constructor, so this form has no Form_Load.
  setObjectName("frmTechSupport");
  setWindowTitle("Technical Support");
  const Qt::Alignment centred = Qt::AlignCenter;
  Label1[0] = NewLabel(this, "Label1_0",
                       "If you are experiencing problems using your Brightwell software, please visit our web site "
                       "for support hints and tips:",
                       {240, 240, 6420, 735}, {.points = 9.75, .bold = true});
  // The address and the number come with the program package; none is made up here.
  Label1[1] = NewLabel(this, "Label1_1", "(the web address is given in your program package)", {240, 1020, 6420, 375},
                       {.points = 9.75, .align = centred});
  Label1[2] = NewLabel(this, "Label1_2", "Alternatively, you can also call our technical support telephone number:",
                       {240, 1500, 6420, 495}, {.points = 9.75, .bold = true});
  Label1[3] = NewLabel(this, "Label1_3", "(the telephone number is given in your program package)",
                       {240, 2040, 6420, 375}, {.points = 9.75, .align = centred});
  cmdOK = NewButton(this, "cmdOK", "&OK", {2520, 2760, 1815, 495}, kDialogButton);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  platform::PlaceForm(this, 6900, 3600);
}

void FrmTechSupport::cmdOK_Click() { Unload(); }

// --- frmWelcome ---

std::string WelcomeMessage() {
  // Two CR characters put between each pair of paragraphs. Starting the chain with a literal plus
  // this std::string keeps every later + a std::string concatenation.
  const std::string gap = platform::Chr(13) + platform::Chr(13);
  return "Thank you for purchasing this program.  We sincerely hope you will enjoy using it." + gap +
         "In order to keep records on students, you must add names to the student file (which is currently empty)." +
         gap + "The next screen that appears will allow you to add one or more names to the student file." + gap +
         "When you are done adding student names, click RETURN TO MENU." + gap +
         "Now, click OK below to proceed to the next screen.";
}

FrmWelcome::FrmWelcome(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmWelcome");
  setWindowTitle("Welcome");
  platform::ApplyColors(this, kLightGray, -1);
  Label1 = NewLabel(this, "Label1", "", {240, 240, 6720, 495},
                    {.points = 13.5, .bold = true, .align = Qt::AlignCenter, .fore = kRed});
  // Label2 is a child of this sunken pale-yellow panel, so its bounds are measured from the panel
  // and the message sits inside the panel's border.
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  platform::ApplyColors(panel, kPaleYellow, -1);
  platform::SetBounds(panel, {240, 840, 6720, 3000});
  Label2 = NewLabel(panel, "Label2", "", {120, 120, 6480, 2760}, {.points = 9.75, .bold = true});
  cmdOK = NewButton(this, "cmdOK", "OK", {2700, 4080, 1815, 495}, kDialogButton);
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  platform::PlaceForm(this, 7200, 4800);
  Form_Load();
}

void FrmWelcome::Form_Load() {
  Label1->setText(platform::ShownText("Welcome to " + platform::UCase(kTitle)));
  Label2->setText(platform::ShownText(WelcomeMessage()));
}

void FrmWelcome::cmdOK_Click() { Unload(); }

// --- showing ---

namespace {
// Kept after each showing: ShowLogo passes it as an lvalue, so each showing gets its own copy and
// the stored steps run again at the next showing unless replaced.
platform::Steps gSplashIdleWork;

// Starts the idle work after the splash's first paint, so the splash comes up first.
class AfterFirstPaint : public QObject {
 public:
  // Parented to the watched widget, so the filter is destroyed with the dialog and the new in
  // ShowLogo needs no delete.
  AfterFirstPaint(QWidget* w, platform::Steps steps) : QObject(w), steps_(std::move(steps)) {
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Acts on the first paint only: the filter removes itself, so later paints pass untouched, and
    // an empty step list never starts anything.
    if (e->type() == QEvent::Paint && !steps_.empty()) {
      watched->removeEventFilter(this);
      platform::RunWhileIdle(this, std::move(steps_));
      // Clearing after the move leaves steps_ definitely empty, whatever state the move left it
      // in.
      steps_.clear();
    }
    // Always returns false, so the paint still reaches the splash.
    return false;
  }

 private:
  platform::Steps steps_;
};
}  // namespace

// Takes effect only for the next ShowLogo; an empty list means no filter is installed.
void SetSplashIdleWork(platform::Steps steps) { gSplashIdleWork = std::move(steps); }

void ShowLogo() {
  FrmLogo f;
  // Texts are written before exec, so the first paint, which starts the idle work, already shows
  // them.
  SetLogoTexts(f);
  if (!gSplashIdleWork.empty()) new AfterFirstPaint(&f, gSplashIdleWork);
  f.exec();
}

void ShowHelp() {
  {
    // The inner scope destroys the dialog before DoEvents, so events queued by its closing and
    // destruction are processed before the caller continues.
    FrmHelp f;
    f.exec();
  }
  platform::DoEvents();
}

void ShowAbout() {
  {
    FrmAbout f;
    f.exec();
  }
  platform::DoEvents();
}

void ShowTechSupport() {
  {
    FrmTechSupport f;
    f.exec();
  }
  platform::DoEvents();
}

void ShowWelcome() {
  // Unlike the other show functions, this one calls no DoEvents; the dialog is destroyed when the
  // function returns.
  FrmWelcome f;
  f.exec();
}

}  // namespace shell
