#include "records/Files.h"

#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/JournalNotices.h"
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
// any rewrite of it that was cut short. appendOnly: the caller only adds after the last record, so
// a journal cut short that this user may not set aside is left for one who may. On failure
// *failedFile names the file at fault.
bool OpenLocked(RecordFile& f, const char* name, const char** failedFile, bool appendOnly = false) {
  *failedFile = name;
  f.SetSizeLimit(MaxRecordsOf(name) * f.RecordLength());
  if (!f.Open(PathOf(name))) return false;
  if (!f.Lock(LockKind::Exclusive, gFileLockWaitMs, LockWaitYield())) return false;
  bool journalFailed = false;
  const bool rolled = f.RollForward(PathOf(ScratchOf(name)), &journalFailed, appendOnly);
  NoteSetAside(name, f.Journal());
  if (rolled) return true;
  if (journalFailed) *failedFile = ScratchOf(name);
  return false;
}

// A file up to this many times its limit is still streamed to erase one student's records or delete
// one student, so that what an older copy wrote past the limit can be brought back under it; one
// beyond that (no honest file) is left to erasing everything, which reads nothing.
constexpr long long kStreamedLimits = 2;

bool FarPastLimit(long long size, long long limit) { return size > kStreamedLimits * limit; }

// What the teacher can do to bring a file of size bytes under its limit, as a sentence after the
// file's size. A roster past its limit lists nobody, so no one student can be picked to delete;
// the teacher tool's files are changed only by that tool.
std::string BackUnderLimit(const char* name, long long size, long long limit) {
  const bool far = FarPastLimit(size, limit);
  if (std::string_view(name) == kRecordsDat)
    return far ? " Only erasing the records of all students (in Managing Student Records) can bring it under that."
               : " Erase old records (in Managing Student Records) to bring it under that.";
  // Said before the teacher goes there: deleting all students empties records.dat too, since the
  // numbers of the records would otherwise pass to the next students added.
  if (std::string_view(name) == kStudentsDat)
    return " Only deleting all students (\"Erase All Students\" in Managing Student Names) can bring it under that, "
           "and that erases the records of all students in records.dat too: to keep them, first copy records.dat "
           "out of the data folder.";
  return " This program only reads it: the teacher can bring it under that with the teacher tool that writes the "
         "class and student lists.";
}

FileResult TooLargeToChange(const char* what, const char* name, long long size, int length) {
  const long long most = MaxRecordsOf(name);
  FileResult r;
  r.ok = false;
  r.message = std::string(what) + ": " + FileLimitText(KnownFileName(name), size, length, most) + "." +
              BackUnderLimit(name, size, most * length);
  return r;
}

// Why an operation that opened liveName to change it failed, ready to show after what failed.
FileResult NotOpened(const char* what, const RecordFile& f, const char* liveName, const char* failedFile) {
  const platform::JournalLook& look = f.Journal();
  FileResult r;
  r.ok = false;
  if (look.waits != platform::JournalWait::None) {
    r.message = std::string(what) + " (" + WaitCause(liveName, look) + "). " + WaitRemedySentence(liveName, look);
    return r;
  }
  r.message = InTheWay(what, liveName, look, f.Error());
  return r.message.empty() ? Failed(what, failedFile, f.Error(), f.FailedTo()) : r;
}

