#pragma once
// A virtual X server for the tests that need a real display (a window manager, the accessibility
// bus): started on a display number it picks itself, ended by its own id.
#include "ChildProcess.h"

#include <QProcess>
#include <QString>
#include <string>

namespace kwtest {

// A program a test started, ended by its own id when the test is over.
struct Started {
  QProcess process;
  ~Started();
};

// Starts Xvfb on a display it picks itself, with a screen of that size in pixels ("1024x768");
// returns the display number, -1 when it did not come up (what Xvfb said in why, when given).
int StartX(Started& x, const QString& xvfb, const QString& screen = QStringLiteral("1024x768"),
           std::string* why = nullptr);

// Runs this test program's child entry `entry` on X display `display`, under a session bus of its
// own (dbus-run-session at `session`), with the accessibility bridge always on: the toolkit sends
// updates only while one is. more: further environment.
ProgramOutcome RunEntryWithBridge(const QString& session, int display, const std::string& entry,
                                  EnvironmentChanges more, int timeoutMs);

}  // namespace kwtest
