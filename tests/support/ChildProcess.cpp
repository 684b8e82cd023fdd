#include "ChildProcess.h"

#include "platform/Program.h"
#include "records/Files.h"
#include "records/RecordsFile.h"

#include <QProcess>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kwtest {

namespace {

// Reads what the pipe holds into *into (when given) before the deadline: the bytes read, 0 once its
// other end is closed (the writer is gone), -1 when time is up first.
ssize_t ReadBefore(int fd, std::chrono::steady_clock::time_point deadline, std::string* into) {
  char buf[256];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return -1;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return -1;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    if (into) into->append(buf, static_cast<std::size_t>(n));
    return n;
  }
}

// True once the other end of the pipe is closed (the child is gone), false when time is up.
bool WaitForHangUp(int fd, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const ssize_t n = ReadBefore(fd, deadline, nullptr);
    if (n <= 0) return n == 0;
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

std::pair<int, std::string> InFreshProcess(const std::function<int(int report)>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (::pipe(fds) != 0) return {-1, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    records::SetLockWaitYield([] {});
    ::_exit(body(fds[1]));
  }
  ::close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buf, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

void Report(int report, const std::string& text) { (void)!::write(report, text.data(), text.size()); }

namespace {
int gStepsBeforeKill = 0;
int gStepReport = -1;

void KillAtStep(const char* step) {
  if (--gStepsBeforeKill != 0) return;
  if (gStepReport >= 0) Report(gStepReport, step);
  ::raise(SIGKILL);
}
}  // namespace

void KillAtRewriteStep(int step, int report) {
  gStepsBeforeKill = step;
  gStepReport = report;
  records::SetFileStepHook(KillAtStep);
}

void ForkedHelper::Line::Say(const std::string& text) const { Report(report, text); }

bool ForkedHelper::Line::Await() const {
  char c = 0;
  for (;;) {
    const ssize_t n = ::read(go, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

ForkedHelper::ForkedHelper(const std::function<int(const Line&)>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  int report[2];
  int go[2];
  // Not inherited by other processes the test starts, which would keep the pipes open.
  if (::pipe2(report, O_CLOEXEC) != 0) return;
  if (::pipe2(go, O_CLOEXEC) != 0) {
    ::close(report[0]);
    ::close(report[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(report[0]);
    ::close(go[1]);
    records::SetLockWaitYield([] {});
    ::_exit(body(Line{report[1], go[0]}));
  }
  ::close(report[1]);
  ::close(go[0]);
  report_ = report[0];
  go_ = go[1];
}

ForkedHelper::~ForkedHelper() { Finish(0); }

bool ForkedHelper::Says(const std::string& text, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (text_.find(text) == std::string::npos) {
    if (report_ < 0) return false;
    const ssize_t n = ReadBefore(report_, deadline, &text_);
    if (n < 0) return false;
    if (n == 0) {
      // Its end closed the pipe.
      ::close(report_);
      report_ = -1;
      return false;
    }
  }
  return true;
}

void ForkedHelper::Go() {
  if (go_ >= 0) (void)!::write(go_, "g", 1);
}

int ForkedHelper::Finish(int timeoutMs) {
  if (pid_ <= 0) return code_;
  // Whatever it still says is read up to its end, which closes the pipe.
  (void)Says(std::string(1, '\0'), timeoutMs);
  if (go_ >= 0) ::close(go_);
  go_ = -1;
  if (report_ >= 0) {  // still running when the time was up
    ::kill(pid_, SIGKILL);
    ::close(report_);
    report_ = -1;
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return code_;
}

}  // namespace kwtest
