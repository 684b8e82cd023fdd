#include "ChildProcess.h"

#include "platform/Program.h"

#include <QProcess>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kwtest {

namespace {

// True once the other end of the pipe is closed (the child is gone), false when time is up.
bool WaitForHangUp(int fd, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[64];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
  }
}

}  // namespace

ChildOutcome RunInChild(const std::function<void()>& body, int timeoutMs) {
  // What the parent has buffered must not be written a second time by the child's exit.
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);  // the write end stays open until the process is gone
    platform::SetEndProgramHandler(nullptr);
    try {
      body();
    } catch (...) {
      ::_exit(4);
    }
    ::_exit(3);
  }
  ::close(fds[1]);
  ChildOutcome out;
  out.ended = WaitForHangUp(fds[0], timeoutMs);
  ::close(fds[0]);
  if (!out.ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  out.exited = WIFEXITED(status);
  out.code = out.exited ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
  return out;
}

ProgramOutcome RunProgram(const std::string& path, const EnvironmentChanges& env, const std::vector<std::string>& args,
                          int timeoutMs) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : env) {
    if (value)
      environment.insert(QString::fromStdString(name), QString::fromStdString(*value));
    else
      environment.remove(QString::fromStdString(name));
  }
  QStringList arguments;
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  QProcess p;
  p.setProcessEnvironment(environment);
  p.start(QString::fromStdString(path), arguments);
  ProgramOutcome out;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(5000);
  } else {
    out.exited = p.exitStatus() == QProcess::NormalExit;
    out.code = out.exited ? p.exitCode() : -1;
  }
  out.out = p.readAllStandardOutput().toStdString();
  out.err = p.readAllStandardError().toStdString();
  return out;
}

namespace {
std::map<std::string, std::function<int()>>& ChildEntries() {
  static std::map<std::string, std::function<int()>> entries;
  return entries;
}
constexpr const char* kChildEntryVariable = "KW_CHILD_ENTRY";
}  // namespace

bool RegisterChildEntry(const char* name, std::function<int()> entry) {
  ChildEntries()[name] = std::move(entry);
  return true;
}

std::optional<int> RunChildEntry() {
  const char* name = std::getenv(kChildEntryVariable);
  if (!name) return std::nullopt;
  const auto it = ChildEntries().find(name);
  if (it == ChildEntries().end()) {
    std::fprintf(stderr, "no child entry %s\n", name);
    return 2;
  }
  return it->second();
}

ProgramOutcome RunChildEntryProcess(const std::string& name, EnvironmentChanges env, int timeoutMs) {
  env[kChildEntryVariable] = name;
  // The kernel's name for this very program: the toolkit's path of it is empty when a folder's
  // name is no valid text.
  return RunProgram("/proc/self/exe", env, {}, timeoutMs);
}

}  // namespace kwtest
