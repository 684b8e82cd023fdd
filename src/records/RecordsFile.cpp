#include "records/RecordsFile.h"

#include "platform/RecordFile.h"
#include "records/Identity.h"

#include <system_error>

namespace records {

namespace {

constexpr const char* kRecordsFileName = "records.dat";

std::function<void()> gLockWaitYield;

enum class Step { Open, Lock, Write, Flush };

std::string Reason(Step step, int error) {
  switch (static_cast<std::errc>(error)) {
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
      return "the data folder cannot be found";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
      return "the program may not write records.dat in its data folder";
    case std::errc::no_space_on_device:
      return "the disk is full";
    case std::errc::timed_out:
      if (step == Step::Lock) return "records.dat is in use by another copy of the program";
      break;
    default:
      break;
  }
  const char* what = step == Step::Open ? "opened" : step == Step::Lock ? "locked" : "written";
  // The number rather than the system's text: that may be in another language and encoding.
  return std::string("records.dat could not be ") + what + ", error " + std::to_string(error);
}

AppendResult Failed(const std::string& reason) {
  return {false, "Your result could not be saved in the records file (" + reason +
                     "). It is kept in this session's list."};
}

}  // namespace

std::string ResolveDataFile(const std::string& folder, const std::string& name) {
  return platform::FindFileNoCase(folder, name);
}

void SetLockWaitYield(std::function<void()> yield) { gLockWaitYield = std::move(yield); }

std::function<void()> LockWaitYield() {
  return gLockWaitYield ? gLockWaitYield : std::function<void()>(platform::RecordFile::DefaultYield);
}

AppendResult AppendRecord(const std::string& record, int lockWaitMs) {
  if (record.size() != static_cast<std::size_t>(kRecordLength))
    return Failed("the record is not " + std::to_string(kRecordLength) + " characters long");
  // Never a path outside the data folder: no folder, no file.
  if (gDataPath.empty()) return Failed(Reason(Step::Open, static_cast<int>(std::errc::no_such_file_or_directory)));

  platform::RecordFile file(kRecordLength);
  if (!file.Open(ResolveDataFile(gDataPath, kRecordsFileName))) return Failed(Reason(Step::Open, file.Error()));
  const auto& yield = gLockWaitYield ? gLockWaitYield : std::function<void()>(platform::RecordFile::DefaultYield);
  if (!file.Lock(platform::LockKind::Exclusive, lockWaitMs, yield)) return Failed(Reason(Step::Lock, file.Error()));
  // Other copies wait while this holds the lock: find the end, write, let go, nothing more.
  const bool written = file.WriteAfterLast(record) != 0;
  const int writeError = file.Error();
  file.Unlock();
  if (!written) return Failed(Reason(Step::Write, writeError));
  // Flushed to the disk after the lock is let go, so no other copy waits on the disk.
  if (!file.Sync()) return Failed(Reason(Step::Flush, file.Error()));
  file.Close();
  return {true, {}};
}

}  // namespace records
