// Every route between the program's windows leaves on top exactly the window the student should
// see, under openbox and under GNOME's mutter (which maps a window again when it handles a map after
// the withdraw made in the same pass): real presses (xdotool) through the verdict dialog's choices,
// the practice and test menus, the test results, the Records and File menus; at each stop the top
// window of the window manager's stacking is the expected one, no window the program has hidden is
// still mapped, and the next real press acts.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/UnderOpenbox.h"

#include "display/frmVNK.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "records/SessionResults.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace window_routes_test {

namespace {

using Manager = kwtest::Desktop::Manager;

class WindowRoutes : public ::testing::TestWithParam<Manager> {};

TEST_P(WindowRoutes, LeaveOnTopTheWindowTheStudentShouldSee) {
  kwtest::Desktop desktop;
  desktop.manager = GetParam();
  kwtest::ExpectPassesOnDesktop({.entry = "window-routes",
                                 .timeoutMs = 120000,
                                 .desktop = desktop,
                                 .marker = "File > Exit ended the program",
                                 .usesXdotool = true});
}

INSTANTIATE_TEST_SUITE_P(UnderTheirWindowManagers, WindowRoutes, ::testing::Values(Manager::Openbox, Manager::Mutter),
                         [](const auto& p) { return p.param == Manager::Mutter ? "Mutter" : "Openbox"; });

}  // namespace

}  // namespace window_routes_test

// ---- The copy of the program on the desktop -----------------------------------------------------

