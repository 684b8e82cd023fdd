// In a test every problem form comes up on top of the program's windows and active, whatever was
// pressed while one problem gave way to the next: under a real X server with openbox, with real
// presses (xdotool), a hurried double click on an answer box answers one problem, its second press
// raises no empty window, and the next problem is answered by a real click of its own.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/UnderOpenbox.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace problem_form_order_test {

namespace {

TEST(ProblemFormOrder, UnderOpenboxEveryProblemComesUpOnTopAfterAHurriedDoubleClick) {
  const std::string all = std::to_string(records::kProblemTypeCount);
  kwtest::ExpectPassesOnDesktop({.entry = "double-clicks-in-a-test",
                                 .timeoutMs = 180000,
                                 .marker = "answered " + all + " of " + all,
                                 .usesXdotool = true});
}

}  // namespace

}  // namespace problem_form_order_test

// ---- The copy of the program under openbox ------------------------------------------------------

namespace kwtest {

namespace problem_form_order_test {

using namespace ::problem_form_order_test;

// A test of every type: the longest a student can take.
constexpr int kProblems = records::kProblemTypeCount;

// Counts the times the window manager makes a window active, and the presses that land on it
// (seen before the program's own filters judge them).
class Seen : public QObject {
 public:
  explicit Seen(QWidget* w) : w_(w) {
    w->installEventFilter(this);
    qApp->installEventFilter(this);
  }
  int activations = 0;
  int presses = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == w_ && e->type() == QEvent::WindowActivate) ++activations;
    if (e->type() == QEvent::MouseButtonPress && watched == w_->windowHandle()) ++presses;
    return false;
  }

 private:
  QWidget* w_;
};

// Before each problem form of the numbers chosen comes up, a real press on the runner while the
// window manager has yet to put the new form up: the press a hurried double click makes by chance
// in the gap between two problems, made every time. Once the answered form is gone and the runner
// lies under the pointer, the window manager is held; the new form asks to be shown; the press
// is made; the window manager goes on and meets the form first, then the press.
class PressInTheGap : public QObject {
 public:
  PressInTheGap(XView& x, QWidget* runner, std::function<bool(int problem)> chosen)
      : x_(x), runner_(runner), chosen_(std::move(chosen)) {
    qApp->installEventFilter(this);
  }
  int made = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Sent before the form's window is asked for.
    if (e->type() != QEvent::Show || watched->objectName() != "frmVNK" || !chosen_(shell::gTestProblemNumber) ||
        shell::gTestProblemNumber == last_)
      return false;
    last_ = shell::gTestProblemNumber;
    if (!WaitFor([this] { return x_.UnderPointer(runner_); }, 3000) || !HoldWindowManager()) return false;
    // Runs once the form has asked to be shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
          xcb_flush(x_.Connection());
          // A round trip: the server has handed the request on to the held window manager.
          std::free(xcb_get_input_focus_reply(x_.Connection(), xcb_get_input_focus(x_.Connection()), nullptr));
          if (QProcess::execute("xdotool", {"click", "1"}) == 0) ++made;
          ResumeWindowManager();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  XView& x_;
  QWidget* runner_;
  std::function<bool(int)> chosen_;
  int last_ = 0;
};

int RunDoubleClicksInATest() {
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  int failures = 0;
  auto check = [&failures](bool ok, int problem, const char* what) {
    std::printf("%s problem %d: %s\n", ok ? "ok" : "FAILED", problem, what);
    if (!ok) ++failures;
  };
  QTemporaryDir dir;
  UseRealDrivers(dir);
  platform::Randomize(20261213);

  auto* runner = new shell::FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  Seen runnerSeen(runner);
  // Every fifth problem (the first after "Start Test" among them) after a press in the gap.
  auto pressBefore = [](int problem) { return problem % 5 == 1; };
  PressInTheGap gap(x, runner, pressBefore);
  int runnerActivationsBefore = 0;
  auto onTopAndActive = [&x](QWidget* w) {
    const std::vector<xcb_window_t> stack = x.TopFirst();
    return x.Up(w) && x.ActiveIs(w) && !stack.empty() && stack.front() == static_cast<xcb_window_t>(w->winId());
  };
  auto formOnTop = [&] { return onTopAndActive(&display::frmVNK()); };
  QProcess xdotool;
  // Real presses, pressMs apart, at the centre of w.
  auto doubleClick = [&xdotool](QWidget* w, int pressMs) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    // xdotool waits 12 ms from a press to its release.
    xdotool.start("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click",
                              "--repeat", "2", "--delay", QString::number(pressMs - 12), "1"});
  };
  int answered = 0;

  ScriptedStudent student(120);
  student.When([] { return ModalIs("frmTestMnu2"); },
               [&] {
                 auto* d = static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget());
                 d->txtNumProbs[1]->setText(QString::number(kProblems));
                 doubleClick(d->cmdStart, 40);
               });
  for (int i = 1; i <= kProblems; ++i) {
    student.When(
        [i, &xdotool] {
          return AnswerAwaited() && shell::gTestProblemNumber == i && xdotool.state() == QProcess::NotRunning;
        },
        [&, i] {
          if (i > 1) {
            check(shell::gTestResultCount == i - 1, i - 1, "one real double click answered it once");
            if (shell::gTestResultCount == i - 1) ++answered;
          }
          if (i == 1) runnerActivationsBefore = runnerSeen.activations;
          const bool up = WaitFor(formOnTop, 3000);
          check(up, i, "the problem form is on top and active");
          check(runnerSeen.activations == runnerActivationsBefore, i, "the empty runner was never made active");
          display::FrmVNK& f = display::frmVNK();
          if (!up) {
            // Lost behind the runner: bring it back, so the rest of the test still counts.
            f.raise();
            f.activateWindow();
            (void)WaitFor(formOnTop, 3000);
          }
          runnerActivationsBefore = runnerSeen.activations;
          // 30 to 60 ms between the presses.
          doubleClick(f.picAnswer[1], 30 + (i * 7) % 31);
        });
  }
  student.When([&xdotool] { return ModalIs("frmTestResults") && xdotool.state() == QProcess::NotRunning; },
               [&] {
                 check(shell::gTestResultCount == kProblems, kProblems, "one real double click answered it once");
                 if (shell::gTestResultCount == kProblems) ++answered;
                 check(WaitFor([&] { return onTopAndActive(QApplication::activeModalWidget()); }, 3000), kProblems,
                       "the results come up on top and active");
               });
  LeaveTestResults(student);
  const bool done = WaitFor([&student] { return student.Finished(); }, 170000);
  if (xdotool.state() != QProcess::NotRunning) xdotool.waitForFinished(5000);
  check(done, shell::gTestProblemNumber, "the test ran to its end");
  int gapsChosen = 0;
  for (int i = 1; i <= kProblems; ++i) gapsChosen += pressBefore(i) ? 1 : 0;
  check(gap.made == gapsChosen, kProblems, "a real press was made in each gap chosen");
  std::printf("answered %d of %d; %d presses fell on the runner\n", answered, kProblems, runnerSeen.presses);
  return failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool registered = RegisterChildEntry("double-clicks-in-a-test", RunDoubleClicksInATest);

}  // namespace problem_form_order_test

}  // namespace kwtest
