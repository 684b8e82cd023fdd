#include "platform/RecordFile.h"

#include "platform/PlatformState.h"
#include "platform/Program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <initializer_list>
#include <new>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>
#include <vector>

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

void Step(const char* step) {
  if (gPlatformState.rewriteStepHook) gPlatformState.rewriteStepHook(step);
}

// Opens path without following a final link and without waiting on a pipe or a device, then
// accepts a regular file only; -1 with errno set otherwise.
int OpenRegular(const std::string& path, int flags, bool followLinks = false) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  // A new file gets what the umask and the folder's default ACL leave of 0666: a folder set up for a
  // group (setgid, umask 002 or a default ACL) makes it the group's.
  do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW), 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    errno = e;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A journal is a regular file of its own: one that is also a name of a file elsewhere (a hard
// link) would carry its writes, its mode and its set-aside name to that file. Refused with EMLINK.
int OpenJournalFile(const std::string& path, int flags) {
  const int fd = OpenRegular(path, flags);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_nlink <= 1) return fd;
  ::close(fd);
  errno = EMLINK;
  return -1;
}

bool PReadAll(int fd, char* to, std::size_t n, off_t at) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, to + got, n - got, at + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = ENODATA;
      return false;
    }
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool PWriteAll(int fd, const char* from, std::size_t n, off_t at) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd, from + done, n - done, at + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool TruncateTo(int fd, off_t size) {
  int r;
  do r = ::ftruncate(fd, size);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// ---- The journal ----
// The new bytes of the live file from offset `from` on, then a seal: magic, from, the live file's
// new length, the live file's identity (inode number and birth time), a checksum of them all,
// magic. A journal without a whole, matching seal was cut short before the live file was touched.
// The older seal ("KWJ1", which an earlier version may have left) has no identity: magic, from, the
// new length, a checksum of the three, magic.
constexpr char kMagic[4] = {'K', 'W', 'J', '2'};
constexpr std::size_t kSealLength = 48;
constexpr char kOldMagic[4] = {'K', 'W', 'J', '1'};
constexpr std::size_t kOldSealLength = 32;
// The live file is written in pieces of this size, so a cut can fall between any two.
constexpr std::size_t kPiece = 1 << 16;

void PutNumber(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t GetNumber(std::string_view in) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
  return v;
}

// Which file a journal was made for: its inode number and birth time (ns since 1970), each 0 where
// the file system does not give it steadily. Files of one folder are of one file system, so these tell
// the file of a name now from the one it named before.
struct FileId {
  std::uint64_t ino = 0, btime = 0;
};

// File systems whose inode numbers are made up anew each time a file is looked up (FAT, exFAT): there
// the birth time alone tells files apart.
constexpr unsigned long kMsdosMagic = 0x4d44;
constexpr unsigned long kExfatMagic = 0x2011BAB0;

FileId IdOf(int fd) {
  FileId id;
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &sx) == 0) {
    if (sx.stx_mask & STATX_INO) id.ino = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME)
      id.btime = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1'000'000'000ull + sx.stx_btime.tv_nsec;
  } else if (struct stat st{}; ::fstat(fd, &st) == 0) {
    id.ino = static_cast<std::uint64_t>(st.st_ino);
  }
  struct statfs fs {};
  if (::fstatfs(fd, &fs) == 0 &&
      (static_cast<unsigned long>(fs.f_type) == kMsdosMagic || static_cast<unsigned long>(fs.f_type) == kExfatMagic))
    id.ino = 0;
  return id;
}

// Whether a journal made for the file of identity made is one for the file of identity now: each part
// that both give must agree. (st_dev is left out: a disk's device number can change from one start of
// the machine to the next, and the journal lies beside the file, on its file system.)
bool SameFile(const FileId& made, const FileId& now) {
  if (made.ino != 0 && now.ino != 0 && made.ino != now.ino) return false;
  return made.btime == 0 || now.btime == 0 || made.btime == now.btime;
}

// FNV-1a over the tail, then the seal's numbers: fed in pieces, so a journal is never held whole.
struct Checksum {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ull;
    }
  }
  std::uint64_t Finish(std::initializer_list<std::uint64_t> numbers) {
    std::string bytes;
    for (const std::uint64_t v : numbers) PutNumber(bytes, v);
    Add(bytes);
    return h;
  }
};

