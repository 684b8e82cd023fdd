#include "UnderOpenbox.h"

#include "VirtualDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace kwtest {

namespace {

xcb_atom_t AtomOn(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

std::vector<std::uint32_t> PropertyOn(xcb_connection_t* c, xcb_window_t w, const char* name) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, AtomOn(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
  std::vector<std::uint32_t> out;
  if (r && r->format == 32) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return out;
}

xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

bool WindowManagerRunning(xcb_connection_t* c) { return !PropertyOn(c, RootOf(c), "_NET_SUPPORTING_WM_CHECK").empty(); }

// Whether the window manager takes a window in hand: a window of the test's own is mapped and waited
// for until the window manager manages it (gives it a state), asked again now and then, since a
// request made while the window manager was still starting may have gone unheard; then it goes.
bool WindowManagerManages(xcb_connection_t* c, int timeoutMs) {
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, RootOf(c), 0, 0, 16, 16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  bool managed = false;
  QElapsedTimer waited;
  waited.start();
  while (!managed && waited.elapsed() < timeoutMs) {
    xcb_map_window(c, w);
    xcb_flush(c);
    managed = QTest::qWaitFor([c, w] { return !PropertyOn(c, w, "WM_STATE").empty(); }, 1000);
  }
  xcb_destroy_window(c, w);
  xcb_flush(c);
  return managed;
}

// Names the window manager's process for the copy it runs.
constexpr const char* kWindowManagerVariable = "KW_WINDOW_MANAGER_PID";

// What a copy says when a hold of its window manager ran out.
constexpr const char* kHoldRanOut = "the window manager's hold ran out";

xcb_window_t Id(const QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }

}  // namespace

OpenboxRun RunChildEntryOnDesktop(const std::string& name, int timeoutMs, const Desktop& desktop) {
  OpenboxRun run;
  const bool mutter = desktop.manager == Desktop::Manager::Mutter;
  const bool bare = desktop.manager == Desktop::Manager::None;
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString manager = bare ? QString() : QStandardPaths::findExecutable(mutter ? "mutter" : "openbox");
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  if (xvfb.isEmpty() || (!bare && manager.isEmpty()) || (mutter && session.isEmpty())) {
    run.missingTools = true;
    run.notRun = mutter ? "needs Xvfb, mutter and dbus-run-session, which scripts/install-deps.sh installs"
                 : bare ? "needs Xvfb, which scripts/install-deps.sh installs"
                        : "needs Xvfb and openbox, which scripts/install-deps.sh installs";
    return run;
  }
  if (desktop.bridge && (session.isEmpty() || !QFile::exists("/usr/libexec/at-spi-bus-launcher"))) {
    run.missingTools = true;
    run.notRun = "needs dbus and at-spi2-core, which scripts/install-deps.sh installs";
    return run;
  }
  // The X server goes first: mutter ends with its display, and its session bus with it.
  Started wm;
  Started x;
  std::string why;
  const int display = StartX(x, xvfb, QString::fromStdString(desktop.screen), &why);
  if (display < 0) {
    run.notRun = "Xvfb did not come up: " + why;
    return run;
  }
  const QString displayName = ":" + QString::number(display);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", displayName);
  wm.process.setProcessEnvironment(env);
  if (!bare) {
    if (mutter) {
      wm.process.setProgram(session);
      wm.process.setArguments({"--", manager, "--x11", "--replace"});
    } else {
      wm.process.setProgram(manager);
    }
    // What the window manager says of itself is no part of the test's output.
    wm.process.setStandardOutputFile(QProcess::nullDevice());
    wm.process.setStandardErrorFile(QProcess::nullDevice());
    wm.process.start();
    xcb_connection_t* c = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
    const bool managed = xcb_connection_has_error(c) == 0 &&
                         QTest::qWaitFor([c] { return WindowManagerRunning(c); }, 15000) &&
                         WindowManagerManages(c, 15000);
    xcb_disconnect(c);
    if (!managed) {
      run.notRun = mutter ? "mutter did not come up" : "openbox did not come up";
      return run;
    }
  }
  EnvironmentChanges childEnv = desktop.env;
  childEnv["DISPLAY"] = displayName.toStdString();
  childEnv["QT_QPA_PLATFORM"] = "xcb";
  // Held and resumed by the tests that need it: openbox's own process.
  if (!mutter && !bare) childEnv[kWindowManagerVariable] = std::to_string(wm.process.processId());
  run.outcome = desktop.bridge ? RunEntryWithBridge(session, display, name, childEnv, timeoutMs)
                               : RunChildEntryProcess(name, childEnv, timeoutMs);
  x.process.terminate();
  x.process.waitForFinished(5000);
  wm.process.waitForFinished(5000);
  return run;
}

void ExpectPassesOnDesktop(const CopyOnDesktop& copy) {
  SCOPED_TRACE("child entry " + copy.entry);
  if (copy.usesXdotool && QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_SKIP() << "needs xdotool, which scripts/install-deps.sh installs";
  const OpenboxRun run = RunChildEntryOnDesktop(copy.entry, copy.timeoutMs, copy.desktop);
  if (run.missingTools) GTEST_SKIP() << run.notRun;
  ASSERT_TRUE(run.notRun.empty()) << run.notRun;
  const std::string said = run.outcome.out + run.outcome.err;
  EXPECT_TRUE(run.outcome.exited) << said;
  EXPECT_EQ(run.outcome.code, 0) << said;
  EXPECT_NE(said.find(copy.marker), std::string::npos) << said;
  EXPECT_EQ(said.find(kHoldRanOut), std::string::npos) << said;
}

namespace {
pid_t WindowManagerId() {
  const char* id = std::getenv(kWindowManagerVariable);
  return id ? static_cast<pid_t>(std::atol(id)) : 0;
}
}  // namespace

namespace {
// The hold on now, if any: each hold and each resume starts a new count, and whether the bound let
// the last hold go before the copy did.
std::mutex gHoldMutex;
unsigned gHoldCount = 0;
bool gHoldRanOut = false;
// A hold lasts while the program draws what comes next on a held desktop: a few seconds on a busy
// machine. One still on after this bound went wrong and is let go, and the copy says so.
constexpr std::chrono::seconds kHoldBound{30};
// Whether the process is stopped by now (its state in /proc, 'T').
bool StoppedNow(pid_t id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

// A connection of the copy's own to the X server, made while the window manager is not held.
xcb_connection_t* OwnConnection() {
  static xcb_connection_t* c = [] {
    xcb_connection_t* made = xcb_connect(nullptr, nullptr);
    return xcb_connection_has_error(made) == 0 ? made : nullptr;
  }();
  return c;
}
}  // namespace

bool HoldWindowManager() {
  const pid_t wm = WindowManagerId();
  xcb_connection_t* c = OwnConnection();
  if (wm <= 0 || c == nullptr) return false;
  // Stopped while it holds the X server to itself (it does, briefly, as it manages a window), the
  // window manager would freeze every X call of the copy: it is held only where the server still
  // answers once it is stopped, else let go to finish and held again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::kill(wm, SIGSTOP) != 0) return false;
    // The signal is taken at the process's next step: no event of the copy's is handled meanwhile.
    for (int waited = 0; waited < 2000 && !StoppedNow(wm); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto answer = std::async(std::launch::async,
                             [c] { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); });
    if (answer.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
      unsigned hold = 0;
      {
        const std::lock_guard<std::mutex> lock(gHoldMutex);
        hold = ++gHoldCount;
        gHoldRanOut = false;
      }
      // A hold left on is let go from a thread of its own, whatever the copy is doing, and said, so
      // the check after it cannot pass for one on a slow desktop.
      std::thread([hold, wm] {
        std::this_thread::sleep_for(kHoldBound);
        const std::lock_guard<std::mutex> lock(gHoldMutex);
        if (gHoldCount != hold) return;
        ++gHoldCount;
        gHoldRanOut = true;
        std::fprintf(stdout, "FAILED %s after %d s\n", kHoldRanOut, static_cast<int>(kHoldBound.count()));
        std::fflush(stdout);
        ::kill(wm, SIGCONT);
      }).detach();
      return true;
    }
    ::kill(wm, SIGCONT);
    answer.wait();
  }
  return false;
}

bool ResumeWindowManager() {
  bool ranOut = false;
  {
    const std::lock_guard<std::mutex> lock(gHoldMutex);
    ++gHoldCount;
    ranOut = gHoldRanOut;
    gHoldRanOut = false;
  }
  if (WindowManagerId() > 0) ::kill(WindowManagerId(), SIGCONT);
  return !ranOut;
}

XView::XView() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && x11) c_ = x11->connection();
}

