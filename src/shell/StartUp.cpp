#include "shell/StartUp.h"

#include "platform/Program.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

std::string DataFolder(int edition) {
  QString dir = QCoreApplication::applicationDirPath() + "/";
  if (edition == 3) dir += "../";
  return dir.toStdString();
}

void SignIn(int) {}
void CheckScreen() {}
void ShowHelp() {}
void ShowTechSupport() {}
void ShowAbout() {}
void ShowPictureViewer() {}
void ShowRosterEditor() {}
void ShowRecordsManager() {}

}  // namespace shell