std::string Seal(std::uint64_t from, std::uint64_t size, const FileId& id, std::uint64_t checksum) {
  std::string seal(kMagic, 4);
  PutNumber(seal, from);
  PutNumber(seal, size);
  PutNumber(seal, id.ino);
  PutNumber(seal, id.btime);
  PutNumber(seal, checksum);
  seal.append(kMagic, 4);
  return seal;
}

// What a whole seal claims: the journal's first tailLength bytes are the live file's new bytes from
// offset from on, and its new length is size; bound, they are for the file of identity id.
struct Sealed {
  std::uint64_t from = 0, size = 0, tailLength = 0, checksum = 0;
  bool bound = false;
  FileId id;
  std::uint64_t Sum(Checksum& sum) const {
    return bound ? sum.Finish({from, size, id.ino, id.btime}) : sum.Finish({from, size});
  }
};

// The claims of the seal at the end of the journal open at jfd, of journalSize bytes, when it is whole
// and agrees with that size (its checksum is not yet checked). False with errno 0 when there is none;
// with errno set when the journal could not be read.
bool ReadSeal(int jfd, std::uint64_t journalSize, Sealed& out) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(journalSize, kSealLength));
  std::string end(n, '\0');
  if (n < kOldSealLength || !PReadAll(jfd, end.data(), n, static_cast<off_t>(journalSize - n))) {
    if (n < kOldSealLength) errno = 0;
    return false;
  }
  errno = 0;
  const std::string_view e(end);
  if (n == kSealLength && e.substr(0, 4) == std::string_view(kMagic, 4) &&
      e.substr(kSealLength - 4) == std::string_view(kMagic, 4)) {
    out.bound = true;
    out.from = GetNumber(e.substr(4));
    out.size = GetNumber(e.substr(12));
    out.id.ino = GetNumber(e.substr(20));
    out.id.btime = GetNumber(e.substr(28));
    out.checksum = GetNumber(e.substr(36));
    out.tailLength = journalSize - kSealLength;
  } else {
    const std::string_view old = e.substr(n - kOldSealLength);
    if (old.substr(0, 4) != std::string_view(kOldMagic, 4) ||
        old.substr(kOldSealLength - 4) != std::string_view(kOldMagic, 4))
      return false;
    out.bound = false;
    out.from = GetNumber(old.substr(4));
    out.size = GetNumber(old.substr(12));
    out.checksum = GetNumber(old.substr(20));
    out.tailLength = journalSize - kOldSealLength;
  }
  return out.from <= out.size && out.size - out.from == out.tailLength;
}

// ---- Whose journal it is ----

