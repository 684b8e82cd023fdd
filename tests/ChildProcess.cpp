#include "ChildProcess.h"

#include "platform/Program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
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

}  // namespace kwtest
