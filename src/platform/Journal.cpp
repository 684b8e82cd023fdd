#include "platform/Journal.h"

#include "platform/JournalFile.h"
#include "platform/PlatformState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <new>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace journal {

namespace {

// The seals: a mark, the numbers, the checksum, the mark again.
constexpr std::string_view kMark3 = "KWJ3", kMark2 = "KWJ2", kMark1 = "KWJ1";
constexpr std::size_t kSeal3 = 64, kSeal2 = 48, kSeal1 = 32;
// The last mark of a copy set aside of a journal that is not honoured: never taken for a seal.
constexpr std::string_view kMarkDisarmed = "KWJx";
// How much of the file's first and last bytes of a change bind it (the head, the tail's end), and of
// what a shrinking change cuts off.
constexpr std::uint64_t kHeadBytes = 64, kCutBytes = kPiece;

void PutNumber(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t GetNumber(std::string_view in, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint64_t HeadLength(const Seal& s) { return std::min({kHeadBytes, s.before - s.from, s.after - s.from}); }

std::uint64_t CutLength(const Seal& s) { return s.before > s.after ? std::min(kCutBytes, s.before - s.after) : 0; }

// FNV-1a of the bytes [from, to) of the file open at fd, read in pieces; false when they cannot be read.
bool SumOfFile(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& out) {
  Checksum sum;
  std::string piece;
  for (std::uint64_t at = from; at < to; at += kPiece) {
    piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, to - at)));
    if (!PReadAll(fd, piece.data(), piece.size(), static_cast<off_t>(at))) return false;
    sum.Add(piece);
  }
  out = sum.h;
  return true;
}

std::uint64_t SumOf(std::string_view bytes) {
  Checksum sum;
  sum.Add(bytes);
  return sum.h;
}

bool ReadAt(int fd, std::uint64_t at, std::uint64_t n, std::string& out) {
  out.resize(static_cast<std::size_t>(n));
  return PReadAll(fd, out.data(), out.size(), static_cast<off_t>(at));
}

// The claims of the seal at the end of a journal of journalSize bytes open at fd, when it is whole and
// agrees with that size (its checksum not yet checked). marked: one whose last mark was marked as a copy's
// that is never taken for a journal is read too (*wasMarked says whether it was).
bool ReadSeal(int fd, std::uint64_t journalSize, Seal& s, bool marked = false, bool* wasMarked = nullptr) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(journalSize, kSeal3));
  std::string end;
  if (n < kSeal1 || !ReadAt(fd, journalSize - n, n, end)) return false;
  const std::string_view e(end);
  const bool isMarked = marked && e.substr(n - 4) == kMarkDisarmed;
  if (wasMarked) *wasMarked = isMarked;
  const auto sealOf = [&](std::string_view mark, std::size_t length) {
    const bool lastOk = isMarked || e.substr(n - 4) == mark;
    return lastOk && n >= length && e.substr(n - length, 4) == mark ? e.substr(n - length) : std::string_view();
  };
  if (const std::string_view v = sealOf(kMark3, kSeal3); !v.empty()) {
    s.format = 3;
    s.from = GetNumber(v, 4);
    s.before = GetNumber(v, 12);
    s.after = GetNumber(v, 20);
    s.prefix = GetNumber(v, 28);
    s.head = GetNumber(v, 36);
    s.cut = GetNumber(v, 44);
    s.checksum = GetNumber(v, 52);
    s.tailLength = journalSize - kSeal3;
    if (s.from > s.before) return false;
  } else if (const std::string_view v2 = sealOf(kMark2, kSeal2); !v2.empty()) {
    s.format = 2;
    s.from = GetNumber(v2, 4);
    s.after = GetNumber(v2, 12);
    s.ino = GetNumber(v2, 20);
    s.btime = GetNumber(v2, 28);
    s.checksum = GetNumber(v2, 36);
    s.tailLength = journalSize - kSeal2;
  } else if (const std::string_view v1 = sealOf(kMark1, kSeal1); !v1.empty()) {
    s.format = 1;
    s.from = GetNumber(v1, 4);
    s.after = GetNumber(v1, 12);
    s.checksum = GetNumber(v1, 20);
    s.tailLength = journalSize - kSeal1;
  } else {
    return false;
  }
  return s.from <= s.after && s.after - s.from == s.tailLength;
}