// Whether the user uid belongs to the group gid, as its primary group or a supplementary one.
bool InGroup(uid_t uid, gid_t gid) {
  long bufSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<std::size_t>(bufSize > 0 ? bufSize : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr) return false;
  if (pw.pw_gid == gid) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  while (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
    if (count <= static_cast<int>(groups.size())) return false;
    groups.resize(static_cast<std::size_t>(count));
  }
  return std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

// Whether user uid may write a file of these attributes.
bool MayWrite(const struct stat& file, uid_t uid) {
  if (uid == 0 || uid == file.st_uid || (file.st_mode & S_IWOTH)) return true;
  return (file.st_mode & S_IWGRP) && InGroup(uid, file.st_gid);
}

// Why a journal is not honoured: whether everyone who may write it may also write the live file (its
// owner, and the group or others when the journal lets them write it).
Unhonoured WhyNotHonoured(const struct stat& journal, const struct stat& live) {
  if (!MayWrite(live, journal.st_uid))
    return journal.st_uid == ::geteuid() ? Unhonoured::ThisUser : Unhonoured::OtherUser;
  if (live.st_mode & S_IWOTH) return Unhonoured::None;
  if (journal.st_mode & S_IWOTH) return Unhonoured::TooWide;
  const bool groupMay = !(journal.st_mode & S_IWGRP) || ((live.st_mode & S_IWGRP) && journal.st_gid == live.st_gid);
  return groupMay ? Unhonoured::None : Unhonoured::TooWide;
}

// Whether user uid may read and write a file of these attributes, by its mode alone.
bool MayReadWrite(const struct stat& file, uid_t uid) {
  if (uid == 0) return true;
  if (uid == file.st_uid) return (file.st_mode & 0600) == 0600;
  if (InGroup(uid, file.st_gid)) return (file.st_mode & 0060) == 0060;
  return (file.st_mode & 0006) == 0006;
}

// Whether some user who may write the live file may not read and write the journal: such a user's
// copy could neither finish a rewrite the journal holds nor add to the file past it.
bool Narrower(const struct stat& journal, const struct stat& live) {
  const mode_t j = journal.st_mode;
  if ((live.st_mode & S_IWUSR) && !MayReadWrite(journal, live.st_uid)) return true;
  const bool groupRW = (j & 0060) == 0060, othersRW = (j & 0006) == 0006;
  if ((live.st_mode & S_IWGRP) && !(groupRW && (journal.st_gid == live.st_gid || othersRW))) return true;
  return (live.st_mode & S_IWOTH) && !(groupRW && othersRW);
}

// Why the journal open at jfd is someone else's, as against the live file open at liveFd; None when
// it is not (or either cannot be looked at).
Unhonoured Foreign(int jfd, int liveFd) {
  struct stat js {};
  struct stat ls {};
  if (::fstat(jfd, &js) != 0 || ::fstat(liveFd, &ls) != 0) return Unhonoured::None;
  return WhyNotHonoured(js, ls);
}

// Unsealed: cut short, or its checksum does not match; SetAside: its claims can never fit the file
// (no copy lets the file grow past the larger of the limit and its length); Ahead: it starts beyond the
// file's end, which a longer file might reach; OtherFile: sealed for another file than the live one;
// Foreign: not honoured, and not sealed for this file in a way that can ever apply (left untouched);
// ForeignSealed: not honoured, but sealed for this file (or for whichever file, in the older format),
// so a rewrite that will be finished once it is honoured.
enum class Examined { Empty, Unsealed, Sealed, Foreign, ForeignSealed, OtherFile, SetAside, Ahead };

// What the journal open at jfd holds for the live file open at liveFd. Its seal is read first and
// its tail only in pieces to check the checksum, so no journal is ever held whole. A rewrite may
// leave the file at most the larger of the limit and its length now: one of a file already past
// the limit may shrink it without bringing it under. *why says why one is not honoured.
Examined Examine(int jfd, int liveFd, long long limit, int recordLength, Sealed& sealed, Unhonoured* why = nullptr) {
  struct stat js {};
  struct stat ls {};
  if (::fstat(jfd, &js) != 0 || ::fstat(liveFd, &ls) != 0 || js.st_size <= 0) return Examined::Empty;
  const Unhonoured unhonoured = WhyNotHonoured(js, ls);
  if (why) *why = unhonoured;
  const bool honoured = unhonoured == Unhonoured::None;
  // Whatever a journal of someone who may not change the file holds that can never apply stays as it is.
  const auto never = [honoured](Examined e) { return honoured ? e : Examined::Foreign; };
  const auto most = static_cast<std::uint64_t>(std::max<long long>(limit, ls.st_size));
  const auto journalSize = static_cast<std::uint64_t>(js.st_size);
  if (journalSize > most + kSealLength) return never(Examined::SetAside);
  if (!ReadSeal(jfd, journalSize, sealed)) return errno != 0 ? Examined::Empty : never(Examined::Unsealed);
  Checksum sum;
  std::string piece;
  for (std::uint64_t at = 0; at < sealed.tailLength; at += kPiece) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, sealed.tailLength - at));
    piece.resize(n);
    if (!PReadAll(jfd, piece.data(), n, static_cast<off_t>(at))) return Examined::Empty;  // unreadable: none of ours
    sum.Add(piece);
  }
  if (sealed.Sum(sum) != sealed.checksum) return never(Examined::Unsealed);
  // Made for a file that is no longer this one: never applied here, whoever wrote it.
  if (sealed.bound && !SameFile(sealed.id, IdOf(liveFd))) return Examined::OtherFile;
  const auto length = static_cast<std::uint64_t>(recordLength > 0 ? recordLength : 1);
  if (sealed.size > most || sealed.from % length != 0) return never(Examined::SetAside);
  if (!honoured) return Examined::ForeignSealed;
  if (sealed.from > static_cast<std::uint64_t>(ls.st_size)) return Examined::Ahead;
  return Examined::Sealed;
}

