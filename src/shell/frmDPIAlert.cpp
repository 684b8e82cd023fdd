/*
 * Builds the "Screen Display Warning" dialog: an introduction at the top, three version options, a
 * picture of the chosen version's steps, and Print and Close buttons. Each version's picture waits
 * in a hidden surface, and choosing an option copies it into picInstructions and, unless
 * SayTrouble kept its reason, swaps in that version's introduction. The constructor ends in
 * Form_Load, which builds the introductions and checks the option matching gWindowsVersion, so
 * SayTrouble, called afterwards by ShowDPIAlert, can tell whether a version is already chosen.
 * Printing writes DpiInstructionLines of the selected version to a print job and reports a
 * PrintError in a message box.
 */
#include "shell/frmDPIAlert.h"

#include "display/frmVNK.h"
#include "platform/Form.h"
#include "platform/FormKit.h"
#include "platform/Geometry.h"
#include "platform/Palette.h"
#include "platform/Printer.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace shell {

namespace {

constexpr long kGround = platform::kFaintGray;
constexpr const char* kPrintTitle = "Change DPI Setting";
// How much higher the choice of versions lies on a small screen: just below the warning sign.
constexpr double kSmallScreenVersionsLift = 2280;

// The version part goes mid-sentence and must end so that "one of the choices" reads on from it,
// as with "appear when you select " or one ending "by selecting ".
std::string Intro(const std::string& versionPart) {
  return "It appears that your screen's DPI setting may cause the overlapping of characters in "
         "the lessons of this program.  This problem can be corrected quite easily by changing "
         "your screen's DPI setting.  NOTE - The DPI setting is different from the screen's resolution.  "
         "The DPI setting is a number such as 96, while screen resolution is something like 1024 x 768."
         "\r\n\r\n"
         "Please follow the instructions below to change your screen's DPI setting.  The instructions " +
         versionPart +
         "one of the choices in the box to the left."
         "\r\n\r\n"
         "Click the button \"Print These Instructions\" to obtain a printed copy of "
         "the instructions that you can refer to when changing the DPI setting.";
}

// The steps of the three versions share their opening and their closing note.
const char* const kOpening[] = {
    "",
    "You don't want to be running one of the Numbrook programs when you",
    "perform these steps.  You should be looking at the Windows Desktop.",
    "",
};
const char* const kNote[] = {
    "NOTE - After you have re-started your PC,  please try running the",
    "       Numbrook program again.  It should run successfully.",
};

// An auto-sized, hidden box at left 0 holding a named dialog picture; optWinVersion_Click copies
// its pictures into picInstructions.
platform::Surface* HiddenPicture(QWidget* parent, const char* name, const char* picture, double top) {
  platform::Surface* s =
      platform::NewBox(parent, name, {0, top, 9240, 3750}, {.border = 0, .autoSize = true, .shown = false});
  s->SetPicture(DialogPicture(picture));
  return s;
}

}  // namespace

// Version 2, for example, gives 1 heading, 4 opening lines, 7 steps and 2 note lines: 14 in all.
std::vector<std::string> DpiInstructionLines(int version) {
  // Entry 0 is empty so that indices match the option numbers 1..3.
  static const char* const kHeading[] = {"", "Windows XP", "Windows Vista", "Windows 7"};
  // The steps of each version, between the shared opening and the closing note.
  static const std::vector<std::string> kSteps[] = {
      {},
      {"1. Right click on the Desktop, and select \"Properties\" from the", "   choices shown.",
       "2. In the window that appears, click the \"Settings\" tab.  Then", "   click \"Advanced\".",
       "3. Look for \"DPI Setting\".  Change the DPI setting to Normal size (96 DPI).",
       "4. Click \"OK\".  You should then re-start your PC.", ""},
      {"1. Right click on the Desktop, and select \"Personalize\" from the", "   choices shown.",
       "2. In the Personalization window, go to the left pane and", "   click on \"Adjust font size (DPI)\".",
       "3. Click \"Default size (96 DPI)\".", "4. Click \"OK\".  You should then re-start your PC.", ""},
      {"1. Right click on the Desktop, and select \"Screen Resolution\" from the", "   choices shown.",
       "2. In the window that appears, click the choice that says \"Make text",
       "   and other items larger or smaller\".  Then, click the choice \"Smaller\",",
       "   and then click \"Apply\".  You should then re-start your PC.", ""},
  };
  std::vector<std::string> lines;
  // Any other version, such as 0 from SelectedVersion when no option is checked, yields no lines,
  // so nothing is printed between BeginDoc and EndDoc.
  if (version < 1 || version > 3) return lines;
  lines.push_back(std::string(kHeading[version]) + " - Steps to Change DPI Setting");
  lines.insert(lines.end(), std::begin(kOpening), std::end(kOpening));
  lines.insert(lines.end(), kSteps[version].begin(), kSteps[version].end());
  lines.insert(lines.end(), std::begin(kNote), std::end(kNote));
  return lines;
}

