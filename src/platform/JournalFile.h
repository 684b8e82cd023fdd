#pragma once
// The journal as the record files handle it (platform/RecordFile): one open of it, judged once, and the
// steps that change it or the file it belongs to. Its layout and what it may do are in platform/Journal.h.
#include "platform/Journal.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::journal {

// ---- Plain file steps, shared with the record files ----

// Opens path without following a final link and without waiting on a pipe or a device, then accepts a
// regular file only; -1 with errno set otherwise. A file it creates gets what the umask and the folder's
// default ACL leave of mode.
int OpenRegular(const std::string& path, int flags, bool followLinks = false, mode_t mode = 0666);
bool PReadAll(int fd, char* to, std::size_t n, off_t at);
bool PWriteAll(int fd, const char* from, std::size_t n, off_t at);
bool TruncateTo(int fd, off_t size);
// Makes the folder's entry for a file newly created, moved or removed there durable.
void SyncFolderOf(const std::string& path);
// Called before each step of a rewrite or a roll-forward that changes a file (SetRewriteStepHook).
void Step(const char* step);

// The live file is written in pieces of this size, so a cut can fall between any two.
inline constexpr std::size_t kPiece = 1 << 16;

// FNV-1a, fed in pieces, so a journal is never held whole to be checked.
struct Checksum {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Add(std::string_view bytes);
  void AddNumbers(std::initializer_list<std::uint64_t> numbers);
};

// What a seal claims.
struct Seal {
  int format = 0;  // 3; 2 and 1 for an earlier version's
  std::uint64_t from = 0, before = 0, after = 0, tailLength = 0, checksum = 0;
  std::uint64_t prefix = 0, head = 0, cut = 0;  // format 3
  std::uint64_t ino = 0, btime = 0;             // format 2
  // The checksum as its tail summed to (sum) and its numbers make it.
  std::uint64_t Sum(Checksum sum) const;
};

// The seal of a new rewrite of the file open at liveFd, whose new bytes from offset from on, to its new
// length after, were summed in tail: the parts of the file the rewrite keeps are summed from the file.
// False with errno set when the file could not be read.
bool SealFor(int liveFd, std::uint64_t from, std::uint64_t after, const Checksum& tail, std::string& seal);

// One look at the journal at path, beside the file open at liveFd (records of recordLength bytes, which no
// rewrite makes longer than the larger of limit and its length now). Opening it judges it from its
// status and seal alone: what it holds, for which file, whose it is; nothing is read whole, nothing moved.
// setAside: path is a journal set aside, whose seal may have been marked as a copy's (look.marked).
class JournalFile {
 public:
  JournalFile(const std::string& path, int liveFd, int recordLength, long long limit, bool setAside = false);
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  JournalLook look;

  // A change of this file that is honoured: what is applied, once its checksum and the file bear it out.
  bool MayApply() const { return look.holds == JournalHolds::Change && look.forThisFile && look.Honoured(); }
  bool Writable() const { return writable_; }
  // Whether some user who may write the file may not read and write the journal.
  bool Narrower() const;

  // Before applying: the tail read in pieces bears out the checksum, and the file's bytes before the
  // change are as they were (the file's own, or bytes read of it). Otherwise the look says why it is not
  // applied (cut short, or of another file) and false.
  bool BearsOut(const std::string* fileBytes = nullptr);
  // The same, reading the tail whole into tail (a reader, which applies it to bytes read of the file).
  bool ReadTail(std::string& tail, const std::string& fileBytes);
  // Rolls the change forward into the file open at liveFd, then empties the journal. On failure error
  // and failedTo say what failed, journalFailed whether the journal was at fault.
  bool Finish(int liveFd, int& error, const char*& failedTo, bool& journalFailed);
  // Moves it aside (SetAsideName), never over another; where the folder does not let this account and
  // copy says so, copies it aside and empties it (marked, where mark says so, so the copy never passes
  // for a journal). False, with look.notSetAside, when it stays.
  bool SetAside(bool copy, bool mark);

  const Seal& seal() const { return seal_; }

 private:
  void Judge(int recordLength, long long limit, bool setAside);
  // Whether the file can be the one the change was made for: by its length, and byContent by the bytes
  // the seal sums too.
  bool CanBeTheFile(bool byContent) const;
  bool CopyAside(bool mark);
  std::string path_;
  int fd_ = -1;
  int liveFd_;
  bool writable_ = false;
  struct stat js_ {};
  struct stat ls_ {};
  Seal seal_;
};

// The journal for a new rewrite of the file open at liveFd: a file no other account has ever been able
// to open for writing. An empty one lying there is removed and a new one made, born writable by this
// account alone and then given the file's permissions; only where the folder does not let it be removed
// is it used as it is, if it is honoured and this account may write it. -1 with errno set otherwise (EPERM
// for one that is not honoured, look saying whose it is).
int NewJournal(const std::string& path, int liveFd, JournalLook& look);

}  // namespace platform::journal
