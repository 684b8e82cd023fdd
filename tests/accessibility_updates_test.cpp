// What a screen reader's bridge is told around a new problem: the accessibility updates of the
// verdict (from the answer's click to the verdict dialog open) and of the next problem (from the
// click on "Try a Different Problem" to the problem waiting), counted by kind. The toolkit sends
// updates only while a bridge is active, so the counts are taken in a copy of the test program
// on its own X server and session bus, with the bridge always on.
#include "display/frmVNK.h"
#include "platform/AccessibleUpdates.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"
#include "support/ChildProcess.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"
#include "support/VirtualDisplay.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace accessibility_updates_test {

using Tally = std::map<std::string, int>;
Tally* gTally = nullptr;

std::string KindOf(QAccessible::Event e) {
  const char* name = QMetaEnum::fromType<QAccessible::Event>().valueToKey(e);
  return name ? name : std::to_string(static_cast<int>(e));
}

void Count(QAccessibleEvent* e) {
  if (gTally) ++(*gTally)[KindOf(e->type())];
}

std::string Line(const Tally& t) {
  std::string out;
  for (const auto& [kind, n] : t) out += " " + kind + "=" + std::to_string(n);
  return out;
}

Tally Parse(const std::string& kinds) {
  Tally t;
  std::istringstream in(kinds);
  std::string one;
  while (in >> one) {
    const size_t eq = one.find('=');
    if (eq != std::string::npos) t[one.substr(0, eq)] = std::stoi(one.substr(eq + 1));
  }
  return t;
}

// The most of each kind a screen reader needs. The next problem: the question's name and text,
// each box's name and the figure's, the focus back on the question (with its state, the first
// time), the verdict dialog going (its end and its hiding) and the "select the best answer" line,
// hidden with the verdict, shown again with the problem. The verdict: the dialog opening, its
// alert and focus, and the practice counter that changes on the problem form behind it; the dialog's
// own showing and the name it takes as it shows are told by its activation, and a reader that had them
// as well would spend a round of calls on each before it got to the verdict.
const Tally kNextProblem = {{"NameChanged", 7}, {"TextUpdated", 1}, {"Focus", 2},     {"StateChanged", 2},
                            {"DialogEnd", 1},   {"ObjectHide", 2},  {"ObjectShow", 1}};
const Tally kVerdict = {{"DialogStart", 1}, {"Alert", 1}, {"Focus", 1}, {"StateChanged", 2}, {"NameChanged", 1}};
// What a screen reader cannot do without, of what surely comes before the next step: the dialog's
// end and the new question's name; the dialog's start. (The focus may come a pass of the event loop
// after the dialog shows, on the far side of the count's boundary.)
const Tally kNextProblemLeast = {{"NameChanged", 1}, {"DialogEnd", 1}};
const Tally kVerdictLeast = {{"DialogStart", 1}};

// The kinds of tally over their most (those that should not be there at all: most 0), and those
// under their least.
std::string OutOfBounds(const Tally& tally, const Tally& least, const Tally& most) {
  std::string out;
  for (const auto& [kind, n] : tally) {
    const auto m = most.find(kind);
    if (m == most.end() || n > m->second)
      out += " " + kind + "=" + std::to_string(n) + " (most " + std::to_string(m == most.end() ? 0 : m->second) + ")";
  }
  for (const auto& [kind, n] : least) {
    const auto t = tally.find(kind);
    const int got = t == tally.end() ? 0 : t->second;
    if (got < n) out += " " + kind + "=" + std::to_string(got) + " (least " + std::to_string(n) + ")";
  }
  return out;
}

constexpr int kTypes[] = {1, 6, 8, 16, 18, 21, 24, 26, 34};

