#include "records/Files.h"

#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"
#include "records/ResultRecord.h"

#include <cerrno>
#include <functional>

namespace records {

namespace {

using platform::LockKind;
using platform::RecordFile;

// Overwrites bytes before they are freed, so a stored password leaves no copy in memory.
void Scrub(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = ' ';
}

// The number field of a roster record (bytes 22-23) and of a result record (bytes 5-6).
constexpr std::size_t kRosterKeyAt = 21;
constexpr std::size_t kResultKeyAt = ResultRecord::kStudent.at;

std::string PathOf(const char* name) {
  // Never a path outside the data folder: no folder, no file.
  if (gDataPath.empty()) return {};
  return ResolveDataFile(gDataPath, name);
}

// The scratch file that journals the rewrites of a file this program writes.
const char* ScratchOf(const char* liveName) {
  if (std::string_view(liveName) == kRecordsDat) return kRecordsTmp;
  if (std::string_view(liveName) == kStudentsDat) return kStudentsTmp;
  return nullptr;
}

FileResult Failed(const char* what, const char* file, int error, const char* failedTo = "used") {
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + " (" + FileProblem(file, error, failedTo) + ").";
  return r;
}

// The most records read from a file of the data folder: the records file far above the results of
// many years; the roster and the teacher tool's lists far above 99 classes of 99 students.
long long MaxRecordsOf(const char* name) {
  return std::string_view(name) == kRecordsDat ? platform::kMaxRecordsRead : kMaxListRecords;
}

// Opens a file of the data folder read-write (creating it), locks it exclusively and finishes
// any rewrite of it that was cut short. On failure *failedFile names the file at fault.
bool OpenLocked(RecordFile& f, const char* name, const char** failedFile) {
  *failedFile = name;
  f.SetSizeLimit(MaxRecordsOf(name) * f.RecordLength());
  if (!f.Open(PathOf(name))) return false;
  if (!f.Lock(LockKind::Exclusive, gFileLockWaitMs, LockWaitYield())) return false;
  bool journalFailed = false;
  if (f.RollForward(PathOf(ScratchOf(name)), &journalFailed)) return true;
  if (journalFailed) *failedFile = ScratchOf(name);
  return false;
}

// What the teacher is told of a file too large to be read: its size against the most it may be.
std::string TooLarge(long long size, long long limit) {
  return "is " + platform::SizeText(size) + ", far larger than such a file can be (at most " +
         platform::SizeText(limit) + ")";
}

FileResult TooLargeToChange(const char* what, const char* name, long long size, long long limit) {
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + ": " + KnownFileName(name) + " " + TooLarge(size, limit) + ".";
  return r;
}

// The name of a scratch file as it stands in the data folder.
std::string StoredName(const char* name) {
  const std::string path = PathOf(name);
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the teacher is told of a journal of someone who may not change the file it would change.
std::string ForeignJournal(const char* liveName) {
  const std::string scratch = StoredName(ScratchOf(liveName));
  return "the file " + scratch + " in the data folder holds a change of " + KnownFileName(liveName) +
         " written by another user, who may not change " + KnownFileName(liveName) +
         "; it was not applied and is left as it is";
}

// The bytes of a data file under a shared lock, as any rewrite cut short will leave them; a missing
// file holds none. The files of the teacher tool may be links; this program's never are.
bool ReadBytes(const char* name, int length, std::string& bytes, std::string* error, std::string* notice) {
  bytes.clear();
  if (error) error->clear();
  if (notice) notice->clear();
  const std::string path = PathOf(name);
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const auto failed = [&](int e) {
    return fail("The file " + KnownFileName(name) + " could not be read (" + FileProblem(name, e, "read") + ").");
  };
  const char* scratch = ScratchOf(name);
  RecordFile f(1);  // read as bytes, so a partial record can be read too
  f.SetSizeLimit(MaxRecordsOf(name) * length);
  if (!f.OpenForReading(path, scratch == nullptr)) {
    if (!path.empty() && f.Error() != ENOENT) return failed(f.Error());
    // A missing file holds no records; a missing folder is no empty list but a folder to find.
    const std::string missing = MissingDataFolder();
    return missing.empty() ? true : fail(missing);
  }
  if (!f.Lock(LockKind::Shared, gFileLockWaitMs, LockWaitYield())) return failed(f.Error());
  if (!f.ReadAll(bytes)) {
    if (f.Error() != EFBIG) return failed(f.Error());
    return fail("The file " + KnownFileName(name) + " was not read: it " + TooLarge(f.Size(), f.SizeLimit()) +
                ". It was left as it is.");
  }
  if (scratch && f.ApplySealedJournal(PathOf(scratch), bytes, length) == platform::JournalFound::Foreign && notice) {
    std::string text = ForeignJournal(name);
    text[0] = 'T';
    *notice = text + ". Remove " + StoredName(scratch) + " once you have looked at it.";
  }
  return true;
}

// Every whole record of a data file under a shared lock (see ReadBytes). Rounded: a trailing
// partial record of more than half a record counts, blank-filled.
std::vector<std::string> ReadWhole(const char* name, int length, bool rounded, std::string* error,
                                   std::string* notice = nullptr) {
  std::vector<std::string> out;
  std::string bytes;
  if (!ReadBytes(name, length, bytes, error, notice)) return out;
  const long long size = static_cast<long long>(bytes.size());
  const long long count = rounded ? (size + length / 2) / length : size / length;
  out.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i)
    out.push_back(PadField(std::string_view(bytes).substr(static_cast<std::size_t>(i * length)), length));
  return out;
}

}  // namespace

bool IsListNumber(std::string_view field) {
  bool digit = false;
  for (const char c : field) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != ' ')
      return false;
  }
  const int n = FieldValue(field);
  return digit && n >= 1 && n <= kMaxStudents;
}