// File systems whose inode numbers are made up anew each time a file is looked up (FAT, exFAT): there an
// earlier version's seal named the file by its birth time alone.
constexpr unsigned long kMsdosMagic = 0x4d44;
constexpr unsigned long kExfatMagic = 0x2011BAB0;

// Whether an earlier version's seal naming the file by inode number and birth time (each 0 where the file
// system gave none) names the file open at fd: each part both give must agree.
bool NamesTheFile(const Seal& s, int fd) {
  std::uint64_t ino = 0, btime = 0;
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &sx) == 0) {
    if (sx.stx_mask & STATX_INO) ino = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME)
      btime = static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1'000'000'000ull + sx.stx_btime.tv_nsec;
  }
  struct statfs fs {};
  if (::fstatfs(fd, &fs) == 0 &&
      (static_cast<unsigned long>(fs.f_type) == kMsdosMagic || static_cast<unsigned long>(fs.f_type) == kExfatMagic))
    ino = 0;
  if (s.ino != 0 && ino != 0 && s.ino != ino) return false;
  return s.btime == 0 || btime == 0 || s.btime == btime;
}

// ---- Whose journal it is ----

std::string UserName(uid_t uid) {
  long bufSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<std::size_t>(bufSize > 0 ? bufSize : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr) return found->pw_name;
  return "user " + std::to_string(uid);
}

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

// Whether everyone who may write the journal may also write the live file (its owner, and the group or
// others where the journal lets them write it).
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

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whose the file at path (of attributes js) is, and who may take it out of its folder.
void Whose(JournalLook& look, const std::string& path, const struct stat& js) {
  look.present = true;
  look.owner = UserName(js.st_uid);
  struct stat folder {};
  if (::stat(FolderOf(path).c_str(), &folder) == 0) {
    look.stickyFolder = (folder.st_mode & S_ISVTX) != 0;
    look.folderOwner = UserName(folder.st_uid);
  }
}

// Gives a journal this account has just made the live file's permissions, so that whoever may change the
// file may also finish or clear a rewrite of it that was cut short: never more. It takes the file's group
// first, so that its mode opens it to that group alone.
void MatchPermissions(int jfd, int liveFd) {
  struct stat js {};
  struct stat ls {};
  if (::fstat(jfd, &js) != 0 || ::fstat(liveFd, &ls) != 0) return;
  mode_t mode = ls.st_mode & 0666;
  // Where it cannot take the file's group, its own group has what everyone has, and no more.
  if ((mode & 0060) && js.st_gid != ls.st_gid && ::fchown(jfd, static_cast<uid_t>(-1), ls.st_gid) != 0)
    mode = static_cast<mode_t>((mode & ~0060) | ((mode & 0006) << 3));
  if ((js.st_mode & 07777) != mode) (void)::fchmod(jfd, mode);
}

}  // namespace

// ---- Plain file steps ----

int OpenRegular(const std::string& path, int flags, bool followLinks, mode_t mode) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW), mode);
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

void SyncFolderOf(const std::string& path) {
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

void Step(const char* step) {
  if (gPlatformState.rewriteStepHook) gPlatformState.rewriteStepHook(step);
}

void Checksum::Add(std::string_view bytes) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
}

void Checksum::AddNumbers(std::initializer_list<std::uint64_t> numbers) {
  std::string bytes;
  for (const std::uint64_t v : numbers) PutNumber(bytes, v);
  Add(bytes);
}

std::uint64_t Seal::Sum(Checksum sum) const {
  if (format == 3)
    sum.AddNumbers({from, before, after, prefix, head, cut});
  else if (format == 2)
    sum.AddNumbers({from, after, ino, btime});
  else
    sum.AddNumbers({from, after});
  return sum.h;
}

bool SealFor(int liveFd, std::uint64_t from, std::uint64_t after, const Checksum& tail, std::string& out) {
  struct stat ls {};
  if (::fstat(liveFd, &ls) != 0) return false;
  Seal s;
  s.format = 3;
  s.from = from;
  s.before = static_cast<std::uint64_t>(ls.st_size);
  s.after = after;
  if (s.from > s.before) {
    errno = EINVAL;
    return false;
  }
  const std::uint64_t h = HeadLength(s), c = CutLength(s);
  if (!SumOfFile(liveFd, 0, s.from, s.prefix) || !SumOfFile(liveFd, s.from, s.from + h, s.head) ||
      !SumOfFile(liveFd, s.before - c, s.before, s.cut))
    return false;
  out.assign(kMark3);
  for (const std::uint64_t v : {s.from, s.before, s.after, s.prefix, s.head, s.cut, s.Sum(tail)}) PutNumber(out, v);
  out.append(kMark3);
  return true;
}