TEST(AccessibilityUpdates, ANewProblemAndItsVerdictReachTheBridgeInFewUpdatesButAllItNeeds) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  if (xvfb.isEmpty() || session.isEmpty() || !QFile::exists("/usr/libexec/at-spi-bus-launcher"))
    GTEST_SKIP() << "needs Xvfb, dbus and at-spi2-core, which scripts/install-deps.sh installs";
  kwtest::Started x;
  const int display = kwtest::StartX(x, xvfb);
  ASSERT_GE(display, 0) << "Xvfb did not come up";
  const kwtest::ProgramOutcome out = kwtest::RunEntryWithBridge(session, display, "updates-per-problem", {}, 120000);
  ASSERT_TRUE(out.exited) << out.out << out.err;
  ASSERT_EQ(out.code, 0) << out.out << out.err;
  // "type 6 next: NameChanged=6 ..." and "type 6 verdict: ..." a line, for every type run.
  std::istringstream lines(out.out);
  std::string line;
  int seen = 0;
  while (std::getline(lines, line)) {
    int type = 0;
    char which[16] = {};
    if (std::sscanf(line.c_str(), "type %d %15[a-z]:", &type, which) != 2) continue;
    ++seen;
    const Tally tally = Parse(line.substr(line.find(':') + 1));
    const bool next = std::string(which) == "next";
    EXPECT_EQ(OutOfBounds(tally, next ? kNextProblemLeast : kVerdictLeast, next ? kNextProblem : kVerdict), "") << line;
  }
  EXPECT_EQ(seen, 2 * static_cast<int>(std::size(kTypes))) << out.out;
}

// ---- In the copy, with the bridge on -------------------------------------------------------------

bool AnswerAwaited() {
  return display::FrmVNKLoaded() && shell::gAnswerClickMode != 0 && shell::gResponse == "0" &&
         QApplication::activeModalWidget() == nullptr && display::frmVNK().picAnswer[1]->Shown();
}

bool VerdictOpen() { return shell::FrmCorrect::Current() != nullptr && shell::FrmCorrect::Current()->isVisible(); }

// Boxes hidden and shown again while the window is held are no news; one left hidden is told once.
int CheckHeldNews(QWidget& window) {
  int failures = 0;
  QWidget a(&window), b(&window);
  a.show();
  b.show();
  Tally t;
  gTally = &t;
  platform::HoldShownNews(&window);
  a.hide();
  b.hide();
  a.show();
  b.show();
  b.hide();
  platform::ReleaseShownNews();
  gTally = nullptr;
  if (t != Tally{{"ObjectHide", 1}}) {
    std::printf("FAILED a box hidden and shown again while held is no news, one hidden is told once:%s\n",
                Line(t).c_str());
    ++failures;
  }
  return failures;
}