JournalFound FoundOf(Examined e) {
  switch (e) {
    case Examined::Sealed: return JournalFound::Finished;
    case Examined::Foreign: return JournalFound::Foreign;
    case Examined::ForeignSealed: return JournalFound::Waiting;
    case Examined::OtherFile: return JournalFound::OtherFile;
    case Examined::Unsealed:
    case Examined::SetAside:
    case Examined::Ahead: return JournalFound::SetAside;
    default: return JournalFound::None;
  }
}

// Gives a journal the live file's write permissions, so that whoever may change the file may also
// finish or clear a rewrite of it that was cut short (best effort: only its owner may).
void MatchPermissions(int jfd, int liveFd) {
  struct stat js {};
  struct stat ls {};
  if (::fstat(jfd, &js) != 0 || ::fstat(liveFd, &ls) != 0) return;
  mode_t mode = ls.st_mode & 0666;
  if ((mode & S_IWGRP) && js.st_gid != ls.st_gid && ::fchown(jfd, static_cast<uid_t>(-1), ls.st_gid) != 0)
    mode &= static_cast<mode_t>(~S_IWGRP);
  if ((js.st_mode & 07777) != mode) (void)::fchmod(jfd, mode);
}

// Makes the folder's entry for a newly created file durable.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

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

int RecordFile::OpenJournal(const std::string& journalPath, bool* journalFailed, bool& created) {
  const auto journalFail = [&](int e) {
    if (journalFailed) *journalFailed = true;
    Fail(e);
    return -1;
  };
  created = false;
  int jfd = OpenJournalFile(journalPath, O_RDWR);
  if (jfd < 0 && errno == ENOENT) {
    jfd = OpenJournalFile(journalPath, O_RDWR | O_CREAT | O_EXCL);
    created = jfd >= 0;
  }
  if (jfd < 0) {
    const int e = errno;
    // A journal this program may not write may still be someone else's: say so rather than
    // blame the permissions.
    const int rfd = e == EACCES ? OpenJournalFile(journalPath, O_RDONLY) : -1;
    const Unhonoured why = rfd >= 0 ? Foreign(rfd, fd_) : Unhonoured::None;
    if (rfd >= 0) ::close(rfd);
    if (why != Unhonoured::None) {
      journal_ = JournalFound::Foreign;
      unhonoured_ = why;
    }
    return journalFail(why != Unhonoured::None ? EPERM : e);
  }
  // Judged as it will be written: one this user made (0666 less the umask) or owns is first given the
  // file's permissions, so that a wide umask does not make this user's own journal someone else's.
  struct stat js {};
  if (created || (::fstat(jfd, &js) == 0 && js.st_uid == ::geteuid())) MatchPermissions(jfd, fd_);
  if (const Unhonoured why = Foreign(jfd, fd_); why != Unhonoured::None) {
    ::close(jfd);
    journal_ = JournalFound::Foreign;
    unhonoured_ = why;
    return journalFail(EPERM);
  }
  Step("journal-empty");
  if (!TruncateTo(jfd, 0)) {
    const int e = errno;
    ::close(jfd);
    return journalFail(e);
  }
  return jfd;
}

