// The fixed dialogs ask for no minimise or maximise button, and come back with the window they
// stand over when a window manager minimises them anyway: offscreen through the toolkit, and
// under a real X server with openbox (a window manager that draws a minimise button whatever it
// is asked), in a copy of this test program started on a display of its own.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "support/VirtualDisplay.h"

#include "platform/Form.h"
#include "records/SessionResults.h"
#include "records/frmDisplay.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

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

const std::vector<std::string>& NoRecords() {
  static const std::vector<std::string> none{std::string()};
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

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// The 32-bit values of a window's property, empty when it has none.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t w, const char* name) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::vector<std::uint32_t> out;
  if (r && r->format == 32) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return out;
}

bool WindowManagerRunning(xcb_connection_t* c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  return !Property(c, root, "_NET_SUPPORTING_WM_CHECK").empty();
}

using kwtest::Started;
using kwtest::StartX;

TEST(FixedDialogs, UnderOpenboxAskForNoMinimiseAndComeBackWhenMinimised) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString openbox = QStandardPaths::findExecutable("openbox");
  if (xvfb.isEmpty() || openbox.isEmpty())
    GTEST_SKIP() << "needs Xvfb and openbox, which scripts/install-deps.sh installs";

  Started x;
  const int display = StartX(x, xvfb);
  ASSERT_GE(display, 0) << "Xvfb did not come up";
  const QString name = ":" + QString::number(display);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", name);

  Started wm;
  wm.process.setProcessEnvironment(env);
  wm.process.setProgram(openbox);
  wm.process.start();
  xcb_connection_t* c = xcb_connect(name.toLocal8Bit().constData(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  const bool managed = QTest::qWaitFor([c] { return WindowManagerRunning(c); }, 15000);
  xcb_disconnect(c);
  ASSERT_TRUE(managed) << "openbox did not come up";

  QProcess child;
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("KW_CHILD_ENTRY", "window-manager");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(child.waitForFinished(90000)) << "the copy under openbox hung";
  const std::string said = child.readAll().toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
  EXPECT_EQ(child.exitCode(), 0) << said;
  EXPECT_NE(said.find("checked frmCorrect"), std::string::npos) << said;
}

}  // namespace

// ---- The copy of the program under openbox ------------------------------------------------------

namespace kwtest {

namespace {

constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionAll = 1, kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionClose = 32;
constexpr std::uint32_t kDecorationAll = 1, kDecorationTitle = 8, kDecorationMenu = 16, kDecorationMinimise = 32,
                        kDecorationMaximise = 64;
constexpr std::uint32_t kNormalState = 1, kIconicState = 3;

class Child {
 public:
  Child() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11) c_ = x11->connection();
  }
  bool Connected() const { return c_ != nullptr; }
  int failures = 0;

  void Check(bool ok, const std::string& dialog, const std::string& what) {
    std::printf("%s %s: %s\n", ok ? "ok" : "FAILED", dialog.c_str(), what.c_str());
    if (!ok) ++failures;
  }

  std::uint32_t WmState(const QWidget* w) {
    const std::vector<std::uint32_t> s = Property(c_, static_cast<xcb_window_t>(w->winId()), "WM_STATE");
    return s.empty() ? 0 : s[0];
  }

  bool Viewable(const QWidget* w) {
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
        c_, xcb_get_window_attributes(c_, static_cast<xcb_window_t>(w->winId())), nullptr);
    const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
  }

  bool Up(const QWidget* w) { return WmState(w) == kNormalState && Viewable(w); }

  // The window the window manager has made active.
  bool ActiveIs(const QWidget* w) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::vector<std::uint32_t> a = Property(c_, root, "_NET_ACTIVE_WINDOW");
    return !a.empty() && a[0] == static_cast<std::uint32_t>(w->winId());
  }

  // What xdotool's windowminimize and a minimise button ask of the window manager.
  void AskToMinimise(const QWidget* w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(w->winId());
    e.type = Atom(c_, "WM_CHANGE_STATE");
    e.data.data32[0] = kIconicState;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_send_event(c_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }

  void Look(const FixedDialogCase& c, QDialog* d, QWidget& owner) {
    const std::string n = c.name;
    Check(QTest::qWaitFor([&] { return Up(d) && Up(&owner) && ActiveIs(d); }, 10000), n,
          "shown with its owner, active");
    const auto win = static_cast<xcb_window_t>(d->winId());

    const std::vector<std::uint32_t> motif = Property(c_, win, "_MOTIF_WM_HINTS");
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
    const std::vector<std::uint32_t> type = Property(c_, win, "_NET_WM_WINDOW_TYPE");
    Check(!type.empty() && type[0] == Atom(c_, "_NET_WM_WINDOW_TYPE_DIALOG"), n, "window type dialog");
    const std::vector<std::uint32_t> owner_ = Property(c_, win, "WM_TRANSIENT_FOR");
    Check(!owner_.empty() && owner_[0] == static_cast<std::uint32_t>(owner.winId()), n, "transient for its owner");
    const std::vector<std::uint32_t> allowed = Property(c_, win, "_NET_WM_ALLOWED_ACTIONS");
    const xcb_atom_t horz = Atom(c_, "_NET_WM_ACTION_MAXIMIZE_HORZ"), vert = Atom(c_, "_NET_WM_ACTION_MAXIMIZE_VERT");
    bool maximisable = false;
    for (std::uint32_t a : allowed) maximisable = maximisable || a == horz || a == vert;
    Check(!allowed.empty() && !maximisable, n, "the window manager offers no maximise");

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
  xcb_connection_t* c_ = nullptr;
};

int RunWindowManagerChild() {
  Child child;
  if (!child.Connected()) {
    std::printf("FAILED: not on an X server\n");
    return 1;
  }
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

// Run by the test above in a copy of the test program started on its own X server: it shows the
// fixed dialogs under the real window manager, checks what they ask of it and what it does with
// them, and says so on its output (exit code 0: all held).
[[maybe_unused]] const bool windowManagerChildRegistered = RegisterChildEntry("window-manager", RunWindowManagerChild);

}  // namespace

}  // namespace kwtest
