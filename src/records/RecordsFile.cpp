#include "records/RecordsFile.h"

#include "platform/Program.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/JournalNotices.h"

#include <cerrno>

namespace records {

namespace {

constexpr const char* kRecordsFileName = "records.dat";
constexpr const char* kScratchFileName = "records.tmp";

std::string NotSaved(const std::string& reason) {
  return "Your result could not be saved in the records file (" + reason + ").";
}

// What becomes of a result kept back: said plainly, since the session's list ends with the program.
constexpr const char* kOnlyInList = "only in this session's list, which is lost when the program ends.";
constexpr const char* kTriedAgain = " with the next result and when the program ends.";

struct Stored {
  bool ok = true;
  int error = 0;
  const char* failedTo = "used";
  // The file at fault.
  const char* file = kRecordsFileName;
  int written = 0;        // pending results that went into the file
  long long fullAt = -1;  // refused since the file holds as many records as it may: its size
  // Refused since something lies in the working copy that nothing may be added past (journal.waits).
  platform::JournalLook journal;
  bool waits() const { return journal.waits != platform::JournalWait::None; }
  // All went into the file, but the disk did not confirm it.
  bool unconfirmed() const { return !ok && std::string_view(failedTo) == "synced"; }
};

// Appends every pending result, oldest first; each leaves the list once it is in the file, so
// none is written twice.
Stored AppendPending(int lockWaitMs) {
  // Never a path outside the data folder: no folder, no file.
  if (gDataPath.empty()) return {false, ENOENT, "opened"};
  platform::RecordFile file(kRecordLength);
  if (!file.Open(ResolveDataFile(gDataPath, kRecordsFileName))) return {false, file.Error(), "opened"};
  // Found before the lock is taken, so the folder is not searched while other copies wait.
  const std::string scratch = ResolveDataFile(gDataPath, kScratchFileName);
  if (!file.Lock(platform::LockKind::Exclusive, lockWaitMs, LockWaitYield())) return {false, file.Error(), "locked"};
  // A rewrite cut short is finished before anything is added after it; what will never change the file
  // is set aside if this user may, and otherwise left where it can never be taken for a change of it.
  bool journalFailed = false;
  const bool rolled = file.RollForward(scratch, &journalFailed, true);
  NoteSetAside(kRecordsDat, file.Journal());
  if (!rolled) {
    Stored refused{false, file.Error(), journalFailed ? file.FailedTo() : "written",
                   journalFailed ? kScratchFileName : kRecordsFileName};
    refused.journal = file.Journal();
    return refused;
  }
  // Other copies wait while this holds the lock: find the end, write, let go, nothing more.
  Stored result;
  while (!gPendingRecords.empty()) {
    // Never a record past the limit, where no reader would show it: refused before it is written.
    const long long size = file.Size();
    if (size >= 0 && (size > file.SizeLimit() || size / kRecordLength >= platform::kMaxRecordsRead)) {
      result.ok = false;
      result.fullAt = size;
      break;
    }
    if (file.WriteAfterLast(gPendingRecords.front()) == 0) {
      result.ok = false;
      result.error = file.Error();
      result.failedTo = "written";
      break;
    }
    gPendingRecords.erase(gPendingRecords.begin());
    ++result.written;
  }
  file.Unlock();
  if (!result.ok) return result;
  // Flushed to the disk after the lock is let go, so no other copy waits on the disk.
  if (!file.Sync()) {
    result.ok = false;
    result.error = file.Error();
    result.failedTo = "synced";
  }
  return result;
}

// Why the pending results were not stored, ready to show.
std::string ReasonOf(const Stored& s) {
  if (s.fullAt >= 0) return FileLimitText(kRecordsFileName, s.fullAt, kRecordLength, platform::kMaxRecordsRead);
  if (s.waits()) return WaitCause(kRecordsDat, s.journal);
  return FileProblem(s.file, s.error, s.failedTo);
}

// What the one at the computer can do about a file that is full. Where the edition has no records
// window, moving the file aside keeps every record and lets the next result start a new file.
std::string MakeRoom() {
  if (gManagesRecords) return " The teacher can make room by erasing old records (in Managing Student Records).";
  return std::string(" The teacher can make room by moving ") + kRecordsFileName + " out of the data folder " +
         platform::PathText(gDataPath) + " and keeping it elsewhere: the next result starts a new one.";
}

// That earlier results, count of them, are now in the records file.
std::string StoredLater(int count) {
  if (count == 1) return "Your earlier result, which could not be saved then, is now saved in the records file.";
  return "Your " + std::to_string(count) +
         " earlier results, which could not be saved then, are now saved in the records file.";
}

// That what went into the records file (who: "Your result", "Your 3 earlier results") is there,
// but the disk did not confirm it.
std::string Unconfirmed(const std::string& who, bool many, int error) {
  return who + (many ? " are" : " is") + " in the records file, but the disk did not confirm that " +
         (many ? "they are" : "it is") + " safely stored (" + platform::ErrorWords(error) + "). Check " +
         kRecordsFileName + " in the data folder " + platform::PathText(gDataPath) + ".";
}

// The program's end stores what is still pending, waiting longer for the file: once, however many
// results were kept back, so each waits once and is told once what became of it. Asked for whenever a
// result is kept back; a task that finds nothing pending does nothing.
void StoreAtEnd() {
  platform::AddEndTask([] { StorePendingRecords(gEndLockWaitMs, true); }, "store the results kept back");
}

// That results kept back earlier, written now while what came after them was refused, are saved:
// their last word. Empty when none was written.
std::string SavedMeanwhile(const Stored& s) { return s.written > 0 ? StoredLater(s.written) + " " : std::string(); }

}  // namespace

std::string KnownFileName(const std::string& name) {
  const std::string lower = platform::LCase(name);
  const std::size_t dot = lower.rfind('.');
  if (dot != std::string::npos && lower.substr(dot) == ".tmp")
    return "the working copy of " + lower.substr(0, dot) + ".dat";
  return lower;
}

std::string FileProblem(const std::string& name, int error, const char* failedTo) {
  if (error == ENOENT || error == ENOTDIR) {
    if (gDataPath.empty()) return "the data folder cannot be found: the program could not find its own folder";
    return "the data folder " + platform::PathText(gDataPath) + " cannot be found";
  }
  if (error == EACCES || error == EPERM || error == EROFS)
    return "the program may not " + std::string(std::string_view(failedTo) == "read" ? "read " : "write ") +
           KnownFileName(name) + " in the data folder " + platform::PathText(gDataPath) + ": " +
           platform::ErrorWords(error);
  return platform::FileErrorText(KnownFileName(name), error, failedTo);
}

std::string Grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return (n < 0 ? "-" : "") + out;
}