bool RecordFile::JournalAndApply(const std::string& journalPath, std::uint64_t from,
                                 const std::function<int(std::string_view& piece)>& next, bool* journalFailed) {
  bool created = false;
  const int jfd = OpenJournal(journalPath, journalFailed, created);
  if (jfd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{jfd};
  const auto fail = [&](int e, bool journalAtFault) {
    (void)TruncateTo(jfd, 0);
    if (journalFailed && journalAtFault) *journalFailed = true;
    return Fail(e);
  };
  Step("journal-write");
  Checksum sum;
  std::uint64_t written = 0;
  for (;;) {
    std::string_view piece;
    const int got = next(piece);
    if (got < 0) return fail(errno, false);
    if (got == 0) break;
    if (!PWriteAll(jfd, piece.data(), piece.size(), static_cast<off_t>(written))) return fail(errno, true);
    sum.Add(piece);
    written += piece.size();
  }
  const std::uint64_t size = from + written;
  // Bound to this file: should it be moved out or replaced before the rewrite is finished, the journal
  // is never applied to the file that then bears its name.
  const FileId id = IdOf(fd_);
  const std::string seal = Seal(from, size, id, sum.Finish({from, size, id.ino, id.btime}));
  if (!PWriteAll(jfd, seal.data(), seal.size(), static_cast<off_t>(written))) return fail(errno, true);
  Step("journal-sync");
  if (::fsync(jfd) != 0) return fail(errno, true);
  if (created) SyncFolderOf(journalPath);
  // Sealed: from here on the rewrite happens, now or at the next exclusive lock.
  sealed_ = true;
  return RollForward(journalPath, journalFailed);
}

long long RecordFile::BeginRewrite(bool* journalFailed) {
  if (journalFailed) *journalFailed = false;
  journal_ = JournalFound::None;
  block_ = JournalBlock::None;
  unhonoured_ = Unhonoured::None;
  sealed_ = false;
  if (fd_ < 0) {
    Fail(EBADF);
    return -1;
  }
  return Size();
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
  const long long perPiece = std::max<long long>(1, static_cast<long long>(kPiece / len));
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

std::string SetAsideName(const std::string& journalPath, int n) {
  return journalPath + ".set-aside" + (n > 1 ? "-" + std::to_string(n) : std::string());
}

std::vector<std::string> SetAsideJournals(const std::string& journalPath) {
  std::vector<std::string> found;
  const std::size_t slash = journalPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : journalPath.substr(0, slash + 1);
  const std::string prefix = LowerCase(journalPath.substr(slash == std::string::npos ? 0 : slash + 1)) + ".set-aside";
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() >= prefix.size() && LowerCase(name.substr(0, prefix.size())) == prefix)
        found.push_back((slash == std::string::npos ? std::string() : folder) + name);
    }
    ::closedir(dir);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool RecordFile::SetAside(const std::string& journalPath, bool* journalFailed) {
  journal_ = JournalFound::SetAside;
  setAsideAs_.clear();
  // Never over an earlier one: each may hold what someone wants back.
  for (int n = 1; n <= 999; ++n) {
    const std::string to = SetAsideName(journalPath, n);
    int r = ::renameat2(AT_FDCWD, journalPath.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL) {  // a file system that cannot refuse to replace: look first
      struct stat st {};
      if (::lstat(to.c_str(), &st) == 0) continue;
      r = ::rename(journalPath.c_str(), to.c_str());
    }
    if (r == 0) {
      SyncFolderOf(journalPath);
      setAsideAs_ = to;
      return true;
    }
    if (errno != EEXIST) break;
  }
  if (journalFailed) *journalFailed = true;
  return FailTo(errno, "set aside");
}

bool RecordFile::Wait(JournalBlock why, bool* journalFailed) {
  journal_ = JournalFound::Waiting;
  block_ = why;
  if (journalFailed) *journalFailed = true;
  if (why == JournalBlock::Linked) return FailTo(EMLINK, "finished");
  if (why == JournalBlock::Foreign) return FailTo(EPERM, "finished");
  return FailTo(EACCES, why == JournalBlock::Unreadable ? "read" : "emptied");
}

bool RecordFile::RollForward(const std::string& journalPath, bool* journalFailed, bool leaveCutShort) {
  if (journalFailed) *journalFailed = false;
  journal_ = JournalFound::None;
  block_ = JournalBlock::None;
  unhonoured_ = Unhonoured::None;
  setAsideAs_.clear();
  if (fd_ < 0) return Fail(EBADF);
  const auto journalFail = [&](int e, const char* failedTo) {
    if (journalFailed) *journalFailed = true;
    return FailTo(e, failedTo);
  };
  int jfd = OpenJournalFile(journalPath, O_RDWR);
  // One with other names is never written through, nor one this program may not write: each is looked
  // at all the same, read-only, since it may hold a rewrite still due.
  const bool readOnly = jfd < 0 && (errno == EACCES || errno == EMLINK);
  if (readOnly) jfd = OpenRegular(journalPath, O_RDONLY);
  if (jfd < 0 && readOnly && errno == EACCES) {
    // Not even readable: it may be sealed, the file between its steps, and a rewrite finished later
    // would cut off whatever is added now. Only one that is empty is known to hold nothing that will
    // ever be applied: one whose writer may not change the file now may be honoured again later.
    struct stat js {};
    if (::lstat(journalPath.c_str(), &js) != 0 || !S_ISREG(js.st_mode) || js.st_size == 0) return true;
    return Wait(JournalBlock::Unreadable, journalFailed);
  }
  if (jfd < 0) return true;  // no journal of ours
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{jfd};
  struct stat js {};
  const bool linked = ::fstat(jfd, &js) == 0 && js.st_nlink > 1;
  Sealed sealed;
  Unhonoured why = Unhonoured::None;
  const Examined found = Examine(jfd, fd_, limit_, length_, sealed, &why);
  journal_ = FoundOf(found);
  if (found == Examined::Foreign || found == Examined::ForeignSealed) unhonoured_ = why;
  if (found == Examined::Empty || found == Examined::Foreign) return true;
  // Sealed for this file but not honoured now: never applied while so, and never passed, since once
  // honoured again it would be finished over whatever was added meanwhile. Nor set aside: its rewrite
  // may be partway, and only finishing it leaves the file whole.
  if (found == Examined::ForeignSealed) return Wait(JournalBlock::Foreign, journalFailed);
  // A change of a file no longer here is never applied to this one; kept in the open, moved aside where
  // the folder lets this user, otherwise left for whoever may and passed.
  if (found == Examined::OtherFile) {
    if (linked) return true;
    const bool moved = SetAside(journalPath, journalFailed);
    journal_ = JournalFound::OtherFile;
    if (moved) return true;
    if (leaveCutShort) {
      if (journalFailed) *journalFailed = false;
      error_ = 0;
      return true;
    }
    return false;
  }
  // Cut short or not fitting, it never changes the file; kept in the open under a name that says
  // so, never emptied: the next rewrite would write over it. One with other names stays as it is; it
  // waits only where it might fit a longer file.
  if (found != Examined::Sealed) {
    if (linked) return found == Examined::Ahead ? Wait(JournalBlock::Linked, journalFailed) : true;
    if (SetAside(journalPath, journalFailed)) return true;
    // One cut short, or one that can never fit, is never applied, so whoever only adds after the last
    // record may leave it to someone who may move it. One that starts beyond the end might fit the
    // longer file.
    if (found != Examined::Ahead && leaveCutShort) {
      if (journalFailed) *journalFailed = false;
      error_ = 0;
      return true;
    }
    return false;
  }
  // Finished but left sealed, it would be finished again over later appends; and emptying one with
  // other names would empty them too.
  if (linked) return Wait(JournalBlock::Linked, journalFailed);
  if (readOnly) return Wait(JournalBlock::Unwritable, journalFailed);
  std::string piece;
  for (std::uint64_t at = 0; at < sealed.tailLength; at += kPiece) {
    Step("live-write");
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, sealed.tailLength - at));
    piece.resize(n);
    if (!PReadAll(jfd, piece.data(), n, static_cast<off_t>(at))) return journalFail(errno, "read");
    if (!PWriteAll(fd_, piece.data(), n, static_cast<off_t>(sealed.from + at))) return FailTo(errno, "written");
  }
  Step("live-truncate");
  if (!TruncateTo(fd_, static_cast<off_t>(sealed.size))) return FailTo(errno, "written");
  Step("live-sync");
  if (::fsync(fd_) != 0) return FailTo(errno, "written");
  // Emptied last: a journal still sealed would be rolled forward again, over later appends.
  Step("journal-clear");
  if (!TruncateTo(jfd, 0) || ::fsync(jfd) != 0) return journalFail(errno, "emptied");
  return true;
}

