#include "platform/RecordFile.h"

#include "platform/Program.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

bool SameNoCase(const char* entry, const std::string& lowerName) {
  std::size_t i = 0;
  for (; entry[i] != '\0'; ++i)
    if (i >= lowerName.size() || Lower(entry[i]) != lowerName[i]) return false;
  return i == lowerName.size();
}

// Between two tries of a lock: short enough that the wait feels instant once the other copy lets
// go, long enough that waiting costs no processor time.
constexpr long kLockPollNs = 2'000'000;

}  // namespace

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return {};
  const std::string lower = LowerCase(name);
  const std::string prefix = (folder.empty() || folder.back() == '/') ? folder : folder + "/";
  std::string found;
  if (DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      if (!SameNoCase(e->d_name, lower)) continue;
      const std::string candidate = e->d_name;
      if (candidate == lower) {
        found = candidate;
        break;
      }
      if (found.empty() || candidate < found) found = candidate;
    }
    ::closedir(dir);
  }
  return prefix + (found.empty() ? lower : found);
}

RecordFile::RecordFile(int recordLength) : length_(recordLength) {}

RecordFile::~RecordFile() { Close(); }

void RecordFile::DefaultYield() { DoEvents(); }

bool RecordFile::Fail(int error) {
  error_ = error;
  return false;
}

bool RecordFile::Open(const std::string& path) {
  Close();
  if (path.empty()) return Fail(ENOENT);
  int fd;
  do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(EINVAL);  // not a plain file: nothing we may write records into
  }
  fd_ = fd;
  closer_ = RegisterOpenFile([this] { Close(); });
  error_ = 0;
  return true;
}

bool RecordFile::OpenForReading(const std::string& path) {
  Close();
  if (path.empty()) return Fail(ENOENT);
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(EINVAL);
  }
  fd_ = fd;
  closer_ = RegisterOpenFile([this] { Close(); });
  error_ = 0;
  return true;
}

void RecordFile::Close() {
  if (closer_ != 0) {
    UnregisterOpenFile(closer_);
    closer_ = 0;
  }
  if (fd_ >= 0) {
    ::close(fd_);  // drops the lock with the last descriptor of this open
    fd_ = -1;
  }
}

bool RecordFile::Lock(LockKind kind, int waitMs, const std::function<void()>& yield) {
  if (fd_ < 0) return Fail(EBADF);
  struct flock fl {};
  fl.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  for (;;) {
    fl.l_pid = 0;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
      error_ = 0;
      return true;
    }
    const int e = errno;
    if (e == EINTR) continue;
    if (e != EAGAIN && e != EACCES) return Fail(e);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return Fail(ETIMEDOUT);
    if (yield) yield();
    if (fd_ < 0) return Fail(EBADF);  // the program closed its files while we yielded
    const long left = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count());
    const timespec pause{0, left < kLockPollNs ? left : kLockPollNs};
    ::nanosleep(&pause, nullptr);
  }
}

bool RecordFile::Unlock() {
  if (fd_ < 0) return Fail(EBADF);
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) return Fail(errno);
  return true;
}

long long RecordFile::Size() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    Fail(fd_ < 0 ? EBADF : errno);
    return -1;
  }
  return static_cast<long long>(st.st_size);
}

long long RecordFile::RecordCount() {
  const long long size = Size();
  return size < 0 ? -1 : size / length_;
}

bool RecordFile::Read(long long n, std::string& record) {
  if (fd_ < 0) return Fail(EBADF);
  if (n < 1) return Fail(EINVAL);
  std::string buf(static_cast<std::size_t>(length_), '\0');
  const off_t offset = static_cast<off_t>((n - 1) * length_);
  std::size_t got = 0;
  while (got < buf.size()) {
    const ssize_t r = ::pread(fd_, buf.data() + got, buf.size() - got, offset + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Fail(errno);
    if (r == 0) return Fail(ENODATA);  // past the last whole record
    got += static_cast<std::size_t>(r);
  }
  record = std::move(buf);
  return true;
}

bool RecordFile::ReadRecords(long long first, long long count, std::string& bytes) {
  if (fd_ < 0) return Fail(EBADF);
  if (first < 1 || count < 0) return Fail(EINVAL);
  std::string buf(static_cast<std::size_t>(count * length_), '\0');
  const off_t offset = static_cast<off_t>((first - 1) * length_);
  std::size_t got = 0;
  while (got < buf.size()) {
    const ssize_t r = ::pread(fd_, buf.data() + got, buf.size() - got, offset + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Fail(errno);
    if (r == 0) return Fail(ENODATA);
    got += static_cast<std::size_t>(r);
  }
  bytes = std::move(buf);
  return true;
}

bool RecordFile::WriteRecords(long long first, std::string_view bytes) {
  if (fd_ < 0) return Fail(EBADF);
  if (first < 1 || bytes.size() % static_cast<std::size_t>(length_) != 0) return Fail(EINVAL);
  const off_t offset = static_cast<off_t>((first - 1) * length_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return Fail(w < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool RecordFile::Write(long long n, std::string_view record) {
  if (fd_ < 0) return Fail(EBADF);
  if (n < 1 || record.size() != static_cast<std::size_t>(length_)) return Fail(EINVAL);
  const off_t offset = static_cast<off_t>((n - 1) * length_);
  ssize_t w;
  do w = ::pwrite(fd_, record.data(), record.size(), offset);
  while (w < 0 && errno == EINTR);
  if (w == static_cast<ssize_t>(record.size())) return true;
  const int e = w < 0 ? errno : ENOSPC;
  if (w > 0) {
    // A half-written record at the end of the file is cut off again; one in the middle
    // cannot be, but then the file was already long enough and nothing was added.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size == offset + w) (void)::ftruncate(fd_, offset);
  }
  return Fail(e);
}

long long RecordFile::WriteAfterLast(std::string_view record) {
  const long long count = RecordCount();
  if (count < 0) return 0;
  return Write(count + 1, record) ? count + 1 : 0;
}

bool RecordFile::Sync() {
  if (fd_ < 0) return Fail(EBADF);
  if (::fsync(fd_) != 0) return Fail(errno);
  return true;
}

bool RecordFile::Truncate(long long records) {
  if (fd_ < 0) return Fail(EBADF);
  if (records < 0) return Fail(EINVAL);
  int r;
  do r = ::ftruncate(fd_, static_cast<off_t>(records * length_));
  while (r != 0 && errno == EINTR);
  if (r != 0) return Fail(errno);
  return true;
}

}  // namespace platform