namespace kwtest {

namespace window_routes_test {

using namespace ::window_routes_test;

using shell::FrmCorrect;

xcb_window_t Id(const QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }

bool Viewable(XView& x, const QWidget* w) {
  xcb_get_window_attributes_reply_t* r =
      xcb_get_window_attributes_reply(x.Connection(), xcb_get_window_attributes(x.Connection(), Id(w)), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return viewable;
}

// The window manager's top window is w, and no window the program has hidden is mapped.
bool AloneOnTop(XView& x, QWidget* w) {
  if (!w || !x.Up(w)) return false;
  const std::vector<xcb_window_t> stack = x.TopFirst();
  if (stack.empty() || stack.front() != Id(w)) return false;
  for (QWidget* other : QApplication::topLevelWidgets())
    if (!other->isVisible() && other->testAttribute(Qt::WA_WState_Created) && Viewable(x, other)) return false;
  return true;
}

// A real press and release of the left button at a point of w (its centre by default).
bool RealClick(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = w->rect().center();
  const QPoint g = XView().OnScreen(w, at);
  return QProcess::execute("xdotool",
                           {"mousemove", "--sync", QString::number(g.x()), QString::number(g.y()), "click", "1"}) == 0;
}

// A real click on an entry of a menu of the menu bar.
void RealMenuClick(QMenuBar* bar, QMenu* menu, QAction* entry) {
  RealClick(bar, bar->actionGeometry(menu->menuAction()).center());
  const bool open =
      WaitFor([menu] { return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed(); }, 5000);
  if (open) RealClick(menu, menu->actionGeometry(entry).center());
}

QWidget* Modal() { return QApplication::activeModalWidget(); }
bool DialogOpen() { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); }
bool ProceedShown() {
  return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden() && Modal() == nullptr;
}
bool MainMenuOnly() { return shell::frmMainMenu().isVisible() && !display::FrmVNKLoaded() && Modal() == nullptr; }
bool PracticeMenuOnly() {
  return shell::frmPracticeMenu().isVisible() && !shell::frmMainMenu().isVisible() && !display::FrmVNKLoaded() &&
         Modal() == nullptr;
}
bool ResultsPage(bool analysis) {
  auto* r = dynamic_cast<shell::FrmTestResults*>(Modal());
  return r && r->cmdProceed->isVisible() != analysis;
}

// A stop of the tour: when the program is there, the window on top, and what the student presses.
struct Route {
  const char* name;
  std::function<bool()> there;
  std::function<QWidget*()> onTop;
  std::function<void()> press;
};

QWidget* Verdict() { return FrmCorrect::Current(); }
QWidget* ProblemForm() { return &display::frmVNK(); }
QWidget* MainMenu() { return &shell::frmMainMenu(); }
QWidget* PracticeMenu() { return &shell::frmPracticeMenu(); }

void Option(int i) { RealClick(FrmCorrect::Current()->cmdOption[static_cast<size_t>(i)]); }
void AnswerA() { RealClick(display::frmVNK().picAnswer[1]); }

std::vector<Route> Routes() {
  shell::FrmMainMenu& m = shell::frmMainMenu();
  shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
  const Route answer{"the problem", AnswerAwaited, ProblemForm, AnswerA};
  return {
      {"the main menu", MainMenuOnly, MainMenu, [&m] { RealClick(m.cmdPractice); }},
      {"Practice Mode: the practice menu", PracticeMenuOnly, PracticeMenu, [&p] { RealClick(p.chkProblem[1]); }},
      {"a type checked", [&p] { return PracticeMenuOnly() && p.chkProblem[1]->isChecked(); }, PracticeMenu,
       [&p] { RealClick(p.cmdDoProblem); }},
      answer,
      {"the verdict, then Try problem again", DialogOpen, Verdict, [] { Option(0); }},
      answer,
      {"the verdict, then Try a Different Problem", DialogOpen, Verdict, [] { Option(1); }},
      answer,
      {"the verdict, then See Explanation", DialogOpen, Verdict, [] { Option(2); }},
      {"the explanation", ProceedShown, ProblemForm, [] { RealClick(display::frmVNK().cmdProceed); }},
      {"the verdict, then Return to PRACTICE MODE MENU", DialogOpen, Verdict, [] { Option(3); }},
      {"back at the practice menu", PracticeMenuOnly, PracticeMenu, [&p] { RealClick(p.cmdDoProblem); }},
      answer,
      {"the verdict, then Return to MAIN MENU", DialogOpen, Verdict, [] { Option(4); }},
      {"back at the main menu, Test Mode", MainMenuOnly, MainMenu, [&m] { RealClick(m.cmdTest); }},
      {"the test-length box, then Return to Main Menu", [] { return ModalIs("frmTestMnu2"); }, Modal,
       [] { RealClick(static_cast<shell::FrmTestMnu2*>(Modal())->cmdMenu); }},
      {"back at the main menu, Test Mode again", MainMenuOnly, MainMenu, [&m] { RealClick(m.cmdTest); }},
      {"the test-length box, then Start Test", [] { return ModalIs("frmTestMnu2"); }, Modal,
       [] {
         auto* d = static_cast<shell::FrmTestMnu2*>(Modal());
         d->txtNumProbs[1]->setText("1");
         RealClick(d->cmdStart);
       }},
      {"the test problem", [] { return AnswerAwaited() && shell::TestRunning(); }, ProblemForm, AnswerA},
      {"the test results", [] { return ResultsPage(false); }, Modal,
       [] { RealClick(static_cast<shell::FrmTestResults*>(Modal())->cmdProceed); }},
      {"the skill analysis", [] { return ResultsPage(true); }, Modal,
       [] { RealClick(static_cast<shell::FrmTestResults*>(Modal())->cmdMainMenu); }},
      {"back at the main menu after the test", MainMenuOnly, MainMenu, [&m] { RealClick(m.cmdPractice); }},
      {"the practice menu, then Return to Main Menu", PracticeMenuOnly, PracticeMenu,
       [&p] { RealClick(p.cmdMainMenu); }},
      {"the main menu, then Records > See Session Records", MainMenuOnly, MainMenu,
       [&m] { RealMenuClick(m.MenuBar(), m.mnuRecords, m.mnuRecordsSessionSee); }},
      {"the session records, then Main Menu", [] { return ModalIs("frmSessionResults"); }, Modal,
       [] { RealClick(static_cast<records::FrmSessionResults*>(Modal())->cmdMainMenu); }},
      {"the main menu, then File > Exit", MainMenuOnly, MainMenu,
       [&m] { RealMenuClick(m.MenuBar(), m.mnuFile, m.mnuFileExit); }},
  };
}

int RunWindowRoutes() {
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  QTemporaryDir dir;
  UseRealDrivers(dir);
  platform::Randomize(20261213);
  int failures = 0;
  ScriptedStudent student(60);
  for (const Route& r : Routes()) {
    student.When(r.there, [&x, &failures, r] {
      const bool held = WaitFor([&] { return AloneOnTop(x, r.onTop()); }, 5000);
      std::printf("%s %s: on top alone\n", held ? "ok" : "FAILED", r.name);
      if (!held) ++failures;
      r.press();
    });
  }
  return RunProgramToItsEnd(student, failures, "File > Exit ended the program");
}

[[maybe_unused]] const bool registered = RegisterChildEntry("window-routes", RunWindowRoutes);

}  // namespace window_routes_test

}  // namespace kwtest