// ---- One look at a journal ----

JournalFile::JournalFile(const std::string& path, int liveFd, int recordLength, long long limit, bool setAside)
    : path_(path), liveFd_(liveFd) {
  Judge(recordLength, limit, setAside);
}

JournalFile::~JournalFile() {
  if (fd_ >= 0) ::close(fd_);
}

void JournalFile::Judge(int recordLength, long long limit, bool setAside) {
  if (::lstat(path_.c_str(), &js_) != 0 || !S_ISREG(js_.st_mode) || ::fstat(liveFd_, &ls_) != 0) return;
  look.present = true;
  look.linked = js_.st_nlink > 1;
  // An empty one, as every change leaves it, holds nothing: nothing more is looked up at each result.
  if (js_.st_size == 0) return;
  Whose(look, path_, js_);
  look.unhonoured = WhyNotHonoured(js_, ls_);
  // Shorter than any seal: it can hold no change, whatever it is and whoever may read it.
  if (js_.st_size < static_cast<off_t>(kSeal1)) {
    look.holds = JournalHolds::CutShort;
    look.tooShort = true;
    return;
  }
  fd_ = OpenRegular(path_, O_RDWR);
  writable_ = fd_ >= 0;
  if (fd_ < 0 && errno == EACCES) fd_ = OpenRegular(path_, O_RDONLY);
  if (fd_ < 0) {
    if (errno == EACCES) look.holds = JournalHolds::Unreadable;
    return;  // otherwise gone since, or no longer a regular file: none of ours
  }
  // Judged as the file opened is, should another have taken its name meanwhile.
  if (::fstat(fd_, &js_) != 0 || js_.st_size <= 0) return;
  look.unhonoured = WhyNotHonoured(js_, ls_);
  look.linked = js_.st_nlink > 1;
  look.holds = JournalHolds::CutShort;
  // No journal is longer than the largest file a rewrite may leave, and a seal.
  const auto most = static_cast<std::uint64_t>(std::max<long long>(limit, ls_.st_size));
  const auto size = static_cast<std::uint64_t>(js_.st_size);
  if (size > most + kSeal3 || !ReadSeal(fd_, size, seal_, setAside, &look.marked)) return;
  const auto length = static_cast<std::uint64_t>(recordLength > 0 ? recordLength : 1);
  if (seal_.after > most || seal_.from % length != 0) return;
  look.holds = JournalHolds::Change;
  look.oldFormat = seal_.format < 3;
  // One that is not honoured is never applied whichever file it names: its lengths are enough to tell.
  look.forThisFile = CanBeTheFile(look.Honoured());
}

bool JournalFile::CanBeTheFile(bool byContent) const {
  const Seal& s = seal_;
  const auto n = static_cast<std::uint64_t>(ls_.st_size);
  if (s.format < 3) return (s.format == 1 || NamesTheFile(s, liveFd_)) && n >= s.after;
  // Cut to its new length already, or as long as before (a longer rewrite: on its way to its new length).
  const bool cut = s.after < s.before && n == s.after;
  const bool uncut = n == s.before || (s.after > s.before && n > s.before && n <= s.after);
  if (!cut && !uncut) return false;
  if (!byContent) return true;
  std::string live, fresh;
  if (const std::uint64_t h = HeadLength(s); h > 0) {
    if (!ReadAt(liveFd_, s.from, h, live) || !ReadAt(fd_, 0, h, fresh)) return false;
    if (live != fresh && (cut || SumOf(live) != s.head)) return false;
  }
  if (cut && s.tailLength > 0) {
    const std::uint64_t t = std::min(kHeadBytes, s.tailLength);
    return ReadAt(liveFd_, s.after - t, t, live) && ReadAt(fd_, s.tailLength - t, t, fresh) && live == fresh;
  }
  if (const std::uint64_t c = CutLength(s); c > 0 && n == s.before) {
    std::uint64_t sum = 0;
    return SumOfFile(liveFd_, s.before - c, s.before, sum) && sum == s.cut;
  }
  return true;
}

