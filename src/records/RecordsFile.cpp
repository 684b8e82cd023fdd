#include "records/RecordsFile.h"

#include "platform/Program.h"
#include "platform/RecordFile.h"
#include "records/Files.h"
#include "records/Identity.h"

#include <cerrno>

namespace records {

namespace {

constexpr const char* kRecordsFileName = "records.dat";
constexpr const char* kScratchFileName = "records.tmp";

std::string Unsaved(const std::string& reason) {
  return "Your result could not be saved in the records file (" + reason + "). It is kept in this session's list";
}

AppendResult Failed(const std::string& reason) { return {false, Unsaved(reason) + "."}; }

struct Stored {
  bool ok = true;
  int error = 0;
  const char* failedTo = "used";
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
  // A rewrite cut short is finished before anything is added after it.
  if (!file.RollForward(scratch)) return {false, file.Error(), "written"};
  // Other copies wait while this holds the lock: find the end, write, let go, nothing more.
  Stored result;
  while (!gPendingRecords.empty()) {
    if (file.WriteAfterLast(gPendingRecords.front()) == 0) {
      result = {false, file.Error(), "written"};
      break;
    }
    gPendingRecords.erase(gPendingRecords.begin());
  }
  file.Unlock();
  if (!result.ok) return result;
  // Flushed to the disk after the lock is let go, so no other copy waits on the disk.
  if (!file.Sync()) return {false, file.Error(), "written"};
  return result;
}

constexpr const char* kStoredLater =
    "Your earlier result, which could not be saved then, is now saved in the records file.";

// The program's end stores what is still pending, waiting longer for the file. Added whenever a
// result is kept back; a task that finds nothing pending does nothing.
void StoreAtEnd() {
  platform::AddEndTask([] { StorePendingRecords(gEndLockWaitMs, true); });
}

}  // namespace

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
    return Failed("the record is not " + std::to_string(kRecordLength) + " characters long");
  const bool earlier = !gPendingRecords.empty();
  gPendingRecords.push_back(record);
  const Stored s = AppendPending(lockWaitMs < 0 ? gFileLockWaitMs : lockWaitMs);
  const std::string reason = platform::FileErrorText(kRecordsFileName, s.error, s.failedTo);
  if (s.ok) return {true, earlier ? kStoredLater : ""};
  if (s.error == ETIMEDOUT) {
    // Only busy: stored as soon as the file is free again.
    if (!earlier) StoreAtEnd();
    return {false, Unsaved(reason) + " and will be saved as soon as the file is free."};
  }
  // Written, but perhaps not yet on the disk: never written again.
  if (gPendingRecords.empty() || gPendingRecords.back() != record) return Failed(reason);
  gPendingRecords.pop_back();
  return Failed(reason);
}

void StorePendingRecords(int lockWaitMs, bool atEnd) {
  if (gPendingRecords.empty()) return;
  const Stored s = AppendPending(lockWaitMs);
  if (s.ok) {
    platform::MsgBox(kStoredLater);
  } else if (atEnd) {
    platform::MsgBox("Your result could not be saved in the records file (" +
                     platform::FileErrorText(kRecordsFileName, s.error, s.failedTo) + ").");
  }
}

}  // namespace records
