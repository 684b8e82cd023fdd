#include "records/Files.h"

#include "platform/RecordFile.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"

#include <cerrno>
#include <system_error>

namespace records {

namespace {

using platform::LockKind;
using platform::RecordFile;

void (*gStepHook)(const char*) = nullptr;

// Overwrites bytes before they are freed, so a stored password leaves no copy in memory.
void Scrub(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = ' ';
}

void Step(const char* step) {
  if (gStepHook) gStepHook(step);
}

// The number field of a roster record (bytes 22-23) and of a result record (bytes 5-6).
constexpr std::size_t kRosterKeyAt = 21;
constexpr std::size_t kResultKeyAt = 4;

std::string PathOf(const char* name) {
  // Never a path outside the data folder: no folder, no file.
  if (gDataPath.empty()) return {};
  return ResolveDataFile(gDataPath, name);
}

std::string Reason(const char* file, int error) {
  switch (static_cast<std::errc>(error)) {
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory:
      return "the data folder cannot be found";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
      return std::string("the program may not write ") + file + " in its data folder";
    case std::errc::no_space_on_device:
      return "the disk is full";
    case std::errc::timed_out:
      return std::string(file) + " is in use by another copy of the program";
    default:
      // The number rather than the system's text: that may be in another language and encoding.
      return std::string(file) + " could not be used, error " + std::to_string(error);
  }
}

FileResult Failed(const char* what, const char* file, int error) {
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + " (" + Reason(file, error) + ").";
  return r;
}

// Opens a file of the data folder read-write (creating it) and locks it exclusively.
bool OpenLocked(RecordFile& f, const char* name) {
  if (!f.Open(PathOf(name))) return false;
  return f.Lock(LockKind::Exclusive, gFileLockWaitMs, LockWaitYield());
}

// Every whole record of a data file under a shared lock; a missing file holds none. Rounded: a
// trailing partial record of more than half a record counts, blank-filled.
std::vector<std::string> ReadWhole(const char* name, int length, bool rounded, std::string* error,
                                   bool scrub = false) {
  std::vector<std::string> out;
  if (error) error->clear();
  const std::string path = PathOf(name);
  const auto fail = [&](int e) {
    if (error) *error = "The file " + std::string(name) + " could not be read (" + Reason(name, e) + ").";
    return std::vector<std::string>{};
  };
  RecordFile f(1);  // read as bytes, so a partial record can be read too
  if (!f.OpenForReading(path)) return (path.empty() || f.Error() == ENOENT) ? out : fail(f.Error());
  if (!f.Lock(LockKind::Shared, gFileLockWaitMs, LockWaitYield())) return fail(f.Error());
  const long long size = f.Size();
  if (size < 0) return fail(f.Error());
  const long long whole = size / length;
  const long long count = rounded ? (size + length / 2) / length : whole;
  std::string bytes;
  if (count > 0 && !f.ReadRecords(1, count > whole ? size : whole * length, bytes)) return fail(f.Error());
  f.Unlock();
  f.Close();
  out.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i)
    out.push_back(PadField(std::string_view(bytes).substr(static_cast<std::size_t>(i * length)), length));
  if (scrub) Scrub(bytes);
  return out;
}

// Removes the records whose key reads as number: the kept ones go to the scratch file, then the
// live file is compacted in place front to back and cut last, all under the live file's
// exclusive lock. Each kept record is at all times either at its new place or still at its old
// one (a write only ever lands on a place already read), so ending the process at any step keeps
// every kept record; the scratch file is emptied at the end so no record outlives the operation.
FileResult RemoveThroughScratch(const char* what, const char* liveName, const char* scratchName, int length,
                                std::size_t keyAt, int number) {
  RecordFile live(length);
  if (!OpenLocked(live, liveName)) return Failed(what, liveName, live.Error());
  const long long count = live.RecordCount();
  std::string bytes;
  if (count < 0 || !live.ReadRecords(1, count, bytes)) return Failed(what, liveName, live.Error());

  std::string kept;
  kept.reserve(bytes.size());
  for (long long i = 0; i < count; ++i) {
    const std::string_view rec = std::string_view(bytes).substr(static_cast<std::size_t>(i * length), length);
    if (FieldValue(rec.substr(keyAt, 2)) != number) kept.append(rec);
  }
  const long long k = static_cast<long long>(kept.size()) / length;

  RecordFile scratch(length);
  if (!OpenLocked(scratch, scratchName)) return Failed(what, scratchName, scratch.Error());
  Step("scratch-empty");
  if (!scratch.Truncate(0)) return Failed(what, scratchName, scratch.Error());
  Step("scratch-write");
  if (k > 0 && !scratch.WriteRecords(1, kept)) {
    scratch.Truncate(0);
    return Failed(what, scratchName, scratch.Error());
  }

  for (long long i = 0, j = 0; i < count; ++i) {
    const std::string_view rec = std::string_view(bytes).substr(static_cast<std::size_t>(i * length), length);
    if (FieldValue(rec.substr(keyAt, 2)) == number) continue;
    ++j;
    if (j == i + 1) continue;  // already in its place
    Step("record");
    if (!live.Write(j, rec)) {
      scratch.Truncate(0);
      return Failed(what, liveName, live.Error());
    }
  }
  Step("truncate");
  if (!live.Truncate(k)) {
    scratch.Truncate(0);
    return Failed(what, liveName, live.Error());
  }
  Step("sync");
  const bool synced = live.Sync();
  const int syncError = live.Error();
  Step("scratch-clear");
  scratch.Truncate(0);
  scratch.Sync();
  scratch.Close();
  live.Close();
  if (!synced) return Failed(what, liveName, syncError);
  return {};
}

// Empties the live file, and the scratch file with it.
FileResult EmptyFile(const char* what, const char* liveName, const char* scratchName, int length) {
  RecordFile live(length);
  if (!OpenLocked(live, liveName)) return Failed(what, liveName, live.Error());
  Step("truncate");
  if (!live.Truncate(0)) return Failed(what, liveName, live.Error());
  Step("sync");
  if (!live.Sync()) return Failed(what, liveName, live.Error());
  // A scratch copy left by an earlier removal would still hold the records just emptied.
  const std::string scratchPath = PathOf(scratchName);
  RecordFile scratch(length);
  if (scratch.OpenForReading(scratchPath)) {
    scratch.Close();
    if (OpenLocked(scratch, scratchName)) {
      Step("scratch-clear");
      scratch.Truncate(0);
      scratch.Sync();
    }
  }
  return {};
}

}  // namespace