bool CopyIsOnTheDesktop(const XView& x) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (x.Connected()) return true;
  std::printf("FAILED: not on an X server\n");
  return false;
}

xcb_atom_t XView::Atom(const char* name) { return AtomOn(c_, name); }

std::vector<std::uint32_t> XView::Property(xcb_window_t w, const char* name) { return PropertyOn(c_, w, name); }

std::vector<std::uint32_t> XView::Property(const QWidget* w, const char* name) { return Property(Id(w), name); }

xcb_window_t XView::Root() const { return RootOf(c_); }

bool XView::Up(const QWidget* w) {
  constexpr std::uint32_t kNormalState = 1;
  const std::vector<std::uint32_t> state = Property(w, "WM_STATE");
  xcb_get_window_attributes_reply_t* r =
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, Id(w)), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return !state.empty() && state[0] == kNormalState && viewable;
}

bool XView::ActiveIs(const QWidget* w) {
  const std::vector<std::uint32_t> a = Property(Root(), "_NET_ACTIVE_WINDOW");
  return !a.empty() && a[0] == Id(w);
}

std::vector<xcb_window_t> XView::TopFirst() {
  const std::vector<std::uint32_t> bottomFirst = Property(Root(), "_NET_CLIENT_LIST_STACKING");
  return {bottomFirst.rbegin(), bottomFirst.rend()};
}

