// What a start maps: a copy of the program brought to its main menu lists the shared libraries in
// its memory (/proc/self/maps). The print service's client and what it pulls in (TLS and the
// rest) come only with the first printout.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "shell/App.h"
#include "shell/Dialogs.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmDPIAlert.h"

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace startup_libraries_test {

namespace {

// The shared libraries mapped into this process, by path.
std::set<std::string> MappedLibraries() {
  std::set<std::string> out;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos) out.insert(path);
  }
  return out;
}

// In a copy of the test program: the standard edition's start, through the splash to the main
// menu, as main does; then one line per mapped library.
int RunToMainMenu() {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  shell::SetProgramFolderOverride(dir.path().toStdString());
  shell::gEdition = 1;
  QTimer student;
  QObject::connect(&student, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* logo = dynamic_cast<shell::FrmLogo*>(modal); logo && logo->Command1->isVisible())
      QMetaObject::invokeMethod(logo, [b = logo->Command1] { kwtest::ClickAt(b); }, Qt::QueuedConnection);
    else if (auto* warning = dynamic_cast<shell::FrmDPIAlert*>(modal))
      QMetaObject::invokeMethod(warning, [b = warning->cmdClose] { kwtest::ClickAt(b); }, Qt::QueuedConnection);
  });
  student.start(5);
  shell::StartProgram();
  shell::FrmMainMenu& m = shell::frmMainMenu();
  const bool up = kwtest::WaitFor(
      [&] { return shell::gMainMenuActivated == -1 && m.isVisible() && m.windowHandle() && m.windowHandle()->isExposed(); },
      30000);
  student.stop();
  std::printf("%s\n", up ? "main menu up" : "no main menu");
  for (const std::string& library : MappedLibraries()) std::printf("mapped %s\n", library.c_str());
  std::fflush(stdout);
  shell::UnloadAllForms();
  return up ? 0 : 1;
}

[[maybe_unused]] const bool registered = kwtest::RegisterChildEntry("main-menu-libraries", RunToMainMenu);

TEST(StartupLibraries, AStartAtItsMainMenuMapsNeitherThePrintServiceClientNorItsTls) {
  const kwtest::ProgramOutcome run = kwtest::RunChildEntryProcess("main-menu-libraries");
  ASSERT_TRUE(run.exited) << run.out << run.err;
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::set<std::string> mapped;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("mapped ", 0) == 0) mapped.insert(line.substr(7));
  // The list is real: the toolkit the window is drawn with is in it.
  const auto any = [&](const std::string& part) {
    for (const auto& path : mapped)
      if (path.find(part) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(any("/libQt6Widgets.so")) << run.out;
  for (const char* unwanted : {"/libcups.so", "/libgnutls.so", "/libgssapi_krb5.so", "/libavahi-client.so"})
    EXPECT_FALSE(any(unwanted)) << unwanted << " is mapped at the main menu:\n" << run.out;
}

}  // namespace

}  // namespace startup_libraries_test