void SetFileStepHook(void (*hook)(const char* step)) { gStepHook = hook; }

std::string PadField(std::string_view s, int width) {
  if (width <= 0) return {};
  std::string out(s.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string ExtractStudentName(std::string_view rec) { return PadField(rec.substr(0, kNameWidth), kNameWidth); }

std::string MakeStudentRecord(std::string_view name, int number) {
  return PadField(name, kNameWidth) + PadField(std::to_string(number), 2) + PadField("99", 2);
}

int FieldValue(std::string_view field) {
  int value = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    if (value > 99'999'999) break;  // far beyond any field of these files
    value = value * 10 + (c - '0');
  }
  return value;
}

bool StudentNumberExists(int number) {
  for (const auto& rec : ReadStudentRecords())
    if (FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2)) == number) return true;
  return false;
}

std::string GetStudentName(int number) {
  for (const auto& rec : ReadStudentRecords())
    if (FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2)) == number) return ExtractStudentName(rec);
  return std::string(kNameWidth, ' ');
}

std::vector<std::string> LoadStudentNames() {
  std::vector<std::string> names(kMaxStudents + 1);
  std::vector<bool> found(kMaxStudents + 1, false);
  for (const auto& rec : ReadStudentRecords()) {
    const int n = FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2));
    if (n >= 0 && n <= kMaxStudents && !found[static_cast<std::size_t>(n)]) {
      found[static_cast<std::size_t>(n)] = true;
      names[static_cast<std::size_t>(n)] = ExtractStudentName(rec);
    }
  }
  for (std::size_t n = 0; n < names.size(); ++n)
    if (!found[n]) names[n] = std::string(kNameWidth, ' ');
  return names;
}

FileResult FileAddStudent(const std::string& studentnam) {
  constexpr const char* what = "The student could not be added";
  RecordFile f(kStudentRecordLength);
  if (!OpenLocked(f, kStudentsDat)) return Failed(what, kStudentsDat, f.Error());
  const long long count = f.RecordCount();
  std::string bytes;
  if (count < 0 || !f.ReadRecords(1, count, bytes)) return Failed(what, kStudentsDat, f.Error());
  bool used[kMaxStudents + 1] = {};
  for (long long i = 0; i < count; ++i) {
    const int n = FieldValue(std::string_view(bytes).substr(static_cast<std::size_t>(i * kStudentRecordLength) + kRosterKeyAt, 2));
    if (n >= 1 && n <= kMaxStudents) used[n] = true;
  }
  int number = 1;
  while (number <= kMaxStudents && used[number]) ++number;
  if (number > kMaxStudents) {
    // Number 100 would be cut to "10" and merge two students' records.
    FileResult r;
    r.ok = false;
    r.message = "The student list is full: it already holds 99 students, the most it can hold. "
                "Delete a student before adding another.";
    return r;
  }
  gStudentRecordBuf = MakeStudentRecord(studentnam, number);
  if (f.WriteAfterLast(gStudentRecordBuf) == 0) return Failed(what, kStudentsDat, f.Error());
  if (!f.Sync()) return Failed(what, kStudentsDat, f.Error());
  FileResult r;
  r.number = number;
  return r;
}