bool JournalFile::Narrower() const {
  const mode_t j = js_.st_mode;
  if ((ls_.st_mode & S_IWUSR) && !MayReadWrite(js_, ls_.st_uid)) return true;
  const bool groupRW = (j & 0060) == 0060, othersRW = (j & 0006) == 0006;
  if ((ls_.st_mode & S_IWGRP) && !(groupRW && (js_.st_gid == ls_.st_gid || othersRW))) return true;
  return (ls_.st_mode & S_IWOTH) && !(groupRW && othersRW);
}

bool JournalFile::BearsOut(const std::string* fileBytes) {
  Checksum sum;
  std::string piece;
  for (std::uint64_t at = 0; at < seal_.tailLength; at += kPiece) {
    if (!ReadAt(fd_, at, std::min<std::uint64_t>(kPiece, seal_.tailLength - at), piece)) {
      look.holds = JournalHolds::CutShort;
      return false;
    }
    sum.Add(piece);
  }
  if (seal_.Sum(sum) != seal_.checksum) {
    look.holds = JournalHolds::CutShort;
    return false;
  }
  if (seal_.format < 3) return true;
  std::uint64_t prefix = 0;
  const bool read = fileBytes ? fileBytes->size() >= seal_.from : SumOfFile(liveFd_, 0, seal_.from, prefix);
  if (read && fileBytes) prefix = SumOf(std::string_view(*fileBytes).substr(0, seal_.from));
  look.forThisFile = read && prefix == seal_.prefix;
  return look.forThisFile;
}

bool JournalFile::ReadTail(std::string& tail, const std::string& fileBytes) {
  try {
    if (!ReadAt(fd_, 0, seal_.tailLength, tail)) {
      look.holds = JournalHolds::CutShort;
      return false;
    }
  } catch (const std::bad_alloc&) {
    look.holds = JournalHolds::CutShort;
    return false;
  }
  Checksum sum;
  sum.Add(tail);
  if (seal_.Sum(sum) != seal_.checksum) {
    look.holds = JournalHolds::CutShort;
    return false;
  }
  if (seal_.format == 3)
    look.forThisFile = fileBytes.size() >= seal_.from &&
                       SumOf(std::string_view(fileBytes).substr(0, seal_.from)) == seal_.prefix;
  return look.forThisFile;
}

bool JournalFile::Finish(int liveFd, int& error, const char*& failedTo, bool& journalFailed) {
  const auto fail = [&](const char* what, bool journal) {
    error = errno;
    failedTo = what;
    journalFailed = journal;
    return false;
  };
  std::string piece;
  for (std::uint64_t at = 0; at < seal_.tailLength; at += kPiece) {
    Step("live-write");
    if (!ReadAt(fd_, at, std::min<std::uint64_t>(kPiece, seal_.tailLength - at), piece)) return fail("read", true);
    if (!PWriteAll(liveFd, piece.data(), piece.size(), static_cast<off_t>(seal_.from + at)))
      return fail("written", false);
  }
  Step("live-truncate");
  if (!TruncateTo(liveFd, static_cast<off_t>(seal_.after))) return fail("written", false);
  Step("live-sync");
  if (::fsync(liveFd) != 0) return fail("written", false);
  look.applied = true;
  // Emptied last: a journal still sealed would be finished again.
  Step("journal-clear");
  if (!TruncateTo(fd_, 0) || ::fsync(fd_) != 0) return fail("emptied", true);
  return true;
}

bool JournalFile::SetAside(bool copy, bool mark) {
  // Never over an earlier one: each may hold what someone wants back.
  for (int n = 1; n <= kMaxSetAside; ++n) {
    const std::string to = SetAsideName(path_, n);
    int r = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL) {  // a file system that cannot refuse to replace: look first
      struct stat st {};
      if (::lstat(to.c_str(), &st) == 0) continue;
      r = ::rename(path_.c_str(), to.c_str());
    }
    if (r == 0) {
      SyncFolderOf(path_);
      look.setAsideAs = to;
      return true;
    }
    if (errno != EEXIST) break;
  }
  look.notSetAside = errno;
  if ((errno == EPERM || errno == EACCES) && copy && writable_ && fd_ >= 0) return CopyAside(mark);
  return false;
}

