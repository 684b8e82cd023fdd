#pragma once
// Tests that need a real window manager: a virtual X server (Xvfb) of their own with openbox on
// it, a copy of the test program started there on one of its child entries, and what that copy
// reads of the window manager through the X server.
#include "ChildProcess.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

class QWidget;

namespace kwtest {

struct OpenboxRun {
  // Empty when the copy ran; else why it could not (Xvfb or openbox missing, or not coming up).
  std::string notRun;
  bool missingTools = false;
  ProgramOutcome outcome;
};

// The desktop a copy runs on: its window manager (openbox, or GNOME's mutter in a session bus of
// its own, or none: a bare X server), the screen's size in pixels, and what more the copy's
// environment holds (a scale).
struct Desktop {
  enum class Manager { Openbox, Mutter, None };
  Manager manager = Manager::Openbox;
  std::string screen = "1024x768";
  EnvironmentChanges env;
  // The copy runs under a session bus of its own with the toolkit's accessibility bridge always on,
  // as a screen reader has it (the copy starts the accessibility bus itself, as a reader would).
  bool bridge = false;
};
// Starts Xvfb on a display it picks itself and the window manager on it, runs this test program's
// child entry name there (on the X11 platform) until it ends or timeoutMs is up, then ends both. The
// copy starts once the window manager has taken a window of its own in hand: one that names itself
// may still be starting, and a window mapped meanwhile can be left unmapped for good.
OpenboxRun RunChildEntryOnDesktop(const std::string& name, int timeoutMs, const Desktop& desktop);

// A copy of the test program on a desktop, as a test runs it: its child entry, and what it says
// once every check of its own has held.
struct CopyOnDesktop {
  std::string entry;
  int timeoutMs = 0;
  Desktop desktop;
  std::string marker;
  bool usesXdotool = false;  // it presses keys or moves the pointer with xdotool
};
// The test's part: skipped where a tool is missing (Xvfb, the window manager, xdotool where the
// copy uses it); else the desktop must come up, and the copy end by exit with code 0 having said
// its marker. Each failure shows all the copy said.
void ExpectPassesOnDesktop(const CopyOnDesktop& copy);

// In the copy under openbox: stops the window manager's process until Resume, so that what the
// program asks of it meanwhile waits, as it does on a busy desktop; never while it holds the X
// server to itself. False when it cannot. A hold still on after a bound far above an honest one is
// let go by itself, and the copy says so, which fails ExpectPassesOnDesktop.
bool HoldWindowManager();
// False when the hold had run out before.
bool ResumeWindowManager();

// The X server as the copy under openbox sees it, through the toolkit's own connection (its
// requests and the toolkit's reach the server in the order made).
class XView {
 public:
  XView();
  bool Connected() const { return c_ != nullptr; }
  xcb_connection_t* Connection() const { return c_; }

  xcb_atom_t Atom(const char* name);
  // The 32-bit values of a window's property, empty when it has none.
  std::vector<std::uint32_t> Property(xcb_window_t w, const char* name);
  std::vector<std::uint32_t> Property(const QWidget* w, const char* name);
  xcb_window_t Root() const;

  // Managed, not minimised, and mapped.
  bool Up(const QWidget* w);
  // The window the window manager has made active.
  bool ActiveIs(const QWidget* w);
  // The window manager's stacking of its windows, top one first.
  std::vector<xcb_window_t> TopFirst();
  // Whether the pointer lies over the window (its frame), nothing of another window over it.
  bool UnderPointer(const QWidget* w);
  // Whether the window manager offers to maximise the window.
  bool OffersMaximise(const QWidget* w);
  // Where the window manager's frame around the window lies, in the X server's pixels, as the
  // server has it (the toolkit's own frame margins can lag behind a reparenting).
  QRect Frame(const QWidget* w);
  // The point of w (its own coordinates) on the screen, in the X server's pixels, from where the
  // server has w's window now: the toolkit learns of a window manager's move only later.
  QPoint OnScreen(const QWidget* w, QPoint at);

 private:
  // The top-level window holding w's window: its frame, or the window itself when unframed.
  xcb_window_t FrameWindow(const QWidget* w);

  xcb_connection_t* c_ = nullptr;
};

// The opening of a copy on the desktop: its lines reach the test at once (also when a watchdog
// ends it), and it says so when it is not on an X server.
bool CopyIsOnTheDesktop(const XView& x);

}  // namespace kwtest