xcb_window_t XView::FrameWindow(const QWidget* w) {
  xcb_window_t frame = Id(w);
  for (;;) {
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, frame), nullptr);
    const xcb_window_t parent = t ? t->parent : Root();
    std::free(t);
    if (parent == Root() || parent == XCB_WINDOW_NONE) return frame;
    frame = parent;
  }
}

bool XView::UnderPointer(const QWidget* w) {
  xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, Root()), nullptr);
  const xcb_window_t top = p ? p->child : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
  std::free(p);
  // The window manager's frame holds the window: the top-level window under the pointer is the
  // window or its frame.
  const xcb_window_t frame = FrameWindow(w);
  return top != XCB_WINDOW_NONE && top == frame;
}

QPoint XView::OnScreen(const QWidget* w, QPoint at) {
  const QWidget* window = w->window();
  const QPoint inWindow = w->mapTo(window, at) * w->devicePixelRatio();
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
      c_,
      xcb_translate_coordinates(c_, Id(window), Root(), static_cast<std::int16_t>(inWindow.x()),
                                static_cast<std::int16_t>(inWindow.y())),
      nullptr);
  if (!t) return w->mapToGlobal(at) * w->devicePixelRatio();
  const QPoint p(t->dst_x, t->dst_y);
  std::free(t);
  return p;
}

QRect XView::Frame(const QWidget* w) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, FrameWindow(w)), nullptr);
  if (!g) return {};
  const int border = g->border_width;
  const QRect r(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
  std::free(g);
  return r;
}

bool XView::OffersMaximise(const QWidget* w) {
  const xcb_atom_t horz = Atom("_NET_WM_ACTION_MAXIMIZE_HORZ"), vert = Atom("_NET_WM_ACTION_MAXIMIZE_VERT");
  for (std::uint32_t a : Property(w, "_NET_WM_ALLOWED_ACTIONS"))
    if (a == horz || a == vert) return true;
  return false;
}

}  // namespace kwtest