JournalFound RecordFile::ApplySealedJournal(const std::string& journalPath, std::string& bytes, int recordLength) {
  return Look(journalPath, recordLength, &bytes);
}

JournalFound RecordFile::LookAtJournal(const std::string& journalPath, int recordLength) {
  return Look(journalPath, recordLength, nullptr);
}

JournalFound RecordFile::Look(const std::string& journalPath, int recordLength, std::string* bytes) {
  journal_ = JournalFound::None;
  block_ = JournalBlock::None;
  unhonoured_ = Unhonoured::None;
  setAsideAs_.clear();
  if (fd_ < 0) return journal_;
  struct stat ls {};
  if (::fstat(fd_, &ls) != 0) return journal_;
  // Only read: one with other names too, since a rewrite it holds is what every copy will see.
  const int jfd = OpenRegular(journalPath, O_RDONLY);
  if (jfd < 0) {
    // One this user may not read may hold a rewrite still due, unless it is empty.
    struct stat js {};
    if (errno == EACCES && ::lstat(journalPath.c_str(), &js) == 0 && S_ISREG(js.st_mode) && js.st_size > 0) {
      journal_ = JournalFound::Waiting;
      block_ = JournalBlock::Unreadable;
    }
    return journal_;
  }
  struct stat js {};
  const bool linked = ::fstat(jfd, &js) == 0 && js.st_nlink > 1;
  Sealed sealed;
  Unhonoured why = Unhonoured::None;
  const Examined found = Examine(jfd, fd_, limit_, recordLength, sealed, &why);
  journal_ = FoundOf(found);
  if (found == Examined::Foreign || found == Examined::ForeignSealed) unhonoured_ = why;
  std::string tail;
  bool read = found == Examined::Sealed && bytes;
  if (read) {
    try {
      tail.resize(static_cast<std::size_t>(sealed.tailLength));
      read = PReadAll(jfd, tail.data(), tail.size(), 0);
    } catch (const std::bad_alloc&) {
      read = false;
    }
  }
  ::close(jfd);
  // Sealed for this file but not honoured: never applied, not even to a reader's copy.
  if (found == Examined::ForeignSealed) {
    block_ = JournalBlock::Foreign;
    return journal_;
  }
  if (found == Examined::Unsealed || found == Examined::SetAside || found == Examined::Ahead ||
      found == Examined::OtherFile) {
    // No writer is between its steps while this lock is held: what lies there is cut short, does not
    // fit, or is of a file no longer here, and is put aside now (if the folder lets this user) rather
    // than at the next change, so the teacher reading the file hears of it. One with other names stays
    // as it is.
    if (bytes && !linked) {
      const int error = error_;
      (void)SetAside(journalPath, nullptr);
      error_ = error;
      journal_ = FoundOf(found);
    }
    return journal_;
  }
  if (found != Examined::Sealed) return journal_;
  if (bytes) {
    if (!read) return journal_ = JournalFound::None;
    // The claims were checked against the file; bytes may be shorter only if it shrank since.
    try {
      if (bytes->size() < sealed.from) bytes->resize(static_cast<std::size_t>(sealed.from), '\0');
      bytes->replace(static_cast<std::size_t>(sealed.from), std::string::npos, tail);
    } catch (const std::bad_alloc&) {
      return journal_ = JournalFound::SetAside;
    }
  }
  // Due, but will every copy finish it? Opening it for writing changes nothing in it.
  if (linked) {
    block_ = JournalBlock::Linked;
  } else if (const int wfd = OpenRegular(journalPath, O_WRONLY); wfd < 0) {
    block_ = JournalBlock::Unwritable;
  } else {
    ::close(wfd);
    if (Narrower(js, ls)) block_ = JournalBlock::Narrower;
  }
  if (block_ != JournalBlock::None) journal_ = JournalFound::Waiting;
  return journal_;
}

bool RecordFile::JournalOfAnotherFile(const std::string& path) const {
  if (fd_ < 0) return false;
  const int jfd = OpenRegular(path, O_RDONLY);
  if (jfd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{jfd};
  // No longer than a journal of this file may be: the larger of the limit and the file's length, and a seal.
  struct stat js {};
  struct stat ls {};
  if (::fstat(jfd, &js) != 0 || ::fstat(fd_, &ls) != 0 || js.st_size <= 0 ||
      js.st_size > std::max<long long>(limit_, ls.st_size) + static_cast<long long>(kSealLength))
    return false;
  Sealed sealed;
  if (!ReadSeal(jfd, static_cast<std::uint64_t>(js.st_size), sealed) || !sealed.bound) return false;
  Checksum sum;
  std::string piece;
  for (std::uint64_t at = 0; at < sealed.tailLength; at += kPiece) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, sealed.tailLength - at));
    piece.resize(n);
    if (!PReadAll(jfd, piece.data(), n, static_cast<off_t>(at))) return false;
    sum.Add(piece);
  }
  return sealed.Sum(sum) == sealed.checksum && !SameFile(sealed.id, IdOf(fd_));
}

}  // namespace platform
