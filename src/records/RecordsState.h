#pragma once
// The records layer's run state in one struct, each member with its start value: the identity
// (named in records/Identity.h), the file buffers and waits (records/Files.h,
// records/RecordsFile.h), the sign-in lists (records/SignIn.h), the records display
// (records/RecordsDisplay.h) and the lock-wait hook. ResetRunState puts it all back by assigning
// a fresh RecordsState.
#include "platform/Journal.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace records {

// The usual waits for a file another copy of the program holds: of any operation, and of the
// program's end while results are still pending.
inline constexpr int kFileLockWaitMs = 5000;
inline constexpr int kEndLockWaitMs = 30000;

struct RecordsState {
  // The data folder and the signed-in identity.
  std::string dataPath;
  std::string className;
  std::string studentName;
  int classNumber = 0;
  int studentNumber = 0;

  // The record and roster files.
  int fileLockWaitMs = kFileLockWaitMs;
  std::string resultRecordBuf;
  std::string studentRecordBuf;
  std::vector<std::string> pendingRecords;
  int endLockWaitMs = kEndLockWaitMs;
  // Whether the edition offers the teacher's roster and records windows; where it does not (a
  // teacher tool keeps the lists), no message sends the teacher to them.
  bool managesRecords = true;
  // What the teacher has been told once a run where the files are read: each journal set aside
  // (its path), a records file that is full ("full " and its path).
  std::set<std::string> toldOnce;
  // The working copies this run set aside (their new paths), with the look that did: the teacher is told
  // this program did, and why.
  std::map<std::string, platform::JournalLook> setAsideHere;
  // What runs between tries of a lock; empty: the event loop.
  std::function<void()> lockWaitYield;

  // The sign-in forms' lists and the password being checked.
  std::vector<std::string> studentList{std::string()};
  std::vector<std::string> classList{std::string()};
  std::string studentPassword;

  // The records display and the lesson-name tables.
  std::string recordBytes;
  std::vector<std::string> recordNames;
  std::vector<std::uint32_t> recordOrder;
  int recordCount = 0;
  int sortType = 1;
  int sortDirection = 1;
  int lastStudent = 0;
  std::array<std::array<std::string, 47>, 8> lessonNames;
  std::array<std::array<std::array<std::string, 15>, 15>, 8> sectionNames;
};

inline RecordsState gRecordsState;

}  // namespace records
