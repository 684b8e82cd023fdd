#include "platform/RecordFile.h"

#include "platform/JournalFile.h"
#include "platform/PlatformState.h"
#include "platform/Program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

using journal::OpenRegular;
using journal::PReadAll;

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

void SetRewriteStepHook(void (*hook)(const char* step)) { gPlatformState.rewriteStepHook = hook; }

std::string ErrorWords(int error) {
  // Our own words rather than the system's text: that may be in another language and encoding.
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "it cannot be found";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file has grown as large as the system allows";
    case EIO: return "the disk reported a read or write error";
    case ETIMEDOUT: return "it is in use by another copy of the program";
    case ENOLCK: return "the folder's file system cannot lock files";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case ENOMEM: return "the system is out of memory";
    case EINVAL: return "the file system does not allow it";
    case EMLINK: return "it is also a name of a file elsewhere (a hard link)";
    default: {
      // A rare case: its name lets someone who knows look it up.
      const char* name = ::strerrorname_np(error);
      return std::string("the system reported an unexpected problem") + (name ? std::string(" (") + name + ")" : "");
    }
  }
}

std::string FileErrorText(const std::string& file, int error, const char* failedTo) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "the data folder cannot be found";
    case ENOSPC: return "the disk is full";
    case ETIMEDOUT: return file + " is in use by another copy of the program";
    case ELOOP: return file + " in the data folder is a link to another place, which the program never follows";
    case EISDIR:
    case ENODEV:
    case ENXIO: return file + " in the data folder is not an ordinary file";
    case EMLINK:
      return file + " in the data folder is also a name of a file elsewhere (a hard link), which the program never " +
             "writes through";
    default: return file + " could not be " + failedTo + ": " + ErrorWords(error);
  }
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

RecordFile::RecordFile(int recordLength)
    : length_(recordLength), limit_(static_cast<long long>(recordLength > 0 ? recordLength : 1) * kMaxRecordsRead) {}

RecordFile::~RecordFile() { Close(); }

void RecordFile::DefaultYield() { DoEvents(); }

bool RecordFile::Fail(int error) {
  error_ = error;
  failedTo_ = "used";
  return false;
}

bool RecordFile::FailTo(int error, const char* failedTo) {
  Fail(error);
  failedTo_ = failedTo;
  return false;
}

bool RecordFile::Open(const std::string& path) {
  Close();
  const int fd = OpenRegular(path, O_RDWR | O_CREAT);
  if (fd < 0) return Fail(errno);
  fd_ = fd;
  closer_ = RegisterOpenFile([this] { Close(); });
  error_ = 0;
  return true;
}

