// The fixed dialogs ask for no minimise or maximise button, and come back with the window they
// stand over when a window manager minimises them anyway; every window keeps the one size its
// layout was made for: offscreen through the toolkit, and under a real X server with openbox (a
// window manager that draws a minimise button whatever it is asked), in a copy of this test
// program started on a display of its own.
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"

#include "support/AllForms.h"

#include "display/frmVNK.h"
#include "platform/Form.h"
#include "records/SessionResults.h"
#include "records/frmDisplay.h"
#include "shell/App.h"
#include "shell/Cycle.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace window_manager_test {

namespace {

// ---- The dialogs --------------------------------------------------------------------------------

struct FixedDialogCase {
  const char* name;
  bool closeBox;
  // Makes the dialog over its owner (a dialog made without a parent finds the active window).
  std::function<std::unique_ptr<QDialog>(QWidget* owner)> make;
  // The button that leaves it.
  std::function<QPushButton*(QDialog*)> leave;
};

const records::ProblemTypeNames& NoNames() {
  static const records::ProblemTypeNames names{};
  return names;
}

const std::vector<records::ResultRecord>& NoRecords() {
  static const std::vector<records::ResultRecord> none{records::ResultRecord{}};
  return none;
}

std::vector<FixedDialogCase> FixedDialogs() {
  return {
      {"frmCorrect", false, [](QWidget* owner) { return std::make_unique<shell::FrmCorrect>(owner); },
       [](QDialog* d) { return static_cast<shell::FrmCorrect*>(d)->cmdOption[3]; }},
      {"frmTestMnu2", false, [](QWidget*) { return std::make_unique<shell::FrmTestMnu2>(); },
       [](QDialog* d) { return static_cast<shell::FrmTestMnu2*>(d)->cmdMenu; }},
      {"frmSessionResults", true,
       [](QWidget*) { return std::make_unique<records::FrmSessionResults>(NoRecords(), 0, NoNames()); },
       [](QDialog* d) { return static_cast<records::FrmSessionResults*>(d)->cmdMainMenu; }},
      {"frmDisplay", true, [](QWidget*) { return std::make_unique<records::FrmDisplay>(); },
       [](QDialog* d) { return static_cast<records::FrmDisplay*>(d)->cmdOK; }},
  };
}

// Notes when something minimises the dialog, however briefly.
class MinimiseSeen : public QObject {
 public:
  explicit MinimiseSeen(QWidget* d) : d_(d) { d->installEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange && d_->isMinimized()) seen = true;
    return false;
  }

 private:
  QWidget* d_;
};

// Opens the dialog modally over a shown, active owner and runs look while it is up; look's last
// act must leave it.
void WhileShown(QWidget& owner, const FixedDialogCase& c, const std::function<void(QDialog*)>& look) {
  owner.show();
  QApplication::setActiveWindow(&owner);
  std::unique_ptr<QDialog> d = c.make(&owner);
  QDialog* dialog = d.get();
  QTimer::singleShot(0, dialog, [dialog, &look] { look(dialog); });
  dialog->exec();
}

TEST(FixedDialogs, AskForNoMinimiseOrMaximiseAndStandOverTheirOwner) {
  kwtest::Seams seams;
  for (const FixedDialogCase& c : FixedDialogs()) {
    SCOPED_TRACE(c.name);
    platform::Form owner;
    Qt::WindowFlags flags;
    const QWindow* standsOver = nullptr;
    WhileShown(owner, c, [&](QDialog* d) {
      flags = d->windowFlags();
      standsOver = d->windowHandle()->transientParent();
      kwtest::ClickAt(c.leave(d));
    });
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.closeBox);
    EXPECT_EQ(standsOver, owner.windowHandle());
  }
}

// Minimised the way a window manager does it (through the window, not the widget), the dialog and
// its owner are back at once: the modal dialog the program waits on is never out of sight.
TEST(FixedDialogs, MinimisedTheyComeBackWithTheirOwner) {
  kwtest::Seams seams;
  for (const FixedDialogCase& c : FixedDialogs()) {
    SCOPED_TRACE(c.name);
    platform::Form owner;
    bool minimised = false, back = false;
    WhileShown(owner, c, [&](QDialog* d) {
      MinimiseSeen seen(d);
      owner.windowHandle()->setWindowStates(Qt::WindowMinimized);
      d->windowHandle()->setWindowStates(Qt::WindowMinimized);
      minimised = QTest::qWaitFor([&] { return seen.seen; }, 5000);
      back = QTest::qWaitFor([&] { return !d->isMinimized() && !owner.isMinimized() && d->isVisible(); }, 5000);
      kwtest::ClickAt(c.leave(d));
    });
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back);
    EXPECT_FALSE(owner.isMinimized());
  }
}

