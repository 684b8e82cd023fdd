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
// alert and focus, and the names that change on the problem form behind it.
const Tally kNextProblem = {{"NameChanged", 7}, {"TextUpdated", 1}, {"Focus", 2},     {"StateChanged", 2},
                            {"DialogEnd", 1},   {"ObjectHide", 2},  {"ObjectShow", 1}};
const Tally kVerdict = {{"DialogStart", 1}, {"ObjectShow", 1},   {"Alert", 1},
                        {"Focus", 1},       {"StateChanged", 2}, {"NameChanged", 2}};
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

int RunUpdatesChild() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  QTemporaryDir dir;
  kwtest::UseRealDrivers(dir);
  // The accessibility bus starts when a client asks for it, as a screen reader does; the toolkit
  // joins it once it shows a window.
  QProcess::execute("dbus-send",
                    {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
  QWidget window;
  window.resize(200, 100);
  window.show();
  if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000)) {
    std::printf("FAILED the accessibility bridge never became active\n");
    return 1;
  }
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

}  // namespace accessibility_updates_test