bool RecordFile::OpenForReading(const std::string& path, bool followLinks) {
  Close();
  const int fd = OpenRegular(path, O_RDONLY, followLinks);
  if (fd < 0) return Fail(errno);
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

bool RecordFile::ReadRecords(long long first, long long count, std::string& bytes) {
  if (fd_ < 0) return Fail(EBADF);
  if (first < 1 || count < 0) return Fail(EINVAL);
  if (count > limit_ / length_) return Fail(EFBIG);
  std::string buf;
  try {
    buf.assign(static_cast<std::size_t>(count * length_), '\0');
  } catch (const std::bad_alloc&) {
    return Fail(ENOMEM);
  }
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

bool RecordFile::ReadAll(std::string& bytes) {
  const long long size = Size();
  if (size < 0) return false;
  if (size > limit_) return Fail(EFBIG);
  std::string buf;
  try {
    buf.assign(static_cast<std::size_t>(size), '\0');
  } catch (const std::bad_alloc&) {
    return Fail(ENOMEM);
  }
  if (!PReadAll(fd_, buf.data(), buf.size(), 0)) return Fail(errno);
  bytes = std::move(buf);
  return true;
}

long long RecordFile::BeginRewrite(bool* journalFailed) {
  if (journalFailed) *journalFailed = false;
  journal_ = {};
  sealed_ = false;
  if (fd_ < 0) {
    Fail(EBADF);
    return -1;
  }
  return Size();
}

bool RecordFile::JournalAndApply(const std::string& journalPath, std::uint64_t from,
                                 const std::function<int(std::string_view& piece)>& next, bool* journalFailed) {
  const auto journalFail = [&](int e) {
    if (journalFailed) *journalFailed = true;
    return Fail(e);
  };
  journal::Step("journal-empty");
  const int jfd = journal::NewJournal(journalPath, fd_, journal_);
  if (jfd < 0) return journalFail(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{jfd};
  const auto fail = [&](int e, bool journalAtFault) {
    (void)journal::TruncateTo(jfd, 0);
    if (journalFailed && journalAtFault) *journalFailed = true;
    return Fail(e);
  };
  journal::Step("journal-write");
  journal::Checksum sum;
  std::uint64_t written = 0;
  for (;;) {
    std::string_view piece;
    const int got = next(piece);
    if (got < 0) return fail(errno, false);
    if (got == 0) break;
    if (!journal::PWriteAll(jfd, piece.data(), piece.size(), static_cast<off_t>(written))) return fail(errno, true);
    sum.Add(piece);
    written += piece.size();
  }
  std::string seal;
  if (!journal::SealFor(fd_, from, from + written, sum, seal)) return fail(errno, false);
  if (!journal::PWriteAll(jfd, seal.data(), seal.size(), static_cast<off_t>(written))) return fail(errno, true);
  journal::Step("journal-sync");
  if (::fsync(jfd) != 0) return fail(errno, true);
  // Sealed: from here on the rewrite happens, now or at the next exclusive lock.
  sealed_ = true;
  return RollForward(journalPath, journalFailed);
}

bool RecordFile::Rewrite(std::string_view before, std::string_view after, const std::string& journalPath,
                         bool* journalFailed) {
  const long long size = BeginRewrite(journalFailed);
  if (size < 0) return false;
  // Records before the first change stay where they are and are not written again.
  std::size_t from = 0;
  const std::size_t common = std::min(before.size(), after.size());
  while (from < common && before[from] == after[from]) ++from;
  from -= from % static_cast<std::size_t>(length_);
  if (from == after.size() && static_cast<std::size_t>(size) == after.size()) return true;  // nothing changes
  bool given = false;
  return JournalAndApply(
      journalPath, from,
      [&](std::string_view& piece) {
        if (given) return 0;
        given = true;
        piece = after.substr(from);
        return 1;
      },
      journalFailed);
}

bool RecordFile::RewriteKeeping(const std::function<bool(std::string_view record)>& keep,
                                const std::string& journalPath, bool* journalFailed) {
  const long long size = BeginRewrite(journalFailed);
  if (size < 0) return false;
  const auto len = static_cast<std::size_t>(length_);
  const long long whole = size / length_;
  const long long perPiece = std::max<long long>(1, static_cast<long long>(journal::kPiece / len));
  std::string piece;
  const auto readPiece = [&](long long first, long long count) {
    piece.resize(static_cast<std::size_t>(count) * len);
    return PReadAll(fd_, piece.data(), piece.size(), static_cast<off_t>(first * length_));
  };
  // Records before the first one dropped stay where they are and are not written again.
  long long first = whole;
  for (long long r = 0; r < whole && first == whole; r += perPiece) {
    const long long n = std::min(perPiece, whole - r);
    if (!readPiece(r, n)) return Fail(errno);
    for (long long k = 0; k < n; ++k)
      if (!keep(std::string_view(piece).substr(static_cast<std::size_t>(k) * len, len))) {
        first = r + k;
        break;
      }
  }
  if (first == whole && size == whole * length_) return true;  // nothing changes
  long long at = first;
  std::string kept;
  return JournalAndApply(
      journalPath, static_cast<std::uint64_t>(first * length_),
      [&](std::string_view& out) {
        if (at >= whole) return 0;
        const long long n = std::min(perPiece, whole - at);
        if (!readPiece(at, n)) return -1;
        at += n;
        kept.clear();
        for (long long k = 0; k < n; ++k) {
          const std::string_view rec = std::string_view(piece).substr(static_cast<std::size_t>(k) * len, len);
          if (keep(rec)) kept.append(rec);
        }
        out = kept;
        return 1;
      },
      journalFailed);
}

bool RecordFile::Wait(JournalWait why, bool* journalFailed) {
  journal_.waits = why;
  if (journalFailed) *journalFailed = true;
  switch (why) {
    case JournalWait::Linked: return FailTo(EMLINK, "finished");
    case JournalWait::NotHonoured:
    case JournalWait::OtherFile: return FailTo(EPERM, "set aside");
    case JournalWait::Unreadable: return FailTo(EACCES, "read");
    default: return FailTo(EACCES, "emptied");
  }
}

namespace {

// A change that will never be applied, left where it lies, which could be taken for one of this file
// later: one that is not honoured (its permissions may change), or an earlier version's of a file it
// cannot be now (the file may grow to where it could be).
bool CouldBeTakenLater(const JournalLook& look) {
  return look.holds == JournalHolds::Change && (!look.Honoured() || (look.oldFormat && !look.forThisFile));
}

// What a change that will never be applied is set aside as: a copy (the journal emptied) where the
// folder does not let it move, if it could be taken for one later; that copy marked so that it is never
// taken for one if it is not honoured.
bool SetAsideNeverApplied(journal::JournalFile& j) {
  const bool later = CouldBeTakenLater(j.look);
  return j.SetAside(later, later && !j.look.Honoured());
}

}  // namespace

bool RecordFile::RollForward(const std::string& journalPath, bool* journalFailed, bool leaveCutShort) {
  if (journalFailed) *journalFailed = false;
  journal_ = {};
  if (fd_ < 0) return Fail(EBADF);
  journal::JournalFile j(journalPath, fd_, length_, limit_);
  JournalLook& look = j.look;
  const auto done = [&] {
    journal_ = look;
    return true;
  };
  const auto wait = [&](JournalWait why) {
    journal_ = look;
    return Wait(why, journalFailed);
  };
  if (look.holds == JournalHolds::Nothing) return done();
  if (look.holds == JournalHolds::Unreadable) {
    // It may be sealed, and finished later over whatever is added now; one that is not honoured is never
    // applied, and is moved aside unread where the folder lets it be.
    if (!look.Honoured() && !look.linked && j.SetAside(false, false)) return done();
    return wait(JournalWait::Unreadable);
  }
  if (j.MayApply()) {
    // Finished but left sealed, it would be finished again over later appends; and emptying one with
    // other names would empty them too.
    if (look.linked) return wait(JournalWait::Linked);
    if (!j.Writable()) return wait(JournalWait::Unwritable);
    if (j.BearsOut()) {
      int error = 0;
      const char* failedTo = "used";
      bool journalAtFault = false;
      if (j.Finish(fd_, error, failedTo, journalAtFault)) return done();
      journal_ = look;
      if (journalFailed) *journalFailed = journalAtFault;
      return FailTo(error, failedTo);
    }
    // Cut short or of another file after all: never applied.
  }
  if (!look.linked && SetAsideNeverApplied(j)) return done();
  if (CouldBeTakenLater(look)) return wait(look.Honoured() ? JournalWait::OtherFile : JournalWait::NotHonoured);
  // Cut short, or another file's, it never changes this one: whoever only adds may pass it. A rewrite
  // needs its name.
  if (leaveCutShort) {
    error_ = 0;
    return done();
  }
  journal_ = look;
  if (journalFailed) *journalFailed = true;
  return FailTo(look.linked ? EMLINK : look.notSetAside, "set aside");
}

const JournalLook& RecordFile::LookAtJournal(const std::string& journalPath, int recordLength, std::string* bytes,
                                             bool setAside) {
  journal_ = {};
  if (fd_ < 0) return journal_;
  journal::JournalFile j(journalPath, fd_, recordLength, limit_);
  JournalLook& look = j.look;
  if (look.holds == JournalHolds::Nothing) return journal_ = look;
  if (look.holds == JournalHolds::Unreadable) {
    if (!(setAside && !look.Honoured() && !look.linked && j.SetAside(false, false)))
      look.waits = JournalWait::Unreadable;
    return journal_ = look;
  }
  if (j.MayApply()) {
    bool borne = true;
    if (bytes) {
      std::string tail;
      borne = j.ReadTail(tail, *bytes);
      if (borne) {
        const auto from = static_cast<std::size_t>(j.seal().from);
        try {
          // The claims were checked against the file; bytes may be shorter only if it shrank since.
          if (bytes->size() < from) bytes->resize(from, '\0');
          bytes->replace(from, std::string::npos, tail);
          look.applied = true;
        } catch (const std::bad_alloc&) {
        }
      }
    }
    if (borne) {
      // Due, but will every copy finish it?
      look.waits = look.linked     ? JournalWait::Linked
                   : !j.Writable() ? JournalWait::Unwritable
                   : j.Narrower()  ? JournalWait::Narrower
                                   : JournalWait::None;
      return journal_ = look;
    }
  }
  // No writer is between its steps while this lock is held: what will never be applied is put aside now
  // (where the folder lets this account), rather than at the next change, so the teacher reading the file
  // hears of it.
  if (!(setAside && !look.linked && SetAsideNeverApplied(j)) && CouldBeTakenLater(look))
    look.waits = look.Honoured() ? JournalWait::OtherFile : JournalWait::NotHonoured;
  return journal_ = look;
}

JournalLook RecordFile::DescribeSetAside(const std::string& path, int recordLength) const {
  if (fd_ < 0) return {};
  return journal::JournalFile(path, fd_, recordLength, limit_, true).look;
}

}  // namespace platform
