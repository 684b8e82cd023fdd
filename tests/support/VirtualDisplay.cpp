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

int StartX(Started& x, const QString& xvfb, const QString& screen) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  x.process.setProgram(xvfb);
  x.process.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", screen + "x24", "-nolisten", "tcp"});
  x.process.start();
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, 15000);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char ch = 0;
    const ssize_t n = ::read(fds[0], &ch, 1);
    if (n <= 0 || ch == '\n') break;
    number += ch;
  }
  ::close(fds[0]);
  return number.empty() ? -1 : std::atoi(number.c_str());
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