// ---- Under a real window manager ----------------------------------------------------------------

TEST(FixedDialogs, UnderOpenboxAskForNoMinimiseAndComeBackWhenMinimised) {
  kwtest::ExpectPassesOnDesktop({.entry = "window-manager", .timeoutMs = 90000, .marker = "checked frmCorrect"});
}

// ---- Every window's layout is fixed, and so is its size -------------------------------------------

// A maximised or shrunk main window would leave its controls in a corner or cut them off: every
// main window tells the window system it has one size, the one its layout was made for, as the
// fixed dialogs do (under a real window manager, below, that size holds).
TEST(FixedSizes, EveryMainWindowAsksForTheOneSizeOfItsLayout) {
  kwtest::Seams seams;
  kwtest::AllForms all;
  int mainWindows = 0;
  for (QWidget* f : all.forms) {
    if (!dynamic_cast<platform::Form*>(f)) continue;
    SCOPED_TRACE(f->objectName().toStdString());
    ++mainWindows;
    EXPECT_EQ(f->minimumSize(), f->size());
    EXPECT_EQ(f->maximumSize(), f->size());
  }
  EXPECT_EQ(mainWindows, 4) << "the main menu, the practice menu, the test runner and the problem form";
}

TEST(FixedSizes, UnderOpenboxTheMainWindowsCannotBeMaximisedOrResized) {
  kwtest::ExpectPassesOnDesktop({.entry = "main-windows", .timeoutMs = 90000, .marker = "checked frmVNK"});
}

}  // namespace

}  // namespace window_manager_test

// ---- The copy of the program under openbox ------------------------------------------------------

namespace kwtest {

namespace window_manager_test {

using namespace ::window_manager_test;

constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionAll = 1, kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionClose = 32;
constexpr std::uint32_t kDecorationAll = 1, kDecorationTitle = 8, kDecorationMenu = 16, kDecorationMinimise = 32,
                        kDecorationMaximise = 64;
constexpr std::uint32_t kIconicState = 3;

class Child {
 public:
  const XView& X() const { return x_; }
  int failures = 0;

  void Check(bool ok, const std::string& dialog, const std::string& what) {
    std::printf("%s %s: %s\n", ok ? "ok" : "FAILED", dialog.c_str(), what.c_str());
    if (!ok) ++failures;
  }

  bool Up(const QWidget* w) { return x_.Up(w); }
  bool ActiveIs(const QWidget* w) { return x_.ActiveIs(w); }
  bool OffersMaximise(const QWidget* w) { return x_.OffersMaximise(w); }
  bool OffersResize(const QWidget* w) {
    const xcb_atom_t resize = x_.Atom("_NET_WM_ACTION_RESIZE");
    for (std::uint32_t a : x_.Property(w, "_NET_WM_ALLOWED_ACTIONS"))
      if (a == resize) return true;
    return false;
  }

  // What a maximise button asks of the window manager.
  void AskToMaximise(const QWidget* w) {
    constexpr std::uint32_t kAdd = 1, kFromApplication = 1;
    Send(w, "_NET_WM_STATE",
         {kAdd, x_.Atom("_NET_WM_STATE_MAXIMIZED_VERT"), x_.Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), kFromApplication});
  }

  // What xdotool's windowminimize and a minimise button ask of the window manager.
  void AskToMinimise(const QWidget* w) { Send(w, "WM_CHANGE_STATE", {kIconicState}); }

  // A request about w to the window manager, with up to five values.
  void Send(const QWidget* w, const char* type, std::initializer_list<std::uint32_t> values) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(w->winId());
    e.type = x_.Atom(type);
    std::copy(values.begin(), values.end(), e.data.data32);
    xcb_send_event(x_.Connection(), 0, x_.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(x_.Connection());
  }

