#include "shell/StartUp.h"

#include "platform/Printer.h"
#include "platform/Program.h"
#include "records/Identity.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"

#include <QCoreApplication>

namespace shell {

std::string DataFolder(int edition) {
  std::string dir = QCoreApplication::applicationDirPath().toStdString() + "/";
  if (edition == 3) dir += "../";
  return dir;
}

void SignIn(int /*edition*/) {
  // A printout made without a printer lands in the data folder.
  platform::SetPrintFallbackFolder(records::gDataPath);
  // The sign-in forms of the single-user and network editions show the splash themselves; until
  // they exist every edition starts with the splash and nobody signed in.
  ShowLogo();
}

void CheckScreen() { CheckScreenDpi(); }

// The picture-store viewer, the roster editor and the records manager join these entries as
// they are written.
void ShowPictureViewer() {}
void ShowRosterEditor() { platform::MsgBox("Managing student names is not available yet."); }
void ShowRecordsManager() { platform::MsgBox("Managing student records is not available yet."); }

}  // namespace shell
