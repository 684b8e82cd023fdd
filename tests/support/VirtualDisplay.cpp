#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace kwtest {

Started::~Started() {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) process.kill();
  process.waitForFinished(5000);
}

namespace {

// One start of Xvfb: the display number it wrote, or -1 (its own words in why).
int StartXOnce(Started& x, const QString& xvfb, const QString& screen, std::string& why) {
  int fds[2];
  if (::pipe(fds) != 0) {
    why = "no pipe for the display number";
    return -1;
  }
  x.process.setProgram(xvfb);
  x.process.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", screen + "x24", "-nolisten", "tcp"});
  x.process.start();
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  for (;;) {
    // A bound far above an honest start, which a busy machine can slow to seconds; the number comes
    // as soon as the server is up.
    const int r = ::poll(&p, 1, 60000);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char ch = 0;
    const ssize_t n = ::read(fds[0], &ch, 1);
    if (n <= 0 || ch == '\n') break;
    number += ch;
  }
  ::close(fds[0]);
  if (!number.empty()) return std::atoi(number.c_str());
  x.process.kill();
  // Gone before the next start, which the same process runs.
  const bool ended = x.process.waitForFinished(60000);
  why = x.process.readAllStandardError().trimmed().right(400).toStdString();
  if (why.empty()) why = "no display number within 60 s";
  if (!ended) why += " (and the server did not end when stopped)";
  return -1;
}

}  // namespace

int StartX(Started& x, const QString& xvfb, const QString& screen, std::string* why) {
  // On a busy machine a start now and then never gets as far as its display number: one more
  // start, rather than a test failed for want of a screen.
  std::string last;
  for (int attempt = 0; attempt < 3 && x.process.state() == QProcess::NotRunning; ++attempt) {
    const int display = StartXOnce(x, xvfb, screen, last);
    if (display >= 0) return display;
  }
  if (why) *why = last;
  return -1;
}

ProgramOutcome RunEntryWithBridge(const QString& session, int display, const std::string& entry,
                                  EnvironmentChanges more, int timeoutMs) {
  more.insert({{"DISPLAY", ":" + std::to_string(display)},
               {"QT_QPA_PLATFORM", "xcb"},
               {"QT_ACCESSIBILITY", "1"},
               {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
               {"KW_CHILD_ENTRY", entry}});
  return RunProgram(session.toStdString(), more, {"--", QCoreApplication::applicationFilePath().toStdString()},
                    timeoutMs);
}

}  // namespace kwtest