// A name a list can show: not blank, and no control codes.
bool IsListName(std::string_view name) {
  bool shown = false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
    if (b != ' ') shown = true;
  }
  return shown;
}

namespace {

// Gives a file of the data folder the content change(before) under its exclusive lock, through
// its scratch file's journal, so that no interruption leaves it half changed. what says what
// failed, done what was done: once the journal is sealed every copy sees the change made, so a
// later step that fails leaves it made but not confirmed by the disk.
FileResult Rewrite(const char* what, const char* done, const char* liveName, int length,
                   const std::function<std::string(const std::string&)>& change) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return Failed(what, failedFile, live.Error());
  std::string before;
  if (!live.ReadAll(before)) {
    if (live.Error() == EFBIG) return TooLargeToChange(what, liveName, live.Size(), live.SizeLimit());
    return Failed(what, liveName, live.Error(), "read");
  }
  bool journalFailed = false;
  if (live.Rewrite(before, change(before), PathOf(ScratchOf(liveName)), &journalFailed)) return {};
  FileResult r;
  if (live.Journal() == platform::JournalFound::Foreign) {
    r.ok = false;
    r.message = std::string(what) + " (" + ForeignJournal(liveName) +
                ": remove it from the data folder, then try again).";
    return r;
  }
  const char* file = journalFailed ? ScratchOf(liveName) : liveName;
  if (!live.RewriteSealed()) return Failed(what, file, live.Error(), "written");
  r.message = std::string(done) + ", but the disk did not confirm the change (" +
              FileProblem(file, live.Error(), journalFailed ? "emptied" : "written") + "). Check " +
              KnownFileName(liveName) + " in the data folder " + platform::PathText(gDataPath) + ".";
  return r;
}

// The whole records of bytes whose key does not read as number, in their order.
std::string KeptRecords(const std::string& bytes, int length, std::size_t keyAt, int number) {
  std::string kept;
  kept.reserve(bytes.size());
  const std::size_t len = static_cast<std::size_t>(length);
  for (std::size_t at = 0; at + len <= bytes.size(); at += len) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    if (FieldValue(rec.substr(keyAt, 2)) != number) kept.append(rec);
  }
  return kept;
}

}  // namespace

void SetFileStepHook(void (*hook)(const char* step)) { platform::SetRewriteStepHook(hook); }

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
  const char* failedFile = kStudentsDat;
  if (!OpenLocked(f, kStudentsDat, &failedFile)) return Failed(what, failedFile, f.Error());
  const long long count = f.RecordCount();
  std::string bytes;
  if (count < 0 || !f.ReadRecords(1, count, bytes)) {
    if (f.Error() == EFBIG) return TooLargeToChange(what, kStudentsDat, f.Size(), f.SizeLimit());
    return Failed(what, kStudentsDat, f.Error());
  }
  bool used[kMaxStudents + 1] = {};
  for (long long i = 0; i < count; ++i) {
    const int n = FieldValue(
        std::string_view(bytes).substr(static_cast<std::size_t>(i * kStudentRecordLength) + kRosterKeyAt, 2));
    if (n >= 1 && n <= kMaxStudents) used[n] = true;
  }
  int number = 1;
  while (number <= kMaxStudents && used[number]) ++number;
  if (number > kMaxStudents) {
    // Number 100 would be cut to "10" and merge two students' records.
    FileResult r;
    r.ok = false;
    r.message =
        "The student list is full: it already holds 99 students, the most it can hold. "
        "Delete a student before adding another.";
    return r;
  }
  gStudentRecordBuf = MakeStudentRecord(studentnam, number);
  if (f.WriteAfterLast(gStudentRecordBuf) == 0) return Failed(what, kStudentsDat, f.Error(), "written");
  FileResult r;
  r.number = number;
  if (!f.Sync())
    r.message = "The student was added, but the disk did not confirm the change (" +
                FileProblem(kStudentsDat, f.Error(), "written") + "). Check students.dat in the data folder " +
                platform::PathText(gDataPath) + ".";
  return r;
}