FileResult FileEditStudent(int studentnum, const std::string& newStudentnam) {
  constexpr const char* what = "The student could not be renamed";
  RecordFile f(kStudentRecordLength);
  if (!OpenLocked(f, kStudentsDat)) return Failed(what, kStudentsDat, f.Error());
  const long long count = f.RecordCount();
  std::string bytes;
  if (count < 0 || !f.ReadRecords(1, count, bytes)) return Failed(what, kStudentsDat, f.Error());
  const std::string name = PadField(newStudentnam, kNameWidth);
  for (long long i = 0; i < count; ++i) {
    gStudentRecordBuf = bytes.substr(static_cast<std::size_t>(i * kStudentRecordLength), kStudentRecordLength);
    if (FieldValue(std::string_view(gStudentRecordBuf).substr(kRosterKeyAt, 2)) != studentnum) continue;
    gStudentRecordBuf.replace(0, kNameWidth, name);
    if (!f.Write(i + 1, gStudentRecordBuf)) return Failed(what, kStudentsDat, f.Error());
  }
  if (!f.Sync()) return Failed(what, kStudentsDat, f.Error());
  return {};
}

FileResult FileDeleteStudent(int studentnum, int deletecase) {
  if (deletecase == 1)
    return RemoveThroughScratch("The student could not be deleted", kStudentsDat, kStudentsTmp, kStudentRecordLength,
                                kRosterKeyAt, studentnum);
  if (deletecase == 2)
    return EmptyFile("The students could not be deleted", kStudentsDat, kStudentsTmp, kStudentRecordLength);
  return {};
}

FileResult FileEraseRecords(int student, int mode) {
  if (mode == 1)
    return RemoveThroughScratch("The records could not be erased", kRecordsDat, kRecordsTmp, kRecordLength,
                                kResultKeyAt, student);
  if (mode == 2) return EmptyFile("The records could not be erased", kRecordsDat, kRecordsTmp, kRecordLength);
  return {};
}

std::vector<std::string> ReadStudentRecords(std::string* error) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, false, error);
}

std::vector<std::string> ReadStudentRecordsRounded(std::string* error) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, true, error);
}

std::vector<std::string> ReadResultRecords(std::string* error) {
  return ReadWhole(kRecordsDat, kRecordLength, false, error);
}

std::string StudentEntry(std::string_view studentRecord) {
  return ExtractStudentName(studentRecord) + std::string(kEntryGap, ' ') +
         PadField(studentRecord.substr(std::min<std::size_t>(kRosterKeyAt, studentRecord.size())), 2);
}

int StudentEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 2 ? entry.substr(entry.size() - 2) : entry);
}

std::string StudentEntryName(std::string_view entry) { return PadField(entry.substr(0, kNameWidth), kNameWidth); }

std::string ClassEntry(std::string_view classRecord) {
  return PadField(classRecord.substr(0, kClassNameWidth), kClassNameWidth) + std::string(kEntryGap, ' ') +
         PadField(classRecord.substr(std::min<std::size_t>(30, classRecord.size())), 2);
}

int ClassEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 2 ? entry.substr(entry.size() - 2) : entry);
}

std::string ClassEntryName(std::string_view entry) {
  return PadField(entry.substr(0, kClassNameWidth), kClassNameWidth);
}

std::vector<ClassInfo> ReadClasses(std::string* error) {
  std::vector<ClassInfo> out;
  for (const auto& rec : ReadWhole(kClassesDat, kClassRecordLength, false, error)) {
    ClassInfo c;
    c.name = rec.substr(0, kClassNameWidth);
    c.numberField = rec.substr(30, 2);
    c.number = FieldValue(c.numberField);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<NetworkStudent> ReadNetworkStudents(int classNumber, std::string* error) {
  std::vector<NetworkStudent> out;
  for (auto& rec : ReadWhole(kNetworkStudentsDat, kNetworkStudentRecordLength, false, error, true)) {
    if (FieldValue(std::string_view(rec).substr(23, 2)) == classNumber) {
      NetworkStudent s;
      s.name = rec.substr(0, kNameWidth);
      s.numberField = rec.substr(kRosterKeyAt, 2);
      s.number = FieldValue(s.numberField);
      s.classNumber = classNumber;
      s.password = rec.substr(25, kPasswordWidth);
      out.push_back(std::move(s));
    }
    // Only the chosen class's passwords are kept.
    Scrub(rec);
  }
  return out;
}

std::string NetworkStudentEntry(const NetworkStudent& student) {
  return PadField(student.name, kNameWidth) + std::string(kEntryGap, ' ') + PadField(student.numberField, 2) +
         PadField(student.password, kPasswordWidth);
}

int NetworkStudentEntryNumber(std::string_view entry) {
  return FieldValue(entry.size() >= 123 ? entry.substr(121, 2) : std::string_view());
}

}  // namespace records
