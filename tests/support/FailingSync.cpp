#include "FailingSync.h"

#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Plain arrays: read inside a system call's stand-in, at any time.
char gFailingName[256] = "";
int gFailingError = 0;
int gPassing = 0;
}  // namespace

// Stands in for the C library's sync for the whole test program.
extern "C" int fsync(int fd) {
  if (gFailingName[0] != '\0') {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n > 0) {
      target[n] = '\0';
      const char* slash = std::strrchr(target, '/');
      if (slash && std::strcmp(slash + 1, gFailingName) == 0 && gPassing-- <= 0) {
        errno = gFailingError;
        return -1;
      }
    }
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace kwtest {

FailingSync::FailingSync(const std::string& fileName, int passing, int error) {
  gFailingError = error;
  gPassing = passing;
  std::snprintf(gFailingName, sizeof gFailingName, "%s", fileName.c_str());
}

FailingSync::~FailingSync() { gFailingName[0] = '\0'; }

}  // namespace kwtest