// The bytes of a data file under a shared lock, as any rewrite cut short will leave them; a missing
// file holds none. The files of the teacher tool may be links; this program's never are.
bool ReadBytes(const char* name, int length, std::string& bytes, std::string* error, std::string* notice,
               bool* tooLarge = nullptr) {
  bytes.clear();
  if (error) error->clear();
  if (notice) notice->clear();
  if (tooLarge) *tooLarge = false;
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
    if (tooLarge) *tooLarge = true;
    const long long size = f.Size();
    return fail("The file " + KnownFileName(name) +
                " was not read: " + FileLimitText("it", size, length, MaxRecordsOf(name)) + ". It was left as it is." +
                BackUnderLimit(name, size, f.SizeLimit()));
  }
  if (!scratch) return true;
  const platform::JournalLook& look = f.LookAtJournal(PathOf(scratch), length, &bytes);
  NoteSetAside(name, look);
  std::vector<std::string> told;
  if (notice)
    told = JournalNews(name, look, platform::SetAsideJournals(PathOf(scratch)),
                       [&f, length](const std::string& aside) { return f.DescribeSetAside(aside, length); });
  // A records file that is full takes no new result until old records are erased: told once a run,
  // not at every sort of the display.
  const long long most = MaxRecordsOf(name);
  if (notice && std::string_view(name) == kRecordsDat && static_cast<long long>(bytes.size()) / length >= most &&
      gRecordsState.toldOnce.insert("full " + path).second)
    told.push_back("The file " +
                   FileLimitText(KnownFileName(name), static_cast<long long>(bytes.size()), length, most) +
                   ", so no new result can be saved in it. Erase old records (in Managing Student Records) to make "
                   "room.");
  if (notice)
    for (const std::string& text : told) *notice += (notice->empty() ? "" : "\r\n\r\n") + text;
  return true;
}

// Every whole record of a data file under a shared lock (see ReadBytes).
std::vector<std::string> ReadWhole(const char* name, int length, std::string* error, std::string* notice = nullptr,
                                   bool* tooLarge = nullptr) {
  std::vector<std::string> out;
  std::string bytes;
  if (!ReadBytes(name, length, bytes, error, notice, tooLarge)) return out;
  const long long count = static_cast<long long>(bytes.size()) / length;
  out.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i)
    out.push_back(PadField(std::string_view(bytes).substr(static_cast<std::size_t>(i * length)), length));
  return out;
}

}  // namespace

std::string RecordsChangeNotice() {
  const std::string path = PathOf(kRecordsDat);
  RecordFile f(kRecordLength);
  if (!f.OpenForReading(path) || !f.Lock(LockKind::Shared, gFileLockWaitMs, LockWaitYield())) return {};
  const platform::JournalLook& look = f.LookAtJournal(PathOf(kRecordsTmp), kRecordLength);
  NoteSetAside(kRecordsDat, look);
  if (look.waits == platform::JournalWait::None) return {};
  gRecordsState.toldOnce.insert("due " + path);
  return WaitNotice(kRecordsDat, look, false);
}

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

// What the teacher is told once a rewrite of liveName was tried: what says what failed, done what
// was done. Once the journal is sealed every copy sees the change made, so a later step that fails
// leaves it made but not confirmed by the disk.
FileResult AfterRewrite(const RecordFile& live, const char* what, const char* done, const char* liveName,
                        bool rewritten, bool journalFailed) {
  if (rewritten) return {};
  FileResult r;
  r.ok = false;
  const char* file = journalFailed ? ScratchOf(liveName) : liveName;
  if (!live.RewriteSealed()) {
    r.message = journalFailed ? InTheWay(what, liveName, live.Journal(), live.Error()) : std::string();
    return r.message.empty() ? Failed(what, file, live.Error(), "written") : r;
  }
  r.message = std::string(done) + ", but the disk did not confirm the change (" +
              FileProblem(file, live.Error(), journalFailed ? "emptied" : "written") + "). Check " +
              KnownFileName(liveName) + " in the data folder " + platform::PathText(gDataPath) + ".";
  return r;
}

// Gives a file of the data folder the content change(before) under its exclusive lock, through
// its scratch file's journal, so that no interruption leaves it half changed.
FileResult Rewrite(const char* what, const char* done, const char* liveName, int length,
                   const std::function<std::string(const std::string&)>& change) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  std::string before;
  if (!live.ReadAll(before)) {
    if (live.Error() == EFBIG) return TooLargeToChange(what, liveName, live.Size(), length);
    return Failed(what, liveName, live.Error(), "read");
  }
  bool journalFailed = false;
  const bool rewritten = live.Rewrite(before, change(before), PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
}

