#pragma once
// A virtual X server of a test's own, for the few tests that need a real window system: started
// on a display it picks itself, ended by its own id when the test is over.
#include <QProcess>
#include <QString>

namespace kwtest {

// A program a test started, ended by its own id when the test is over.
struct Started {
  QProcess process;
  ~Started();
};

// Starts Xvfb on a display it picks itself; returns the display number, -1 when it did not come up.
int StartX(Started& x, const QString& xvfb);

}  // namespace kwtest
