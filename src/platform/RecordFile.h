#pragma once
// Fixed-length record files in the data folder: byte-exact records numbered from 1, names found
// without regard to case, whole-file locks that several copies of the program honour, and
// rewrites that every copy sees whole or not at all.
#include "platform/Journal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path of the entry of folder whose name equals name without regard to ASCII case (one
// scan of the folder); when none does, the path of the lower-case name there, so that a missing
// file is always created in lower case. When several entries match, the lower-case one wins,
// then the byte-wise smallest, so every copy of the program picks the same file. Empty for a
// name that is not a plain file name (empty, ".", "..", or with a separator).
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// True when path names a folder (links followed).
bool FolderExists(const std::string& path);

// An errno value in plain words ("the disk is full", "permission denied"), ready to show the user.
std::string ErrorWords(int error);
// Why a file of the data folder could not be used, ready to show the user: file is its name as
// the user knows it, failedTo what was tried ("used", "opened", "read", "locked", "written").
std::string FileErrorText(const std::string& file, int error, const char* failedTo = "used");

// Called before each step of a rewrite or a roll-forward that changes a file (the steps are
// named "journal-empty", "journal-write", "journal-sync", "live-write", "live-truncate",
// "live-sync", "journal-clear"), so a test can end the process at any of them. Null: no hook.
void SetRewriteStepHook(void (*hook)(const char* step));

enum class LockKind { Shared, Exclusive };

// No file of the data folder is read beyond this many records: far above an honest file (a class's
// results of many years), far below what would exhaust the memory.
inline constexpr long long kMaxRecordsRead = 1'000'000;

// One open of a file of fixed-length records. Every call returns false on failure and leaves
// the errno value in Error(); a lock wait that runs out reports ETIMEDOUT. An open file is
// registered with the program so that EndProgram closes it.
class RecordFile {
 public:
  explicit RecordFile(int recordLength);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens read-write, creating a missing file as other programs do: asking for mode 0666, so that
  // the umask and the folder's default ACL decide who else may use it. Only a regular file is accepted, never
  // through a symbolic link (ELOOP): a planted link must not make the program write elsewhere.
  // Anything else (a folder, a pipe, a device) fails at once with EISDIR or ENODEV, never waits.
  bool Open(const std::string& path);
  // Opens for reading only and never creates: a missing file fails with ENOENT. For files that
  // other programs own, which may lie in a folder this program cannot write. A link is followed
  // only when followLinks says so, and then only to a regular file.
  bool OpenForReading(const std::string& path, bool followLinks = false);
  void Close();

  // Whole-file lock, tried again and again until waitMs have passed; between tries the yield
  // runs (the event loop by default) and the thread sleeps a few milliseconds, so a wait uses
  // no processor time. Closing the file drops the lock.
  bool Lock(LockKind kind, int waitMs, const std::function<void()>& yield = DefaultYield);
  bool Unlock();

  // The most bytes ReadAll and ReadRecords take in (the record length times kMaxRecordsRead unless
  // set); a larger file fails them with EFBIG, before anything is read.
  void SetSizeLimit(long long bytes) { limit_ = bytes; }
  long long SizeLimit() const { return limit_; }

  // Length in bytes, or -1.
  long long Size();
  // Whole records only: a trailing partial record does not count. -1 on failure.
  long long RecordCount();
  // Reads count whole records from record first on, in one read.
  bool ReadRecords(long long first, long long count, std::string& bytes);
  // Record n (from 1), written whole in one write; a record of the wrong length is refused.
  bool Write(long long n, std::string_view record);
  // Writes the record right after the last whole record (over a trailing partial one) and
  // returns its number, or 0 on failure.
  long long WriteAfterLast(std::string_view record);
  bool Sync();
  // The whole file as it is, a trailing partial record included.
  bool ReadAll(std::string& bytes);

  // ---- Rewrites that no interruption can leave half done (platform/Journal.h) ----
  // The file stays the same file (other copies hold it open and lock it): it is changed in place, only
  // after its new bytes are in the journal at journalPath, synced and sealed. Every call that looks at
  // the journal leaves what it found and did in Journal().

  // With the file locked exclusively and before holding its whole content: makes after its whole
  // content through a new journal, then empties the journal. On failure *journalFailed says whether the
  // journal (rather than this file) was at fault; nothing is changed unless the journal was sealed.
  bool Rewrite(std::string_view before, std::string_view after, const std::string& journalPath,
               bool* journalFailed = nullptr);
  // With the file locked exclusively: keeps only the whole records keep accepts, in their order (a
  // trailing partial record goes), through the journal as Rewrite does; the file and the journal
  // are streamed in pieces, so the memory used does not grow with the file.
  bool RewriteKeeping(const std::function<bool(std::string_view record)>& keep, const std::string& journalPath,
                      bool* journalFailed = nullptr);
  // After the last Rewrite: whether its journal was sealed, so that every copy sees the change made
  // even when a later step (writing the file, its sync, emptying the journal) failed.
  bool RewriteSealed() const { return sealed_; }
  // With the file locked exclusively: deals with what lies at journalPath before anything else changes
  // the file. A change of this file that is honoured is finished and the journal emptied; whatever will
  // never be applied is set aside where it can be. True when nothing is left to do, or (leaveCutShort:
  // the caller only adds after the last record) when what stays can never be taken for a change of the
  // file. False when something waits (Journal().waits says what: nothing may be added to the file
  // meanwhile), or when what stays is in the way of a rewrite.
  bool RollForward(const std::string& journalPath, bool* journalFailed = nullptr, bool leaveCutShort = false);
  // With the file locked (shared is enough): a look at the journal that changes nothing in the file. With
  // bytes holding the file's content, a change of this file that is honoured is applied to them, so a reader
  // sees the file as after it (also one that waits, where this account may read it). Whatever will never
  // be applied is set aside where it can be (nothing lies between the steps of a rewrite meanwhile); with
  // setAside false, nothing is moved. The journal's rewrite starts at a multiple of recordLength.
  const JournalLook& LookAtJournal(const std::string& journalPath, int recordLength, std::string* bytes = nullptr,
                                   bool setAside = true);
  // With the file open: what a journal set aside at path holds, as against this file now, changing
  // nothing and reading no more of it than its seal and a few bytes.
  JournalLook DescribeSetAside(const std::string& path, int recordLength) const;
  // What the last look at the journal found and did.
  const JournalLook& Journal() const { return journal_; }

  int Error() const { return error_; }
  // What the last failure tried to do to the file at fault ("read", "written", "emptied", "set
  // aside"), or "used".
  const char* FailedTo() const { return failedTo_; }
  int RecordLength() const { return length_; }

  static void DefaultYield();

 private:
  bool Fail(int error);
  bool FailTo(int error, const char* failedTo);
  // Clears what the last rewrite left to tell; the file's length, or -1.
  long long BeginRewrite(bool* journalFailed);
  // Writes the journal of a rewrite whose new bytes from offset from on are the pieces next gives
  // (1: a piece, 0: no more, -1: the file could not be read, errno set), seals it and rolls it forward.
  bool JournalAndApply(const std::string& journalPath, std::uint64_t from,
                       const std::function<int(std::string_view& piece)>& next, bool* journalFailed);
  // Records what waits, and fails as the journal's fault.
  bool Wait(JournalWait why, bool* journalFailed);
  int length_;
  long long limit_;
  JournalLook journal_;
  int fd_ = -1;
  int closer_ = 0;
  int error_ = 0;
  const char* failedTo_ = "used";
  bool sealed_ = false;
};

}  // namespace platform