bool JournalFile::CopyAside(bool mark) {
  const auto size = static_cast<std::uint64_t>(js_.st_size);
  for (int n = 1; n <= kMaxSetAside; ++n) {
    const std::string to = SetAsideName(path_, n);
    const int out = OpenRegular(to, O_WRONLY | O_CREAT | O_EXCL, false, 0600);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) break;
    std::string piece;
    bool copied = true;
    for (std::uint64_t at = 0; copied && at < size; at += kPiece)
      copied = ReadAt(fd_, at, std::min<std::uint64_t>(kPiece, size - at), piece) &&
               PWriteAll(out, piece.data(), piece.size(), static_cast<off_t>(at));
    if (copied && mark && size >= kMarkDisarmed.size())
      copied =
          PWriteAll(out, kMarkDisarmed.data(), kMarkDisarmed.size(), static_cast<off_t>(size - kMarkDisarmed.size()));
    // Readable by whoever could read the journal, writable by none but this account.
    copied = copied && ::fchmod(out, 0600 | (js_.st_mode & 0044)) == 0 && ::fsync(out) == 0;
    ::close(out);
    // Only once the copy is whole is the journal emptied: it is never applied from here on.
    if (copied && TruncateTo(fd_, 0) && ::fsync(fd_) == 0) {
      SyncFolderOf(to);
      look.setAsideAs = to;
      look.copied = true;
      look.marked = mark;
      return true;
    }
    look.notSetAside = errno;
    ::unlink(to.c_str());
    return false;
  }
  look.notSetAside = errno;
  return false;
}

int NewJournal(const std::string& path, int liveFd, JournalLook& look) {
  struct stat ls {};
  if (::fstat(liveFd, &ls) != 0) return -1;
  for (int tries = 0; tries < 3; ++tries) {
    struct stat js {};
    if (::lstat(path.c_str(), &js) == 0) {
      Whose(look, path, js);
      if (!S_ISREG(js.st_mode)) {
        errno = S_ISDIR(js.st_mode) ? EISDIR : S_ISLNK(js.st_mode) ? ELOOP : ENODEV;
        return -1;
      }
      // One with other names would take them along; one that holds anything was left to be looked at.
      if (js.st_nlink > 1 || js.st_size > 0) {
        errno = js.st_nlink > 1 ? EMLINK : EEXIST;
        return -1;
      }
      // Who ever held it open to write it may still: a new one is made in its place.
      if (::unlink(path.c_str()) != 0) {
        if (errno != EPERM && errno != EACCES) return -1;
        // The folder does not let this account remove it: used as it is if it is honoured and this
        // account may write it (its own gets the file's permissions).
        if (js.st_uid == ::geteuid()) {
          if (const int own = OpenRegular(path, O_RDWR); own >= 0) {
            MatchPermissions(own, liveFd);
            (void)::fstat(own, &js);
            ::close(own);
          }
        }
        look.unhonoured = WhyNotHonoured(js, ls);
        if (!look.Honoured()) {
          errno = EPERM;
          return -1;
        }
        const int fd = OpenRegular(path, O_RDWR);
        if (fd >= 0 && ::fstat(fd, &js) == 0 && js.st_nlink <= 1) {
          if (TruncateTo(fd, 0)) return fd;
        } else if (fd >= 0) {
          errno = EMLINK;
        }
        const int e = errno;
        if (fd >= 0) ::close(fd);
        errno = e;
        return -1;
      }
    }
    // Born writable by this account alone, so no other account opens it before it has the file's
    // permissions, whatever the umask.
    const int fd = OpenRegular(path, O_RDWR | O_CREAT | O_EXCL, false, 0600);
    if (fd >= 0) {
      MatchPermissions(fd, liveFd);
      SyncFolderOf(path);
      return fd;
    }
    if (errno != EEXIST) return -1;  // made by another account meanwhile: looked at again
  }
  return -1;
}

}  // namespace journal

std::string SetAsideName(const std::string& journalPath, int n) {
  return journalPath + ".set-aside" + (n > 1 ? "-" + std::to_string(n) : std::string());
}

std::vector<std::string> SetAsideJournals(const std::string& journalPath) {
  std::vector<std::string> found;
  const std::size_t slash = journalPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : journalPath.substr(0, slash + 1);
  std::string prefix = journalPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".set-aside";
  for (char& c : prefix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() < prefix.size()) continue;
      bool same = true;
      for (std::size_t i = 0; same && i < prefix.size(); ++i)
        same = static_cast<char>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] - 'A' + 'a' : name[i]) == prefix[i];
      if (same) found.push_back((slash == std::string::npos ? std::string() : folder) + name);
    }
    ::closedir(dir);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace platform
