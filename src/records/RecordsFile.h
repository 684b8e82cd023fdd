#pragma once
// The records file: fixed 25-byte result records in "records.dat" in the data folder.
#include <functional>
#include <string>

namespace records {

inline constexpr int kRecordLength = 25;

// The path of a data file found case-insensitively in the folder, or the lower-case name
// there when no such file exists yet.
std::string ResolveDataFile(const std::string& folder, const std::string& name);

struct AppendResult {
  bool ok;
  std::string message;  // why it failed, for the student
};
// Appends one record after the last whole record, under an exclusive lock held for the write
// only; waits a bounded time for the lock while the event loop keeps running.
AppendResult AppendRecord(const std::string& record, int lockWaitMs = 5000);

// What runs between tries of the lock: the event loop unless replaced. A process without an
// event loop (a forked helper) puts a no-op here; an empty function restores the event loop.
void SetLockWaitYield(std::function<void()> yield);
// The yield in force (the event loop unless replaced), for every lock wait of the records side.
std::function<void()> LockWaitYield();

}  // namespace records
