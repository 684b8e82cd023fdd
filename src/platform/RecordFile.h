#pragma once
// Fixed-length record files in the data folder: byte-exact records numbered from 1, names found
// without regard to case, and whole-file locks that several copies of the program honour.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The path of the entry of folder whose name equals name without regard to ASCII case (one
// scan of the folder); when none does, the path of the lower-case name there, so that a missing
// file is always created in lower case. When several entries match, the lower-case one wins,
// then the byte-wise smallest, so every copy of the program picks the same file. Empty for a
// name that is not a plain file name (empty, ".", "..", or with a separator).
std::string FindFileNoCase(const std::string& folder, const std::string& name);

enum class LockKind { Shared, Exclusive };

// One open of a file of fixed-length records. Every call returns false on failure and leaves
// the errno value in Error(); a lock wait that runs out reports ETIMEDOUT. An open file is
// registered with the program so that EndProgram closes it.
class RecordFile {
 public:
  explicit RecordFile(int recordLength);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens read-write, creating a missing file (mode 0644). Only regular files are accepted.
  bool Open(const std::string& path);
  // Opens for reading only and never creates: a missing file fails with ENOENT. For files that
  // other programs own, which may lie in a folder this program cannot write.
  bool OpenForReading(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Whole-file lock, tried again and again until waitMs have passed; between tries the yield
  // runs (the event loop by default) and the thread sleeps a few milliseconds, so a wait uses
  // no processor time. Closing the file drops the lock.
  bool Lock(LockKind kind, int waitMs, const std::function<void()>& yield = DefaultYield);
  bool Unlock();

  // Length in bytes, or -1.
  long long Size();
  // Whole records only: a trailing partial record does not count. -1 on failure.
  long long RecordCount();
  // Record n (from 1), read whole.
  bool Read(long long n, std::string& record);
  // Reads count whole records from record first on, in one read.
  bool ReadRecords(long long first, long long count, std::string& bytes);
  // Record n (from 1), written whole in one write; a record of the wrong length is refused.
  bool Write(long long n, std::string_view record);
  // Whole records (bytes a multiple of the record length) from record first on.
  bool WriteRecords(long long first, std::string_view bytes);
  // Writes the record right after the last whole record (over a trailing partial one) and
  // returns its number, or 0 on failure.
  long long WriteAfterLast(std::string_view record);
  bool Sync();
  // Cuts the file to its first n records.
  bool Truncate(long long records);

  int Error() const { return error_; }
  int RecordLength() const { return length_; }

  static void DefaultYield();

 private:
  bool Fail(int error);
  int length_;
  int fd_ = -1;
  int closer_ = 0;
  int error_ = 0;
};

}  // namespace platform