// Empties a file of the data folder as Rewrite would, reading nothing: a file of any size can be.
FileResult Empty(const char* what, const char* done, const char* liveName, int length) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  bool journalFailed = false;
  const bool rewritten = live.Rewrite({}, {}, PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
}

// Removes every whole record of a file of the data folder whose key (2 bytes at keyAt) reads as
// number, keeping the others in order, as Rewrite would; streamed, so a file past its limit (but
// not far past) can be brought back under it.
FileResult Remove(const char* what, const char* done, const char* liveName, int length, std::size_t keyAt, int number) {
  RecordFile live(length);
  const char* failedFile = liveName;
  if (!OpenLocked(live, liveName, &failedFile)) return NotOpened(what, live, liveName, failedFile);
  const long long size = live.Size();
  if (size < 0) return Failed(what, liveName, live.Error(), "read");
  if (FarPastLimit(size, live.SizeLimit())) return TooLargeToChange(what, liveName, size, length);
  bool journalFailed = false;
  const bool rewritten =
      live.RewriteKeeping([&](std::string_view rec) { return FieldValue(rec.substr(keyAt, 2)) != number; },
                          PathOf(ScratchOf(liveName)), &journalFailed);
  return AfterRewrite(live, what, done, liveName, rewritten, journalFailed);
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

std::string GetStudentName(int number) {
  for (const auto& rec : ReadStudentRecords())
    if (FieldValue(std::string_view(rec).substr(kRosterKeyAt, 2)) == number) return ExtractStudentName(rec);
  return std::string(kNameWidth, ' ');
}

std::vector<std::string> LoadStudentNames(std::string* error) {
  std::vector<std::string> names(kMaxStudents + 1);
  std::vector<bool> found(kMaxStudents + 1, false);
  for (const auto& rec : ReadStudentRecords(error)) {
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
  if (!OpenLocked(f, kStudentsDat, &failedFile, true)) return NotOpened(what, f, kStudentsDat, failedFile);
  const long long count = f.RecordCount();
  std::string bytes;
  if (count < 0 || !f.ReadRecords(1, count, bytes)) {
    if (f.Error() == EFBIG) return TooLargeToChange(what, kStudentsDat, f.Size(), kStudentRecordLength);
    return Failed(what, kStudentsDat, f.Error());
  }
  // Never a record past the limit, where no reader would find the roster again.
  if (count >= kMaxListRecords) {
    FileResult r;
    r.ok = false;
    r.message = std::string(what) + ": " +
                FileLimitText(KnownFileName(kStudentsDat), f.Size(), kStudentRecordLength, kMaxListRecords) +
                ". Delete students (in Managing Student Names; each one's records in records.dat are erased with "
                "it) to make room.";
    return r;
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
    return Remove("The student could not be deleted", "The student was deleted", kStudentsDat, kStudentRecordLength,
                  kRosterKeyAt, studentnum);
  if (deletecase == 2)
    return Empty("The students could not be deleted", "The students were deleted", kStudentsDat, kStudentRecordLength);
  return {};
}

FileResult FileEraseRecords(int student, int mode) {
  if (mode == 1)
    return Remove("The records could not be erased", "The records were erased", kRecordsDat, kRecordLength,
                  kResultKeyAt, student);
  if (mode == 2) return Empty("The records could not be erased", "The records were erased", kRecordsDat, kRecordLength);
  return {};
}

std::vector<std::string> ReadStudentRecords(std::string* error, std::string* notice, bool* tooLarge) {
  return ReadWhole(kStudentsDat, kStudentRecordLength, error, notice, tooLarge);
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

std::string ClassEntry(const ClassInfo& cls) {
  return PadField(cls.name, kClassNameWidth) + std::string(kEntryGap, ' ') + PadField(cls.numberField, 2);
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
