#pragma once
// Fixed-length record files in the data folder: byte-exact records numbered from 1, names found
// without regard to case, whole-file locks that several copies of the program honour, and
// rewrites that every copy sees whole or not at all.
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

// What became of the journal of a rewrite that was looked at.
enum class JournalFound {
  None,       // none, or nothing sealed in it
  Finished,   // sealed, and applied (a reader: applied to its copy)
  Foreign,    // not sealed (empty of a rewrite, cut short, or claiming what can never fit), and written by
              // someone who may not change the file itself (WhyUnhonoured() says how): left untouched, never
              // applied
  SetAside,   // cut short, its claims do not fit the file, or too large to be one: not applied, and
              // moved aside (SetAsideName) where the folder lets it be
  Waiting,    // sealed (or, unreadable, perhaps sealed), its rewrite still due, but not every copy may
              // finish it (Blocked() says why): nothing may be added to the file until one does. A
              // reader has applied it to its copy where it could read it, unless it is not honoured.
  OtherFile,  // sealed for another file: the one of this name when the rewrite was made, since moved out
              // or replaced. Never applied to this one; moved aside (SetAsideName) where the folder lets
              // it be (SetAsideAs()), else left where it is, and nothing waits for it.
};

// Why a rewrite still due waits: what keeps a copy from finishing it, or from emptying its journal.
enum class JournalBlock {
  None,
  Linked,      // the journal has other names (hard links), which are never written through
  Unreadable,  // this user may not read it
  Unwritable,  // this user may not write it
  Narrower,    // (a reader) some users who may write the file may not read and write the journal
  Foreign,     // sealed for this file, but whoever may write the journal may not all change the file as it
               // is now (WhyUnhonoured() says how): its mode, group or owner changed since the rewrite was
               // made, or the journal was forged. Never applied while so; and never passed, since a
               // rewrite finished later would cut off what was added meanwhile.
};

// Why a journal is not honoured: who may write it that may not change the file.
enum class Unhonoured {
  None,
  OtherUser,  // its owner, another user than this one, may not change the file
  ThisUser,   // its owner, this user, may not change the file
  TooWide,    // its permissions let users write it who may not change the file
};

