#pragma once
// A disk that does not confirm what was written: while one lives, every sync of a file of the
// given name (the last part of its path) after the first `passing` ones fails with the given
// error, in this process. Written as the real call fails, so the program meets it where it syncs.
#include <cerrno>
#include <string>

namespace kwtest {

class FailingSync {
 public:
  explicit FailingSync(const std::string& fileName, int passing = 0, int error = EIO);
  ~FailingSync();
  FailingSync(const FailingSync&) = delete;
  FailingSync& operator=(const FailingSync&) = delete;
};

}  // namespace kwtest
