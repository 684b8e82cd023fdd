/*
 * Builds one of each form for checks that must hold on all of them. The records and shell dialogs
 * are made here and owned, while the main menu, practice menu and problem form are the program's
 * own instances, loaded through their load paths. All are shown and pending events processed
 * before a test looks. The destructor deletes the owned forms and then unloads the program's
 * forms.
 */
#include "AllForms.h"

#include "display/frmVNK.h"
#include "records/Identity.h"
#include "records/SessionResults.h"
#include "records/SignIn.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/Cycle.h"
#include "shell/Dialogs.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"
#include "shell/frmDPIAlert.h"
#include "shell/frmTestResults.h"
#include "shell/frmViewpicGalleryImages.h"

#include <QApplication>

namespace kwtest {

AllForms::AllForms() {
  // Static, so these outlive the constructor; the session results form gets one default record and
  // index 0.
  static const records::ProblemTypeNames names{};
  static const std::vector<records::ResultRecord> sessionRecords(1);
  if (records::gDataPath.empty()) data_.emplace();
  owned_.emplace_back(new records::FrmLogin({}));
  owned_.emplace_back(new records::FrmPassword());
  owned_.emplace_back(new records::FrmNetworkLogin({}));
  owned_.emplace_back(new records::FrmDisplay());
  owned_.emplace_back(new records::FrmRecords());
  owned_.emplace_back(new records::FrmStudents());
  owned_.emplace_back(new records::FrmSessionResults(sessionRecords, 0, names));
  owned_.emplace_back(new shell::FrmLogo());
  owned_.emplace_back(new shell::FrmHelp());
  owned_.emplace_back(new shell::FrmAbout());
  owned_.emplace_back(new shell::FrmTechSupport());
  owned_.emplace_back(new shell::FrmWelcome());
  owned_.emplace_back(new shell::FrmCorrect());
  owned_.emplace_back(new shell::FrmDPIAlert());
  owned_.emplace_back(new shell::FrmTestResults());
  owned_.emplace_back(new shell::FrmViewpicGalleryImages());
  owned_.emplace_back(new shell::FrmTestMenu());
  owned_.emplace_back(new shell::FrmTestMnu2());
  // forms holds plain pointers only; owned_ keeps ownership.
  for (auto& f : owned_) forms.push_back(f.get());
  // The main menu as its load handler leaves it, without the sign-in and with the folders kept.
  const std::string dataPath = records::gDataPath;
  // The load handler runs with sign-in replaced by a no-op, and the override is cleared right
  // after so it does not outlast this load.
  shell::SetSignInOverride([](int) {});
  shell::frmMainMenu().Form_Load();
  shell::SetSignInOverride(nullptr);
  // Puts back the data path saved before the load, keeping the folder in use.
  records::gDataPath = dataPath;
  forms.push_back(&shell::frmMainMenu());
  forms.push_back(&shell::frmPracticeMenu());
  shell::LoadProblemForm();
  forms.push_back(&display::frmVNK());
  for (QWidget* f : forms) f->show();
  QApplication::processEvents();
}

AllForms::~AllForms() {
  owned_.clear();
  shell::UnloadAllForms();
}

// For example, control "btnOK" on window "frmAbout" gives "frmAbout.btnOK"; a top-level widget is
// its own window, so its name appears twice.
std::string NameOf(const QWidget* w) { return (w->window()->objectName() + "." + w->objectName()).toStdString(); }

}  // namespace kwtest