FrmDPIAlert::FrmDPIAlert(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDPIAlert");
  setWindowTitle("Screen Display Warning");
  setModal(true);
  platform::ApplyColors(this, kGround, -1);

  picAlert = platform::NewBox(this, "picAlert", {600, 720, 900, 945}, {.border = 0, .back = kGround});
  picAlert->SetPicture(DialogPicture("dpialert"));

  // Labels wrap at their width, as the classic ones did.
  lblTop = platform::NewLabel(this, "lblTop", "", {2040, 600, 9375, 3015}, {.points = 9.75, .bold = true});
  lblWinVersion = platform::NewLabel(this, "lblWinVersion", "Windows Version", {240, 4080, 1575, 615},
                                     {.points = 9.75, .bold = true});

  frmWinVersion = new QGroupBox(this);
  frmWinVersion->setObjectName("frmWinVersion");
  platform::SetBounds(frmWinVersion, {120, 4560, 1815, 2175});
  // Entry 0 of captions and places is unused, so optWinVersion[0] stays null and the loops run
  // 1..3.
  const char* captions[] = {"", "XP", "Vista", "Windows 7"};
  const platform::Bounds places[] = {{}, {120, 360, 975, 375}, {120, 960, 975, 375}, {120, 1560, 1575, 375}};
  for (int i = 1; i <= 3; ++i) {
    auto* o = new QRadioButton(captions[i], frmWinVersion);
    o->setObjectName(QString("optWinVersion%1").arg(i));
    platform::SetBounds(o, places[i]);
    platform::ApplyFont(o, "MS Sans Serif", 9.75, true);
    // Selecting an option, by the user or from code, runs its click handler.
    QObject::connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
      // Both the option turned on and the one turned off emit toggled; only the newly checked one
      // acts.
      if (on) optWinVersion_Click(i);
    });
    optWinVersion[static_cast<size_t>(i)] = o;
  }

  picInstructions = platform::NewBox(this, "picInstructions", {2160, 3840, 9300, 3810});

  // The caption wraps onto two lines inside the button, as the design has it.
  cmdPrint = platform::NewButton(this, "cmdPrint", "Print These Instructions", {3750, 8100, 1935, 735},
                                 {.points = 12, .bold = true, .wrap = true});
  QObject::connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

  // Return closes the warning, wherever the focus is in it.
  cmdClose = platform::NewButton(this, "cmdClose", "Close", {7500, 8100, 1815, 735},
                                 {.points = 12, .bold = true, .isDefault = true});
  QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  // On a screen too small for the warning, its buttons stay in view below the scrolled text, and the
  // versions come up under the warning sign, so that every choice shows as it opens.
  platform::KeepInView(cmdPrint);
  platform::KeepInView(cmdClose);
  platform::LiftOnSmallScreen(lblWinVersion, kSmallScreenVersionsLift);
  platform::LiftOnSmallScreen(frmWinVersion, kSmallScreenVersionsLift);

  // The stored pictures wait below the visible area.
  picWinXP = HiddenPicture(this, "picWinXP", "dpixp", 9600);
  // These tops lie below the 9255 client height given to PlaceForm, so the stored pictures never
  // show in place.
  picWinVista = HiddenPicture(this, "picWinVista", "dpivista", 13440);
  picWin7 = HiddenPicture(this, "picWin7", "dpiwin7", 17280);

  platform::PlaceForm(this, 11820, 9255);
  // Must run after every control exists: checking an option here runs optWinVersion_Click, which
  // reads the pictures and lblTop.
  Form_Load();
}

void FrmDPIAlert::InitStuff() {
  intro_[1] = Intro("are shown for Windows XP.  You can view the steps for Windows Vista or Windows 7 by selecting ");
  intro_[2] = Intro("are shown for Windows Vista.  You can view the steps for Windows XP or Windows 7 by selecting ");
  intro_[3] = Intro("are shown for Windows 7.  You can view the steps for Windows XP or Windows Vista by selecting ");
}

void FrmDPIAlert::Form_Load() {
  // Needed before an option is checked, because the click handler reads intro_ for the chosen
  // version.
  InitStuff();
  // Until a version is chosen, the introduction points at the choices without naming one.
  lblTop->setText(platform::ShownText(Intro("appear when you select ")));
  // Upper-cased, so "Vista" and "vista" both match "VISTA"; any other value checks no option and
  // leaves the generic introduction.
  const std::string v = platform::UCase(gWindowsVersion);
  if (v == "XP")
    optWinVersion[1]->setChecked(true);
  else if (v == "VISTA")
    optWinVersion[2]->setChecked(true);
  else if (v == "7")
    optWinVersion[3]->setChecked(true);
}

