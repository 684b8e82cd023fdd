// An assistive client may read the whole accessibility tree at any moment (every node's name, role,
// state and children, each child by its index), also while the program changes its windows under
// it. On a screen too low for the problem form, the form's view hands its scroll to each explanation
// page and takes it back, its bar going and coming, many times over, while a reader reads the whole
// tree without a pause; and every window fitted to a small screen comes and goes, scrolls, and shows
// and hides the strip of its way on, read the same way. The program lives through it all. Each in a
// copy of the test program on its own X server, window manager and accessibility bus; and offscreen,
// what the view is to a reader as its parts come and go.
#include "support/AllForms.h"
#include "support/AtspiReader.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Program.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/FrameParts.h"
#include "shell/Frames.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>
#include <string>
#include <vector>

namespace tree_reading_test {

// The view of a window fitted to its screen, if it has one.
QScrollArea* ViewOf(QWidget* window) {
  return window->findChild<QScrollArea*>("screenFitArea", Qt::FindDirectChildrenOnly);
}

namespace {

// A low screen, and a scaled desktop where the help scrolls as well as the problem form, the screen
// warning and the test-length dialog.
kwtest::Desktop LowScreenWithABridge(const char* size, const char* scale = nullptr) {
  kwtest::Desktop desktop;
  desktop.screen = size;
  if (scale) desktop.env["QT_SCALE_FACTOR"] = scale;
  desktop.bridge = true;
  return desktop;
}

// The view of a window fitted to a small screen is read as the toolkit reads a scroll area: its
// viewport, then each bar it shows. A reader that counted the parts with the bar there and asks for
// the last once it has gone (as a page takes the scroll, or the window hides) finds none, and
// whatever it asks of the parts there are still holds.
TEST(TreeReading, TheViewOfAFittedWindowAnswersForThePartsItHasNow) {
  kwtest::Seams seams;
  platform::SetScreenOverride(platform::ScreenSize{1024, 600});
  shell::LoadProblemForm();
  display::FrmVNK& f = display::frmVNK();
  f.show();
  QScrollArea* view = ViewOf(&f);
  ASSERT_NE(view, nullptr);
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->role(), QAccessible::Client);
  const auto parts = [read] {
    std::vector<QObject*> out;
    for (int i = 0; i < read->childCount(); ++i) out.push_back(read->child(i) ? read->child(i)->object() : nullptr);
    return out;
  };
  QWidget* bar = view->verticalScrollBar()->parentWidget();
  ASSERT_TRUE(kwtest::WaitFor([&] { return view->verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(parts(), (std::vector<QObject*>{view->viewport(), bar}));
  EXPECT_EQ(read->indexOfChild(QAccessible::queryAccessibleInterface(bar)), 1);
  // The page takes the scroll: the bar goes.
  shell::ExplanationHeading(8, {.layout = shell::ExplanationWindow::Scrolling, .lines = 40});
  ASSERT_TRUE(kwtest::WaitFor([&] { return !view->verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(parts(), (std::vector<QObject*>{view->viewport()}));
  EXPECT_EQ(read->child(1), nullptr);
  EXPECT_EQ(read->child(-1), nullptr);
  EXPECT_EQ(read->indexOfChild(QAccessible::queryAccessibleInterface(bar)), -1);
  // And comes back with it; the window hidden, none of its parts shows but the viewport.
  shell::HideExplanationWindow();
  ASSERT_TRUE(kwtest::WaitFor([&] { return view->verticalScrollBar()->isVisible(); }));
  EXPECT_EQ(parts(), (std::vector<QObject*>{view->viewport(), bar}));
  f.hide();
  EXPECT_EQ(parts(), (std::vector<QObject*>{view->viewport()}));
  EXPECT_EQ(read->child(1), nullptr);
}

TEST(TreeReading, TheExplanationsScrollHandedOnAndBackOnALowScreen) {
  kwtest::ExpectPassesOnDesktop({.entry = "tree-read-explanations",
                                 .timeoutMs = 120000,
                                 .desktop = LowScreenWithABridge("1024x600"),
                                 .marker = "the whole tree was read through every explanation"});
}

TEST(TreeReading, EveryWindowFittedToALowScreenComingAndGoing) {
  kwtest::ExpectPassesOnDesktop({.entry = "tree-read-windows",
                                 .timeoutMs = 120000,
                                 .desktop = LowScreenWithABridge("1280x720", "1.5"),
                                 .marker = "the whole tree was read through every window"});
}

}  // namespace

}  // namespace tree_reading_test

// ---- In the copy, with the bridge on -------------------------------------------------------------

namespace kwtest {

namespace tree_reading_test {

using namespace ::tree_reading_test;

int gFailures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++gFailures;
}

// The accessibility bus starts when a client asks for it, as a screen reader does; the toolkit joins
// it as it next shows a window.
void AskForTheBus() {
  QProcess::execute("dbus-send",
                    {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
}

// The reader reading the whole tree over and over, once the program is on the bus.
bool StartReading(AtspiReader& reader) {
  Check(WaitFor([] { return QAccessible::isActive(); }, 60000), "the accessibility bridge is on");
  const bool found = reader.Start();
  Check(found, "the reader found the program on the accessibility bus");
  return found && reader.Ask("walk").value("walking").toBool();
}

// What the reader read: at least so many whole readings of the tree.
void ReadThrough(AtspiReader& reader, int least, const std::string& what) {
  const QJsonObject read = reader.Ask("stop");
  const int walks = read.value("walks").toInt();
  std::printf("read the whole tree %d times (%d nodes; %d children gone as their index came, %d calls failed)\n", walks,
              read.value("nodes").toInt(), read.value("gone").toInt(), read.value("failed").toInt());
  Check(walks >= least, "the reader read the whole tree again and again through " + what);
}

// Lets the reader read so many nodes more of the tree as it is now: the program answers it
// meanwhile.
void LetItRead(AtspiReader& reader, int nodes) {
  const int from = reader.Ask("read").value("nodes").toInt();
  for (int asked = 0; asked < 100 && reader.Ask("read").value("nodes").toInt() < from + nodes; ++asked) {
  }
}

bool ProceedAwaited() {
  return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden() && shell::gResponse == "0";
}

// At least so many explanations, and so many whole readings of the tree while they come and go.
constexpr int kExplanations = 40;
constexpr int kReadings = 20;
constexpr int kType = 8;
// Read while the page has the view's scroll, and again once the problem form has it back.
constexpr int kNodesRead = 3;
constexpr int kWindowRounds = 3;

// Explanations opened one after another as the frame opens them, each of a layout that scrolls: the
// page laid out (the view's scroll handed to it), its lines written, "Click to Proceed" shown, the
// page scrolled with the wheel, the button clicked, the explanation hidden and the problem form back
// with its view's scroll.
int RunExplanationsRead() {
  const XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  AskForTheBus();
  shell::LoadProblemForm();
  display::FrmVNK& f = display::frmVNK();
  f.show();
  Check(WaitFor([&] { return XView().Up(&f); }, 20000), "the problem form is up");
  QScrollArea* view = ViewOf(&f);
  Check(view != nullptr, "the problem form scrolls on this screen");
  AtspiReader reader;
  if (view == nullptr || !StartReading(reader)) return 1;
  using W = shell::ExplanationWindow;
  const W layouts[] = {W::Scrolling, W::HeadedScrolling, W::Page, W::HeadedPage};
  ScriptedStudent student(90);
  int n = 0, read = 0, held = 0, given = 0;
  QElapsedTimer clock;
  clock.start();
  while ((n < kExplanations || read < kReadings) && clock.elapsed() < 60000) {
    student.When(ProceedAwaited, [&f, view, &held] {
      held += view->verticalScrollBar()->isVisible() ? 0 : 1;
      WheelAt(f.picExpWindowMain, f.picExpWindowMain->rect().center(), -3 * 120);
      ClickAt(f.cmdProceed);
    });
    shell::ExplanationHeading(kType, {.layout = layouts[n % 4], .lines = 40, .headingLines = 3});
    for (int line = 1; line <= 40; ++line) display::ExpPrintLine("Line " + std::to_string(line) + " of the page");
    LetItRead(reader, kNodesRead);
    shell::WaitForProceed();
    shell::ProblemHeading(false, kType);
    shell::HideExplanationWindow();
    LetItRead(reader, kNodesRead);
    // The problem form scrolls with its view again.
    WheelAt(f.pnlLesson, f.pnlLesson->rect().center(), -3 * 120);
    given += view->verticalScrollBar()->isVisible() && view->verticalScrollBar()->value() > 0 ? 1 : 0;
    LetItRead(reader, kNodesRead);
    if (++n % 10 == 0) read = reader.Ask("read").value("walks").toInt();
  }
  std::printf("%d explanations in %lld ms\n", n, clock.elapsed());
  Check(student.Finished(), "every explanation was scrolled and left by Click to Proceed");
  Check(held == n && given == n,
        "the view's bar went with each page, and came back and scrolled the problem form after it (" +
            std::to_string(held) + " and " + std::to_string(given) + " of " + std::to_string(n) + ")");
  ReadThrough(reader, kReadings, "the explanations");
  shell::UnloadProblemForm();
  if (gFailures != 0) return 1;
  std::printf("the whole tree was read through every explanation\n");
  return 0;
}

[[maybe_unused]] const bool explanationsRegistered = RegisterChildEntry("tree-read-explanations", RunExplanationsRead);

// Every window of the program, each fitted to the low screen as it shows: hidden and shown again
// (fitted anew), its view scrolled with the wheel, and the strip of its way on, where it has one,
// hidden and shown, as the program does with "Click to Proceed"; the reader reading all along.
int RunWindowsRead() {
  const XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  AskForTheBus();
  // The windows' message boxes answered unseen; the screen is the X server's own, its warning given
  // already.
  Seams seams;
  platform::SetScreenOverride(std::nullopt);
  shell::gMainMenuActivated = 1;
  AllForms all;
  for (QWidget* w : all.forms) Check(WaitFor([&] { return XView().Up(w); }, 20000), NameOf(w) + " is up");
  AtspiReader reader;
  if (!StartReading(reader)) return 1;
  int fitted = 0, stripped = 0;
  for (int round = 0; round < kWindowRounds; ++round) {
    for (QWidget* w : all.forms) {
      w->hide();
      LetItRead(reader, kNodesRead);
      w->show();
      LetItRead(reader, kNodesRead);
      QScrollArea* view = ViewOf(w);
      if (view == nullptr) continue;
      if (round == 0) {
        ++fitted;
        std::printf("%s scrolls\n", NameOf(w).c_str());
      }
      WheelAt(view->viewport(), view->viewport()->rect().center(), -3 * 120);
      LetItRead(reader, kNodesRead);
      auto* strip = w->findChild<QWidget*>("screenFitFoot", Qt::FindDirectChildrenOnly);
      if (strip == nullptr) continue;
      stripped += round == 0 ? 1 : 0;
      const QList<QWidget*> ways = strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      for (const bool shown : {false, true}) {
        for (QWidget* way : ways) way->setVisible(shown);
        LetItRead(reader, kNodesRead);
      }
    }
  }
  std::printf("%d windows, %d of them fitted with a view, %d with a strip\n", static_cast<int>(all.forms.size()),
              fitted, stripped);
  Check(fitted > 0 && stripped > 0, "windows scroll on this screen, some with their way on below");
  ReadThrough(reader, 1, "every window");
  if (gFailures != 0) return 1;
  std::printf("the whole tree was read through every window\n");
  return 0;
}

[[maybe_unused]] const bool windowsRegistered = RegisterChildEntry("tree-read-windows", RunWindowsRead);

}  // namespace tree_reading_test

}  // namespace kwtest