// The accessibility bus starts when a client asks for it, as a screen reader does; the toolkit
// joins it once it shows a window: window, shown. False, said, where the bridge never comes.
bool BridgeUp(QWidget& window) {
  QProcess::execute("dbus-send",
                    {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
  window.show();
  if (QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000)) return true;
  std::printf("FAILED the accessibility bridge never became active\n");
  return false;
}

int RunUpdatesChild() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  QTemporaryDir dir;
  kwtest::UseRealDrivers(dir);
  QWidget window;
  window.resize(200, 100);
  if (!BridgeUp(window)) return 1;
  platform::InstallAccessibleUpdates();
  platform::SetUpdatesReceiver(Count);
  int failures = CheckHeldNews(window);
  window.hide();
  shell::SetDispatcher(problems::DispatchProblemType);
  for (const int type : kTypes) {
    Tally verdict, next;
    platform::DefaultRandom rng(20261214u + static_cast<unsigned>(type));
    platform::SetRandomSource(&rng);
    kwtest::ScriptedStudent student(60);
    student.When(AnswerAwaited, [&verdict] { gTally = &verdict; })
        .AnswerBox(1)
        .When(VerdictOpen, [&next] { gTally = &next; })
        .Choose(2)
        .When(AnswerAwaited, [] { gTally = nullptr; })
        .AnswerBox(1)
        .Choose(5);
    shell::RunPractice(type);
    gTally = nullptr;
    platform::SetRandomSource(nullptr);
    if (!student.Finished()) {
      std::printf("FAILED type %d: the practice run did not go as scripted\n", type);
      ++failures;
    }
    std::printf("type %d verdict:%s\ntype %d next:%s\n", type, Line(verdict).c_str(), type, Line(next).c_str());
  }
  platform::SetUpdatesReceiver(nullptr);
  shell::UnloadProblemForm();
  return failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool updatesChildRegistered = kwtest::RegisterChildEntry("updates-per-problem", RunUpdatesChild);

// ---- A new problem or page on a slow desktop ----------------------------------------------------

// A screen reader speaks what takes the focus, reading it as it is when it comes to it; news of a
// box (its name or text changed) before then has a reader that lags behind take the box for its
// focus in silence, and then find nothing new to say as the focus comes. So every new problem and
// explanation page takes the focus once, drawn whole, with no news of it before or after: where the
// window comes back from the verdict at once, and where the window manager comes only once the
// problem is drawn, as on a loaded machine.
TEST(AccessibilityUpdates, ANewProblemOrPageTakesTheFocusOnceDrawnWholeWithNoNewsOfIt) {
  kwtest::ExpectPassesOnDesktop({.entry = "focus-drawn-whole",
                                 .timeoutMs = 180000,
                                 .desktop = {.bridge = true},
                                 .marker = "every new problem and page took the focus drawn whole"});
}

// The desktop gives the problem form its input focus while the verdict is up, as a window manager
// may that acts late or is asked by the student; the toolkit, asked to keep its modal verdict in
// front, may take the verdict for the active window though the desktop's focus never left the form.
// Once the verdict goes, no news of the focus comes from the desktop, which gave it long before: the
// new problem, drawn whole, takes the keys all the same, with the window manager still held.
TEST(AccessibilityUpdates, ANewProblemTakesTheKeysTheDesktopGaveItsWindowBehindTheVerdict) {
  kwtest::ExpectPassesOnDesktop({.entry = "focus-given-behind-the-verdict",
                                 .timeoutMs = 120000,
                                 .desktop = {.bridge = true},
                                 .marker = "the new problem took the keys the desktop gave it"});
}

// What the bridge was told, each update with what its box said as it was told.
struct Told {
  QAccessible::Event kind;
  const QObject* object;
  QString said;
};
std::vector<Told> gTold;

void NoteTold(QAccessibleEvent* e) {
  if (e->type() == QAccessible::ObjectDestroyed) return;
  const auto* box = dynamic_cast<const platform::Surface*>(e->object());
  gTold.push_back({e->type(), e->object(), box ? box->SpokenName() : QString()});
}

// What went wrong with box since update `from`: news of it, a focus on it half drawn, or not one
// focus; "" when it took the focus once, drawn whole, and nothing more was told of it.
std::string FocusTaken(const platform::Surface& box, size_t from) {
  const QString whole = box.SpokenName();
  int focuses = 0;
  std::string wrong;
  for (size_t i = from; i < gTold.size(); ++i) {
    const Told& t = gTold[i];
    if (t.object != &box) continue;
    switch (t.kind) {
      case QAccessible::Focus:
        ++focuses;
        if (t.said != whole) wrong += " took the focus half drawn, saying \"" + t.said.toStdString() + "\";";
        break;
      case QAccessible::NameChanged:
      case QAccessible::TextUpdated:
      case QAccessible::TextInserted:
      case QAccessible::TextRemoved:
        wrong += std::string(" news of it ") + (focuses == 0 ? "before" : "after") + " its focus (" + KindOf(t.kind) +
                 ");";
        break;
      default: break;
    }
  }
  if (focuses != 1) wrong += " took the focus " + std::to_string(focuses) + " times;";
  return wrong;
}

// The desktop's input focus, as the X server has it now.
xcb_window_t XFocus(const kwtest::XView& x) {
  xcb_get_input_focus_reply_t* r =
      xcb_get_input_focus_reply(x.Connection(), xcb_get_input_focus(x.Connection()), nullptr);
  const xcb_window_t focus = r ? r->focus : static_cast<xcb_window_t>(XCB_NONE);
  std::free(r);
  return focus;
}

// The desktop the copy runs on, fast or slow: on a slow one the window manager is held from the
// student's choice until the next problem or page waits for the student.
class DesktopPace {
 public:
  explicit DesktopPace(bool slow) : slow_(slow) {}
  ~DesktopPace() { (void)Resume(); }
  int failures = 0;

  void Hold() {
    from_ = gTold.size();
    if (!slow_) return;
    held_ = kwtest::HoldWindowManager();
    if (!held_) Fail("the window manager could not be held");
  }
  // Checks that box, as what the student hears of what came up, took the focus as it must.
  std::function<void()> Check(const std::string& what, platform::Surface* display::FrmVNK::*box) {
    return [this, what, box] {
      if (!Resume()) Fail(what + ": the window manager's hold ran out before the check, which ran on a fast desktop");
      display::FrmVNK& f = display::frmVNK();
      platform::Surface& read = *(f.*box);
      if (!kwtest::WaitFor([&] { return f.isActiveWindow() && read.hasFocus(); }, 10000))
        Fail(what + ": the window did not come up with the focus on " + read.Name());
      else if (const std::string wrong = FocusTaken(read, from_); !wrong.empty())
        Fail(what + ":" + wrong);
    };
  }

 private:
  // False when the hold ran out before.
  bool Resume() {
    const bool held = !held_ || kwtest::ResumeWindowManager();
    held_ = false;
    return held;
  }
  void Fail(const std::string& why) {
    ++failures;
    std::printf("FAILED %s desktop, %s\n", slow_ ? "slow" : "fast", why.c_str());
  }
  bool slow_;
  bool held_ = false;
  size_t from_ = 0;
};

// The verdict is up on the desktop: the toolkit takes it for active, and the window manager has
// given it the focus (the toolkit takes a window for active as it asks for it, before the window
// manager has done anything), so a hold that follows finds the window manager done with it.
bool VerdictUp() {
  const shell::FrmCorrect* d = shell::FrmCorrect::Current();
  if (d == nullptr || !d->isActiveWindow()) return false;
  kwtest::XView x;
  return x.ActiveIs(d) && XFocus(x) == static_cast<xcb_window_t>(d->winId());
}

// The copy on the desktop with the accessibility bridge up, its updates heard and the problem
// modules dispatched; false, said, where the copy is not on the desktop or the bridge never comes.
bool ReadyOnTheDesktop(const kwtest::XView& x) {
  if (!kwtest::CopyIsOnTheDesktop(x)) return false;
  QWidget window;
  if (!BridgeUp(window)) return false;
  window.hide();
  platform::InstallAccessibleUpdates();
  platform::SetUpdatesReceiver(NoteTold);
  shell::SetDispatcher(problems::DispatchProblemType);
  return true;
}

int RunFocusDrawnWholeChild() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  QTemporaryDir dir;
  kwtest::UseRealDrivers(dir);
  const kwtest::XView x;
  if (!ReadyOnTheDesktop(x)) return 1;
  using display::FrmVNK;
  int failures = 0;
  for (const bool slow : {false, true}) {
    DesktopPace desktop(slow);
    // Practice: a problem from the menu, a different one, the same again, the explanation's page,
    // and a different problem after it.
    for (const int type : {1, 33}) {
      platform::DefaultRandom rng(20261215u + static_cast<unsigned>(type));
      platform::SetRandomSource(&rng);
      kwtest::ScriptedStudent student(60);
      auto hold = [&desktop] { desktop.Hold(); };
      student.When(kwtest::AnswerAwaited, desktop.Check("Do Problem", &FrmVNK::pnlLesson))
          .AnswerBox(1)
          .When(VerdictUp, hold)
          .Choose(2)
          .When(kwtest::AnswerAwaited, desktop.Check("Try a Different Problem", &FrmVNK::pnlLesson))
          .AnswerBox(1)
          .When(VerdictUp, hold)
          .Choose(1)
          .When(kwtest::AnswerAwaited, desktop.Check("Try problem again", &FrmVNK::pnlLesson))
          .AnswerBox(1)
          .When(VerdictUp, hold)
          .Choose(3)
          .AtExplanation(desktop.Check("the explanation's page", &FrmVNK::picExpWindowScrolling))
          .Proceed()
          .When(VerdictUp, hold)
          .Choose(2)
          .When(kwtest::AnswerAwaited, desktop.Check("a different problem after the explanation", &FrmVNK::pnlLesson))
          .AnswerBox(1)
          .Choose(4);
      desktop.Hold();
      shell::RunPractice(type);
      if (!student.Finished()) {
        std::printf("FAILED type %d: the practice run did not go as scripted\n", type);
        ++failures;
      }
    }
    // A test: each next problem comes in a window of its own.
    platform::DefaultRandom rng(20261215u);
    platform::SetRandomSource(&rng);
    kwtest::ScriptedStudent student(60);
    for (int n = 1; n <= 2; ++n)
      student
          .When(kwtest::AnswerAwaited,
                [&desktop, n] {
                  desktop.Check("test problem " + std::to_string(n), &FrmVNK::pnlLesson)();
                  if (n < 2) desktop.Hold();
                })
          .AnswerBox(1);
    kwtest::LeaveTestResults(student);
    desktop.Hold();
    shell::RunTest(2);
    if (!student.Finished()) {
      std::printf("FAILED the test did not go as scripted\n");
      ++failures;
    }
    platform::SetRandomSource(nullptr);
    failures += desktop.failures;
  }
  platform::SetUpdatesReceiver(nullptr);
  shell::UnloadProblemForm();
  if (failures == 0) std::printf("every new problem and page took the focus drawn whole\n");
  return failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool focusChildRegistered =
    kwtest::RegisterChildEntry("focus-drawn-whole", RunFocusDrawnWholeChild);

int RunFocusGivenBehindTheVerdictChild() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  QTemporaryDir dir;
  kwtest::UseRealDrivers(dir);
  const kwtest::XView x;
  if (!ReadyOnTheDesktop(x)) return 1;
  int failures = 0;
  auto fail = [&failures](const std::string& why) {
    ++failures;
    std::printf("FAILED %s\n", why.c_str());
  };
  using display::FrmVNK;
  const auto formId = [] { return static_cast<xcb_window_t>(display::frmVNK().winId()); };
  bool held = false;
  size_t from = 0;
  platform::DefaultRandom rng(20261216u);
  platform::SetRandomSource(&rng);
  kwtest::ScriptedStudent student(60);
  student.AnswerBox(1)
      .When(VerdictUp,
            [&] {
              // The window manager is held, then the desktop's focus moves to the form behind the verdict.
              held = kwtest::HoldWindowManager();
              if (!held) fail("the window manager could not be held");
              xcb_set_input_focus(x.Connection(), XCB_INPUT_FOCUS_POINTER_ROOT, formId(), XCB_CURRENT_TIME);
              xcb_flush(x.Connection());
            })
      .When([&] { return XFocus(x) == formId(); },
            [&] {
              std::printf("with the desktop's focus on the form, the toolkit takes the %s for active\n",
                          VerdictOpen() && shell::FrmCorrect::Current()->isActiveWindow() ? "verdict" : "no window");
              from = gTold.size();
            })
      .Choose(2)
      .When(kwtest::AnswerAwaited,
            [&] {
              FrmVNK& f = display::frmVNK();
              if (!kwtest::WaitFor([&] { return f.isActiveWindow() && f.pnlLesson->hasFocus(); }, 10000))
                fail(
                    "the new problem, drawn whole, never took the keys the desktop gave its window (the desktop's "
                    "focus on the form: " +
                    std::string(XFocus(x) == formId() ? "yes" : "no") + ")");
              else if (const std::string wrong = FocusTaken(*f.pnlLesson, from); !wrong.empty())
                fail("the new problem:" + wrong);
              if (held && !kwtest::ResumeWindowManager()) fail("the window manager's hold ran out before the check");
              held = false;
            })
      .AnswerBox(1)
      .Choose(4);
  shell::RunPractice(1);
  if (held) kwtest::ResumeWindowManager();
  if (!student.Finished()) fail("the practice run did not go as scripted");
  platform::SetRandomSource(nullptr);
  platform::SetUpdatesReceiver(nullptr);
  shell::UnloadProblemForm();
  if (failures == 0) std::printf("the new problem took the keys the desktop gave it\n");
  return failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool focusGivenChildRegistered =
    kwtest::RegisterChildEntry("focus-given-behind-the-verdict", RunFocusGivenBehindTheVerdictChild);

}  // namespace accessibility_updates_test
