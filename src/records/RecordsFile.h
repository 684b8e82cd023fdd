#pragma once
// The records file: fixed 25-byte result records in "records.dat" in the data folder.
#include "records/RecordsState.h"
#include "records/ResultRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace records {

inline constexpr int kRecordLength = static_cast<int>(ResultRecord::kLength);

// The path of a data file found case-insensitively in the folder, or the lower-case name
// there when no such file exists yet.
std::string ResolveDataFile(const std::string& folder, const std::string& name);

// The name a teacher knows a file of the data folder by: the files this program writes in lower
// case, their scratch copies as the working copy of the file they belong to.
std::string KnownFileName(const std::string& name);
// Why a file of the data folder could not be used, ready to show: the file named as the teacher
// knows it, and a missing data folder with the place it was looked for.
std::string FileProblem(const std::string& name, int error, const char* failedTo = "used");
// How a file of bytes bytes stands against its limit of maxRecords records of recordLength, after
// subject (its name, or "it"): "records.dat holds 1,000,001 records; such a file holds at most
// 1,000,000", with the size in bytes where the file is not whole records.
std::string FileLimitText(const std::string& subject, long long bytes, int recordLength, long long maxRecords);
// A count as people write it: "1,000,001".
std::string Grouped(long long n);
// Empty while the data folder is there; otherwise says that it cannot be found and where it was
// looked for.
std::string MissingDataFolder();

// Results of this run that could not be stored yet (the records file busy, refused or out of
// reach), oldest first. Each is appended once, with the next result, when a records list opens,
// or when the program ends; what the end cannot store is lost, and the student is told.
inline std::vector<std::string>& gPendingRecords = gRecordsState.pendingRecords;
// How long the program's end waits for the records file while results are still pending.
inline int& gEndLockWaitMs = gRecordsState.endLockWaitMs;
// Set at start-up from the edition: whether the teacher's records window is there to make room in
// a full records file.
inline bool& gManagesRecords = gRecordsState.managesRecords;

struct AppendResult {
  bool ok;
  std::string message;  // why it failed, or that results kept earlier are now stored too
};
// Appends the pending results and then this one after the last whole record, under an exclusive
// lock held for the writes only (a rewrite cut short is finished first); waits a bounded time
// for the lock while the event loop keeps running (-1: the records side's usual wait). A record
// that could not be written stays pending, as does one that would carry the file past the most
// records any reader takes in (refused before anything is written, with what to do about it).
AppendResult AppendRecord(const std::string& record, int lockWaitMs = -1);
// Appends the pending results, waiting up to lockWaitMs for the file, and tells the student once
// they are stored. atEnd: the program is ending, so results that still cannot be stored are
// reported as lost.
void StorePendingRecords(int lockWaitMs, bool atEnd = false);

// What runs between tries of the lock: the event loop unless replaced. A process without an
// event loop (a forked helper) puts a no-op here; an empty function restores the event loop.
void SetLockWaitYield(std::function<void()> yield);
// The yield in force (the event loop unless replaced), for every lock wait of the records side.
std::function<void()> LockWaitYield();

}  // namespace records