// Where a journal that was set aside is kept, next to it: "records.tmp.set-aside", then
// "records.tmp.set-aside-2" and on, so none is written over.
std::string SetAsideName(const std::string& journalPath, int n = 1);
// The paths of the journals set aside from journalPath that lie in its folder, in name order.
std::vector<std::string> SetAsideJournals(const std::string& journalPath);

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

  // ---- Rewrites that no interruption can leave half done ----
  // The file stays the same file (other copies hold it open and lock it): it is changed in place,
  // but only after the new bytes (from the first changed record on) are in the journal file at
  // journalPath, synced and sealed with their length and checksum. Whoever next locks the file
  // exclusively rolls a sealed journal forward; a journal not yet sealed never touched the file.
  // So after an interruption at any step every copy finds the file as before or as after.
  // A journal is bound to the file it changes: its seal holds the file's inode number and birth time
  // (where the file system gives them steadily), so one made for a file since moved out or replaced is
  // never applied to the file of that name now (Journal() OtherFile). A journal of the older format
  // (sealed "KWJ1", without them) is read as before, as this file's.
  // A journal is honoured only when whoever may write it may also write the file (its owner, root,
  // or a group or others the file lets write): anyone else could forge one in a shared folder. A sealed
  // one of this file that is not honoured is never applied, and nothing is added past it either
  // (Journal() Waiting, Blocked() Foreign): once honoured again it would be finished over what was
  // added.
  // One whose claims do not fit the file (it starts beyond its end or between records, or would
  // make it larger than both the size limit and the file now) is never applied either, nor one
  // cut short: such a journal is moved aside (SetAsideName), never emptied. Journal() tells what
  // was found, SetAsideAs() where it went.

  // With the file locked exclusively and before holding its whole content: makes after its whole
  // content, then empties the journal. On failure *journalFailed says whether the journal file
  // (rather than this one) was at fault; nothing is changed unless the journal was sealed. A
  // journal file of someone else's (Journal() Foreign) is neither written nor used: EPERM. One this
  // user makes, or owns, is first given the file's permissions (it is judged as it will be written).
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
  // With the file locked exclusively: finishes the rewrite a sealed journal holds and empties the
  // journal; an unsealed one, or one whose claims do not fit, is moved aside without touching the
  // file (false when it cannot be moved: the next rewrite would write over it). leaveCutShort: the
  // caller only adds after the last record, so an unsealed journal it may not move, or one whose
  // claims can never fit, is left where it is (Journal() SetAside, SetAsideAs() empty) for whoever
  // may; it never changes the file. One that starts beyond the end is not: a longer file might fit
  // it. A journal path that is missing or is not a regular file holds no rewrite of ours, and a
  // foreign one that is not sealed is left as it is. One sealed for another file (Journal() OtherFile)
  // is moved aside like one cut short, and left where it is when it cannot be (for leaveCutShort; a
  // rewrite, which would write over it, fails "set aside"). One with other names (hard links) is only
  // read: cut short or of another file, it is left where it is; sealed, it is never finished, since
  // emptying it would write through the other names. One this user may not even read is known to hold
  // nothing only when it is empty; otherwise it may be sealed. Such a rewrite still due fails this with
  // Journal() Waiting and Blocked() saying why (EMLINK; EACCES when this user may not read or write the
  // journal; EPERM for a sealed one of this file that is not honoured), and nothing may be added
  // meanwhile: finished later, it would cut off what was added. True when nothing is left to do.
  bool RollForward(const std::string& journalPath, bool* journalFailed = nullptr, bool leaveCutShort = false);
  // With the file locked (shared is enough) and bytes holding its content: bytes as a rewrite that
  // a sealed journal holds will leave them, so a reader sees the file as after that rewrite (also
  // one that waits, where this user may read it; never one that is not honoured, nor one of another
  // file, which is moved aside where the folder lets it be). The journal's rewrite starts at a
  // multiple of recordLength. Returns what was found (also Journal()).
  JournalFound ApplySealedJournal(const std::string& journalPath, std::string& bytes, int recordLength);
  // With the file open (a shared lock is enough): what the journal holds for the file, as
  // ApplySealedJournal would find it, changing nothing and moving nothing.
  JournalFound LookAtJournal(const std::string& journalPath, int recordLength);
  // Why the rewrite last found still due waits (Journal() Waiting); None otherwise.
  JournalBlock Blocked() const { return block_; }
  // Why the journal last found is not honoured (Journal() Foreign, or Blocked() Foreign); None otherwise.
  Unhonoured WhyUnhonoured() const { return unhonoured_; }
  // With the file open: whether the file at path is a sealed journal, whole, made for another file than
  // this one (a journal set aside, say). Reads it in pieces, changing nothing.
  bool JournalOfAnotherFile(const std::string& path) const;
  // A reader also moves aside a journal cut short or not fitting, where the folder lets it.
  JournalFound Journal() const { return journal_; }
  // Where the last look at the journal moved it; empty when it stayed.
  const std::string& SetAsideAs() const { return setAsideAs_; }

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
  int OpenJournal(const std::string& journalPath, bool* journalFailed, bool& created);
  // Writes the journal of a rewrite whose new bytes from offset from on are the pieces next gives
  // (1: a piece, 0: no more, -1: the file could not be read, errno set), seals it and rolls it forward.
  bool JournalAndApply(const std::string& journalPath, std::uint64_t from,
                       const std::function<int(std::string_view& piece)>& next, bool* journalFailed);
  bool SetAside(const std::string& journalPath, bool* journalFailed);
  // Records why a rewrite still due waits, and fails as the journal's fault.
  bool Wait(JournalBlock why, bool* journalFailed);
  // A reader's look at the journal: bytes null changes nothing; otherwise the rewrite is applied to
  // them and a journal cut short or not fitting is set aside where the folder lets it be.
  JournalFound Look(const std::string& journalPath, int recordLength, std::string* bytes);
  int length_;
  long long limit_;
  JournalFound journal_ = JournalFound::None;
  JournalBlock block_ = JournalBlock::None;
  Unhonoured unhonoured_ = Unhonoured::None;
  std::string setAsideAs_;
  int fd_ = -1;
  int closer_ = 0;
  int error_ = 0;
  const char* failedTo_ = "used";
  bool sealed_ = false;
};

}  // namespace platform
