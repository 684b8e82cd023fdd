// Kestrel/Wendle Math. The edition is fixed when the executable is built.
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"

#include <QApplication>

#ifndef KW_EDITION
#define KW_EDITION 1
#endif

int main(int argc, char** argv) {
  const auto app = platform::StartApplication(argc, argv, shell::kTitle);
  if (!app) return 1;
  platform::InstallDesktopRules();
  // Every way the program ends goes through its own end; closing a window never quits it.
  QApplication::setQuitOnLastWindowClosed(false);
  platform::EndOnSignalsAndSessionEnd();
  shell::gEdition = KW_EDITION;
  shell::SetDispatcher(problems::DispatchProblemType);
  shell::StartProgram();
  return QApplication::exec();
}