namespace {

std::string Records(long long n) { return Grouped(n) + (n == 1 ? " record" : " records"); }

}  // namespace

std::string FileLimitText(const std::string& subject, long long bytes, int recordLength, long long maxRecords) {
  const long long whole = bytes / recordLength, rest = bytes % recordLength;
  if (rest == 0) return subject + " holds " + Records(whole) + "; such a file holds at most " + Grouped(maxRecords);
  return subject + " is " + Grouped(bytes) + " bytes, " + Records(whole) + " and " + Grouped(rest) +
         (rest == 1 ? " byte" : " bytes") + " more; such a file holds at most " + Records(maxRecords);
}

std::string MissingDataFolder() {
  constexpr const char* kMissing = "The data folder, where the student list and the records are kept, cannot be found";
  if (gDataPath.empty()) return std::string(kMissing) + ": the program could not find its own folder.";
  if (platform::FolderExists(gDataPath)) return {};
  return std::string(kMissing) + ". It was looked for here:\r\n" + platform::PathText(gDataPath);
}

std::string ResolveDataFile(const std::string& folder, const std::string& name) {
  return platform::FindFileNoCase(folder, name);
}

void SetLockWaitYield(std::function<void()> yield) { gRecordsState.lockWaitYield = std::move(yield); }

std::function<void()> LockWaitYield() {
  const std::function<void()>& yield = gRecordsState.lockWaitYield;
  return yield ? yield : std::function<void()>(platform::RecordFile::DefaultYield);
}

AppendResult AppendRecord(const std::string& record, int lockWaitMs) {
  if (record.size() != static_cast<std::size_t>(kRecordLength))
    return {false, NotSaved("the record is not " + std::to_string(kRecordLength) + " characters long") + " It is " +
                       kOnlyInList};
  const int earlier = static_cast<int>(gPendingRecords.size());
  gPendingRecords.push_back(record);
  const Stored s = AppendPending(lockWaitMs < 0 ? gFileLockWaitMs : lockWaitMs);
  const std::string reason = ReasonOf(s);
  if (s.ok) return {true, earlier > 0 ? StoredLater(earlier) : ""};
  // Written, but perhaps not yet on the disk: never written again.
  if (s.unconfirmed()) {
    const std::string who = earlier == 0   ? std::string("Your result")
                            : earlier == 1 ? std::string("Your result and your earlier one")
                                           : "Your result and your " + std::to_string(earlier) + " earlier ones";
    return {false, Unconfirmed(who, earlier > 0, s.error)};
  }
  // Kept back, busy file or refused one alike: a full disk may have room and a folder may be
  // writable again by the end.
  StoreAtEnd();
  const std::string next =
      s.fullAt >= 0 ? MakeRoom() + " The program tries again to save it"
      : s.waits()   ? " The teacher can " + WaitRemedy(kRecordsDat, s.journal) + ". The program tries again to save it"
      : s.error == ETIMEDOUT ? " It will be saved as soon as the file is free: the program tries again"
                             : " The program tries again to save it";
  return {false, SavedMeanwhile(s) + NotSaved(reason) + next + kTriedAgain + " Until then it is " + kOnlyInList};
}

void StorePendingRecords(int lockWaitMs, bool atEnd) {
  if (gPendingRecords.empty()) return;
  const Stored s = AppendPending(lockWaitMs);
  if (s.ok) {
    platform::MsgBox(StoredLater(s.written));
  } else if (s.unconfirmed()) {
    platform::MsgBox(Unconfirmed(
        s.written == 1 ? std::string("Your earlier result") : "Your " + std::to_string(s.written) + " earlier results",
        s.written > 1, s.error));
  } else if (!atEnd) {
    if (s.written > 0) platform::MsgBox(StoredLater(s.written));
  } else if (!gPendingRecords.empty()) {
    // What is still pending now goes with the program; what was written stays, and is said to.
    const std::size_t lost = gPendingRecords.size();
    const std::string reason = " could not be saved in the records file (" + ReasonOf(s) + ").";
    const std::string n = std::to_string(lost);
    const std::string who = s.written > 0 ? (lost == 1 ? "Your other result" : "Your " + n + " other results")
                                          : (lost == 1 ? "Your result" : n + " of your results");
    platform::MsgBox(
        SavedMeanwhile(s) + who + reason +
        (lost == 1 ? " It is lost now that the program ends." : " They are lost now that the program ends."));
  }
}

}  // namespace records
