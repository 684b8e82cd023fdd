#include "shell/StartUp.h"

#include "platform/Printer.h"
#include "platform/Program.h"
#include "records/Identity.h"
#include "records/SignIn.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"
#include "shell/Editions.h"
#include "shell/ShellState.h"
#include "shell/frmViewpicGalleryImages.h"

namespace shell {

void SetProgramFolderOverride(std::optional<std::string> folder) {
  gShellState.programFolderOverride = std::move(folder);
}

std::string DataFolder(int edition) {
  // The real executable's folder, so a copy runs from where it lies.
  const std::optional<std::string>& folder = gShellState.programFolderOverride;
  std::string dir = folder ? *folder : platform::ProgramFolder();
  // No folder found: no data folder, rather than the root or the working folder.
  if (dir.empty()) return {};
  if (dir.back() != '/') dir += '/';
  if (EditionRow(edition).dataFolderAbove) dir += "../";
  return dir;
}

void SetSignInOverride(std::function<void(int)> signIn) { gShellState.signInOverride = std::move(signIn); }

void SignIn(int edition) {
  // A printout made without a printer lands in the data folder.
  platform::SetPrintFallbackFolder(records::gDataPath);
  if (gShellState.signInOverride) {
    gShellState.signInOverride(edition);
    return;
  }
  switch (EditionRow(edition).signIn) {
    case SignInBy::Roster:
      // The single-user sign-in shows the splash itself, and the welcome and the roster editor
      // when the roster is empty.
      records::ShowSingleUserSignIn(records::SignInHooks{ShowLogo, ShowWelcome});
      break;
    case SignInBy::ClassAndStudent: records::ShowNetworkSignIn(records::SignInHooks{ShowLogo, {}}); break;
    case SignInBy::Splash: ShowLogo(); break;
  }
}

void CheckScreen() { CheckScreenDpi(); }

void ShowPictureViewer() { ShowPictureStoreViewer(); }
void ShowRosterEditor() { records::ShowRosterEditor(); }
void ShowRecordsManager() { records::ShowRecordsManager(); }

}  // namespace shell