FileResult FileEditStudent(int studentnum, const std::string& newStudentnam) {
  const std::string name = PadField(newStudentnam, kNameWidth);
  return Rewrite("The student could not be renamed", "The student was renamed", kStudentsDat, kStudentRecordLength,
                 [&](const std::string& before) {
                   std::string after = before;
                   const std::size_t len = kStudentRecordLength;
                   for (std::size_t at = 0; at + len <= after.size(); at += len) {
                     gStudentRecordBuf = after.substr(at, len);
                     if (FieldValue(std::string_view(gStudentRecordBuf).substr(kRosterKeyAt, 2)) != studentnum)
                       continue;
                     gStudentRecordBuf.replace(0, kNameWidth, name);
                     after.replace(at, len, gStudentRecordBuf);
                   }
                   return after;
                 });
}

FileResult FileDeleteStudent(int studentnum, int deletecase) {
  if (deletecase == 1)
    return Rewrite(
        "The student could not be deleted", "The student was deleted", kStudentsDat, kStudentRecordLength,
        [&](const std::string& before) { return KeptRecords(before, kStudentRecordLength, kRosterKeyAt, studentnum); });
  if (deletecase == 2)
    return Rewrite("The students could not be deleted", "The students were deleted", kStudentsDat, kStudentRecordLength,
                   [](const std::string&) { return std::string(); });
  return {};
}

FileResult FileEraseRecords(int student, int mode) {
  if (mode == 1)
    return Rewrite(
        "The records could not be erased", "The records were erased", kRecordsDat, kRecordLength,
        [&](const std::string& before) { return KeptRecords(before, kRecordLength, kResultKeyAt, student); });
  if (mode == 2)
    return Rewrite("The records could not be erased", "The records were erased", kRecordsDat, kRecordLength,
                   [](const std::string&) { return std::string(); });
  return {};
}

std::vector<std::string> ReadStudentRecords(std::string* error, std::string* notice) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, false, error, notice);
}

std::vector<std::string> ReadStudentRecordsRounded(std::string* error, std::string* notice) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, true, error, notice);
}

std::vector<std::string> ReadResultRecords(std::string* error, std::string* notice) {
  return ReadWhole(kRecordsDat, kRecordLength, false, error, notice);
}

std::string ReadStudentBytes(std::string* error, std::string* notice) {
  std::string bytes;
  if (!ReadBytes(kStudentsDat, kStudentRecordLength, bytes, error, notice)) return {};
  return bytes;
}

std::string ReadResultBytes(std::string* error, std::string* notice) {
  std::string bytes;
  if (!ReadBytes(kRecordsDat, kRecordLength, bytes, error, notice)) return {};
  bytes.resize(bytes.size() / kRecordLength * kRecordLength);
  return bytes;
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
  std::string bytes;
  if (!ReadBytes(kClassesDat, kClassRecordLength, bytes, error, nullptr)) return out;
  constexpr std::size_t len = kClassRecordLength;
  // The records know a class by its number alone: the first class of each number is the one.
  bool taken[kMaxStudents + 1] = {};
  for (std::size_t at = 0; at + len <= bytes.size(); at += len) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    const std::string_view name = rec.substr(0, kClassNameWidth), number = rec.substr(30, 2);
    if (!IsListName(name) || !IsListNumber(number) || taken[FieldValue(number)]) continue;
    taken[FieldValue(number)] = true;
    ClassInfo c;
    c.name = std::string(name);
    c.numberField = std::string(number);
    c.number = FieldValue(c.numberField);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<NetworkStudent> ReadNetworkStudents(int classNumber, std::string* error) {
  std::vector<NetworkStudent> out;
  std::string bytes;
  const bool read = ReadBytes(kNetworkStudentsDat, kNetworkStudentRecordLength, bytes, error, nullptr);
  constexpr std::size_t len = kNetworkStudentRecordLength;
  // Room for every student of the class at once: a growing list would leave copies of passwords
  // behind in the places it moved out of.
  // As with the classes, the first student of each number in the class is the one.
  std::vector<std::size_t> members;
  bool taken[kMaxStudents + 1] = {};
  for (std::size_t at = 0; read && at + len <= bytes.size(); at += len) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    const std::string_view cls = rec.substr(23, 2), number = rec.substr(kRosterKeyAt, 2);
    if (!IsListNumber(cls) || FieldValue(cls) != classNumber || !IsListName(rec.substr(0, kNameWidth)) ||
        !IsListNumber(number) || taken[FieldValue(number)])
      continue;
    taken[FieldValue(number)] = true;
    members.push_back(at);
  }
  out.reserve(members.size());
  for (const std::size_t at : members) {
    const std::string_view rec = std::string_view(bytes).substr(at, len);
    NetworkStudent s;
    s.name = std::string(rec.substr(0, kNameWidth));
    s.numberField = std::string(rec.substr(kRosterKeyAt, 2));
    s.number = FieldValue(s.numberField);
    s.classNumber = classNumber;
    s.password = std::string(rec.substr(25, kPasswordWidth));
    out.push_back(std::move(s));
  }
  // Only the chosen class's passwords are kept.
  Scrub(bytes);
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