  void Look(const FixedDialogCase& c, QDialog* d, QWidget& owner) {
    const std::string n = c.name;
    Check(QTest::qWaitFor([&] { return Up(d) && Up(&owner) && ActiveIs(d); }, 10000), n,
          "shown with its owner, active");
    const std::vector<std::uint32_t> motif = x_.Property(d, "_MOTIF_WM_HINTS");
    Check(motif.size() >= 3, n, "has Motif hints");
    if (motif.size() >= 3) {
      const std::uint32_t flags = motif[0], functions = motif[1], decorations = motif[2];
      Check((flags & kHintFunctions) && !(functions & (kFunctionAll | kFunctionMinimise | kFunctionMaximise)), n,
            "Motif functions offer no minimise or maximise");
      Check(((functions & kFunctionClose) != 0) == c.closeBox, n,
            "Motif functions offer a close exactly with a close box");
      Check((flags & kHintDecorations) && (decorations & kDecorationTitle) &&
                !(decorations & (kDecorationAll | kDecorationMenu | kDecorationMinimise | kDecorationMaximise)),
            n, "Motif decorations: a title bar, no menu, minimise or maximise button");
    }
    const std::vector<std::uint32_t> type = x_.Property(d, "_NET_WM_WINDOW_TYPE");
    Check(!type.empty() && type[0] == x_.Atom("_NET_WM_WINDOW_TYPE_DIALOG"), n, "window type dialog");
    const std::vector<std::uint32_t> owner_ = x_.Property(d, "WM_TRANSIENT_FOR");
    Check(!owner_.empty() && owner_[0] == static_cast<std::uint32_t>(owner.winId()), n, "transient for its owner");
    Check(!x_.Property(d, "_NET_WM_ALLOWED_ACTIONS").empty() && !x_.OffersMaximise(d), n,
          "the window manager offers no maximise");

    // Minimise the dialog, then its owner, as a window manager's button would.
    for (QWidget* target : {static_cast<QWidget*>(d), &owner}) {
      const std::string what = target == d ? "the dialog" : "its owner";
      MinimiseSeen seen(d);
      // Now and then openbox lets a request pass while it settles: ask again.
      for (int ask = 0; ask < 5 && !seen.seen; ++ask) {
        AskToMinimise(target);
        (void)QTest::qWaitFor([&] { return seen.seen; }, 1000);
      }
      Check(seen.seen, n, "the window manager minimised " + what);
      Check(QTest::qWaitFor([&] { return Up(d) && Up(&owner) && ActiveIs(d); }, 5000), n,
            "back with its owner after minimising " + what);
    }
    std::printf("checked %s\n", c.name);
  }

 private:
  XView x_;
};

int RunWindowManagerChild() {
  Child child;
  if (!CopyIsOnTheDesktop(child.X())) return 1;
  for (const FixedDialogCase& c : FixedDialogs()) {
    platform::Form owner;
    owner.SetCaption("owner");
    owner.SetFormBounds(1500, 1500, 9000, 7000);
    owner.show();
    child.Check(QTest::qWaitForWindowActive(&owner, 10000), c.name, "owner active");
    WhileShown(owner, c, [&](QDialog* d) {
      child.Look(c, d, owner);
      kwtest::ClickAt(c.leave(d));
    });
  }
  return child.failures == 0 ? 0 : 1;
}

// The program's main windows, as the program builds them, under openbox: the window manager
// offers neither maximising nor resizing, and a maximise request (what a maximise button or a
// double click on the title bar sends) leaves them as they are.
int RunMainWindowsChild() {
  Child child;
  if (!CopyIsOnTheDesktop(child.X())) return 1;
  // No screen check, no sign-in: only the window.
  shell::gMainMenuActivated = 1;
  shell::SetSignInOverride([](int) {});
  shell::frmMainMenu().Form_Load();
  auto* runner = new shell::FrmTestMenu();
  shell::LoadProblemForm();
  for (QWidget* w :
       std::initializer_list<QWidget*>{&shell::frmMainMenu(), &shell::frmPracticeMenu(), runner, &display::frmVNK()}) {
    const std::string n = w->objectName().toStdString();
    w->show();
    // A window of no fixed size, which the same request does maximise: once it has, the window
    // manager has dealt with the request sent before it.
    QWidget resizable;
    resizable.resize(300, 200);
    resizable.show();
    child.Check(QTest::qWaitFor([&] { return child.Up(w) && child.Up(&resizable); }, 10000), n, "shown");
    const QSize before = w->size();
    child.Check(!child.OffersMaximise(w), n, "the window manager offers no maximise");
    child.Check(!child.OffersResize(w), n, "the window manager offers no resize");
    child.AskToMaximise(w);
    child.AskToMaximise(&resizable);
    child.Check(QTest::qWaitFor([&] { return resizable.isMaximized(); }, 5000), n,
                "the window manager maximised a resizable window");
    child.Check(!w->isMaximized() && w->size() == before, n, "not maximised, the same size");
    w->hide();
    std::printf("checked %s\n", n.c_str());
  }
  delete runner;
  shell::UnloadAllForms();
  return child.failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool mainWindowsChildRegistered = RegisterChildEntry("main-windows", RunMainWindowsChild);

// Run by the test above in a copy of the test program started on its own X server: it shows the
// fixed dialogs under the real window manager, checks what they ask of it and what it does with
// them, and says so on its output (exit code 0: all held).
[[maybe_unused]] const bool windowManagerChildRegistered = RegisterChildEntry("window-manager", RunWindowManagerChild);

}  // namespace window_manager_test

}  // namespace kwtest