void FrmDPIAlert::optWinVersion_Click(int index) {
  // Any index other than 1 or 2 takes the Windows 7 picture.
  const platform::Surface* source = index == 1 ? picWinXP : index == 2 ? picWinVista : picWin7;
  picInstructions->SetPicture(source->Pictures());
  // Once SayTrouble has kept the too-small reason, only the picture changes.
  if (!reasonKept_) lblTop->setText(platform::ShownText(intro_.at(static_cast<size_t>(index))));
}

int FrmDPIAlert::SelectedVersion() const {
  for (int i = 1; i <= 3; ++i)
    if (optWinVersion[static_cast<size_t>(i)]->isChecked()) return i;
  return 0;
}

void FrmDPIAlert::cmdPrint_Click() {
  // The modal prompt comes first, so the job opens only after the user clicks OK.
  platform::MsgBox("Turn printer on, then click OK", platform::vbOKOnly, std::string(kPrintTitle));
  try {
    std::unique_ptr<platform::PrintJob> job = platform::OpenPrintJob();
    job->BeginDoc(kPrintTitle);
    const std::vector<std::string> lines = DpiInstructionLines(SelectedVersion());
    // The heading prints at 14 points; the font drops to 12 from the second line on.
    job->SetFont("Courier New", 14, true);
    double y = 1.0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == 1) job->SetFont("Courier New", 12, true);
      job->PrintAt(0.5, y, lines[i]);
      // LineHeight follows the font in effect, so the gap after the heading is the 14-point one
      // and later gaps are 12-point.
      y += job->LineHeight();
    }
    job->EndDoc();
  } catch (const platform::PrintError& e) {
    // The job's error text follows on its own line.
    platform::MsgBox(std::string("The instructions could not be printed.\r\n") + e.what(), platform::vbOKOnly,
                     std::string(kPrintTitle));
  }
}

// Accepting ends the modal exec in ShowDPIAlert.
void FrmDPIAlert::cmdClose_Click() { accept(); }

std::string ScreenTroubleText(ScreenTrouble why) {
  // The steps for the old systems stay behind the choices.
  const std::string choices =
      "\r\n\r\nThe steps for Windows XP, Vista and 7 appear when you select one of the choices in the box to the "
      "left.";
  // Both texts end with the same pointer to the version choices.
  if (why == ScreenTrouble::TooSmall) {
    // The problem form's client size plus the frame sizes gives the pixel total named in the text,
    // title bar included.
    const QSize form = platform::Form::ClientSize(display::kFrmVNKWidth, display::kFrmVNKHeight);
    return "This screen is too small for the lessons of this program at its present scale: the problem window does "
           "not fit on it, so the lessons are shown in part, and you scroll the window to see the rest."
           "\r\n\r\nTo see every lesson whole, choose a higher resolution or a smaller scale (100 %) in your "
           "desktop's display settings, then start the program again.  The problem window needs about " +
           std::to_string(form.width() + platform::Form::kFrameWidthPx) + " x " +
           std::to_string(form.height() + platform::Form::kFrameHeightPx) +
           " pixels, title bar included, at the scale you choose." + choices;
  }
  // Any reason other than TooSmall gets the character-misfit text.
  return "The characters of the lessons do not fit their places on this screen: your desktop draws text larger or "
         "smaller than the rest (a text scaling factor, or a font DPI other than 96), so that the characters of the "
         "lessons may overlap or drift apart."
         "\r\n\r\nTo see the lessons as they are laid out, set the text scaling back to 100 % (or the font DPI to "
         "96) in your desktop's settings, and scale the whole display instead if you want everything larger, then "
         "start the program again." +
         choices;
}

// Called after construction, when Form_Load may already have checked a version. With
// CharactersMisfit and gWindowsVersion "7", option 3 is checked and its introduction stays; with
// an unmatched version, this text replaces the generic introduction. TooSmall always replaces it,
// and reasonKept_ keeps later option clicks from overwriting it.
void FrmDPIAlert::SayTrouble(ScreenTrouble why) {
  // A screen too small is no fault of its DPI: no version's introduction may say it is.
  reasonKept_ = why == ScreenTrouble::TooSmall;
  // A version chosen by the system's own has its introduction already.
  if (reasonKept_ || SelectedVersion() == 0) lblTop->setText(platform::ShownText(ScreenTroubleText(why)));
}

// The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
void ShowDPIAlert(ScreenTrouble why) {
  FrmDPIAlert f;
  f.SayTrouble(why);
  f.exec();
}

}  // namespace shell
