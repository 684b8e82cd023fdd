#pragma once
// Record and roster files of the data folder: the single-user roster (25-byte StudentRecords), the
// records file (25-byte ResultRecords), and the teacher tool's network files, read only
// (31-byte network StudentRecords, 32-byte ClassRecords). Every routine opens, works and closes
// within one call, under a lock: shared for reads, exclusive for rewrites and appends.
#include "records/RecordsState.h"

#include <string>
#include <string_view>
#include <vector>

namespace records {

inline constexpr int kStudentRecordLength = 25;
inline constexpr int kNetworkStudentRecordLength = 31;
inline constexpr int kClassRecordLength = 32;
inline constexpr int kNameWidth = 21;       // student name field
inline constexpr int kClassNameWidth = 25;  // class name field
inline constexpr int kPasswordWidth = 6;    // stored (scrambled) password field
inline constexpr int kEntryGap = 100;       // blanks between a list entry's name and its key fields
inline constexpr int kMaxStudents = 99;     // student numbers have two characters: 1..99
// The most records read from the roster, the class list or the network roster: far above 99
// classes of 99 students, far below what would slow the sign-in.
inline constexpr long long kMaxListRecords = 100'000;

// File names as the records code knows them; found in any case, created in lower case, and named
// to the teacher as KnownFileName gives them.
inline constexpr const char* kRecordsDat = "RECORDS.DAT";
inline constexpr const char* kRecordsTmp = "RECORDS.TMP";
inline constexpr const char* kStudentsDat = "STUDENTS.DAT";
inline constexpr const char* kStudentsTmp = "STUDENTS.TMP";
inline constexpr const char* kNetworkStudentsDat = "students.dat";
inline constexpr const char* kClassesDat = "classes.dat";

// How long an operation waits for another copy of the program to let go of a file (then it
// fails with a message and changes nothing): kFileLockWaitMs unless tests shorten it.
inline int& gFileLockWaitMs = gRecordsState.fileLockWaitMs;

// The buffers through which result and roster records pass (one instance each).
inline std::string& gResultRecordBuf = gRecordsState.resultRecordBuf;
inline std::string& gStudentRecordBuf = gRecordsState.studentRecordBuf;

// ---- Field routines ----

// s followed by blanks and cut to exactly width bytes.
std::string PadField(std::string_view s, int width);
// The first 21 bytes of a StudentRecord (blank-filled when the record is shorter).
std::string ExtractStudentName(std::string_view rec);
// PadField(name, 21) & PadField(number in decimal, 2) & "99".
std::string MakeStudentRecord(std::string_view name, int number);
// A number field: blanks ignored, the leading digits taken; no digits reads as 0. Never negative.
int FieldValue(std::string_view field);

// A list's number field (a class or student number): one or two digits, blanks around them, 1..99.
bool IsListNumber(std::string_view field);
// A name a list can show: not blank, and no control codes.
bool IsListName(std::string_view name);

// ---- Roster look-ups (STUDENTS.DAT, shared lock) ----

// The 21-byte name of the first roster record with that number; 21 blanks when none has it.
std::string GetStudentName(int number);
// The GetStudentName answer for every number 0..99 from one read of the roster (index = number),
// for loaders that name many records. A roster that cannot be read names nobody, and *error (when
// given) says why.
std::vector<std::string> LoadStudentNames(std::string* error = nullptr);

// ---- Roster and records operations ----

struct FileResult {
  bool ok = true;
  std::string message;  // why it failed, or that it was done but not confirmed by the disk; ready to show
  int number = 0;       // FileAddStudent: the number given to the new student
};

// Appends a student with the smallest free number 1..99 (name as passed, cut to 21 bytes).
// Refused with a message when 1..99 are all taken, or when the roster already holds the most
// records any reader takes in.
FileResult FileAddStudent(const std::string& studentnam);
// Renames every roster record whose number reads as studentnum, in place; the number and class
// fields stay as they are.
FileResult FileEditStudent(int studentnum, const std::string& newStudentnam);
// deletecase 1: removes every roster record of studentnum, keeping the others in order;
// deletecase 2: empties the roster; any other value does nothing.
FileResult FileDeleteStudent(int studentnum, int deletecase);
// mode 1: removes every result record whose student number (bytes 5-6) reads as student, whatever
// its class and title; mode 2: empties the records file; any other mode does nothing.
// Every rewrite of the roster and of the records file goes through its scratch file's journal
// under the exclusive lock: interrupted at any step, every copy finds the file as before or as
// after, never in between, and no other copy's append is lost. The scratch file ends empty.
// Emptying reads nothing, so a file of any size can be emptied; removing one student's (or one
// roster number's) records streams the file in pieces, and refuses only a file far past its limit.
FileResult FileEraseRecords(int student, int mode);

// ---- A change still due ----
// A rewrite of the records file or the roster that was cut short once its working copy held it whole is
// finished by the next copy that changes the file; nothing is added to the file before. Where something
// lying there must be dealt with first (records/JournalNotices.h says what and how), nothing is added.

// What the teacher is told of it on opening Managing Student Records, each time; empty when nothing keeps
// results out of the records file so. Where the records are read later in the run it is not told again.
std::string RecordsChangeNotice();

// ---- Whole-file readers (shared lock) ----
// A missing file is an empty list and is not created. A file that exists but cannot be read (or
// stays locked by another copy, or is larger than such a file can be) is an empty list too, and
// *error (when given) says why; so does a missing data folder (where it was looked for).
// *notice (when given) tells, each once a run, of what waits in the file's working copy, of what lies
// there that is never applied, and of the working copies set aside (records/JournalNotices.h); and of a
// records file that is full. Empty otherwise.

// The roster's whole 25-byte records in file order. *tooLarge (when given) says whether the roster
// was refused for its size, which only emptying it can mend.
std::vector<std::string> ReadStudentRecords(std::string* error = nullptr, std::string* notice = nullptr,
                                            bool* tooLarge = nullptr);
// The records the sign-in counts in bytes of a file of length-byte records: to the nearest whole
// number, so a trailing partial record of more than half a record is one more.
inline long long RoundedRecordCount(long long bytes, int length) { return (bytes + length / 2) / length; }
// The roster's bytes as they stand (a trailing partial record too): one read, no record copied,
// for the sign-in, which lists at most one record of each number.
std::string ReadStudentBytes(std::string* error = nullptr, std::string* notice = nullptr);
// The records file's whole 25-byte records as one run of bytes in file order (a trailing partial
// record left out): the file's own size in memory.
std::string ReadResultBytes(std::string* error = nullptr, std::string* notice = nullptr);

// ---- List entries: the name, 100 blanks, then the key fields ----

// Single-user StudentEntry (123 bytes): name (21) & 100 blanks & number field (bytes 22-23).
std::string StudentEntry(std::string_view studentRecord);
// The number of a single-user StudentEntry: its last two bytes read as a number.
int StudentEntryNumber(std::string_view entry);
// The name of a StudentEntry or network StudentEntry: its first 21 bytes.
std::string StudentEntryName(std::string_view entry);

// ---- Network edition: the teacher tool's files, read only, never created ----

struct ClassInfo {
  std::string name;         // 25 bytes as stored
  std::string numberField;  // bytes 31-32 as stored
  int number = 0;           // numberField read as a number
};
struct NetworkStudent {
  std::string name;         // 21 bytes as stored
  std::string numberField;  // bytes 22-23 as stored
  int number = 0;
  int classNumber = 0;   // bytes 24-25 read as a number
  std::string password;  // bytes 26-31, scrambled as stored; all blanks: no password
};

// Every whole 32-byte record of classes.dat that is a class (a name that is not blank and has no
// control codes, a number field of 1..99, a number no record before it has), in file order.
std::vector<ClassInfo> ReadClasses(std::string* error = nullptr);
// Every whole 31-byte record of students.dat whose class field reads as classNumber, in file order,
// that is a student (a name and number as a class has them, a number no student of the class
// before it has).
std::vector<NetworkStudent> ReadNetworkStudents(int classNumber, std::string* error = nullptr);
// ClassEntry (127 bytes): class name (25) & 100 blanks & class number field (bytes 31-32 of its
// record).
std::string ClassEntry(const ClassInfo& cls);
// The class number of a ClassEntry (its last two bytes) and its name (first 25 bytes).
int ClassEntryNumber(std::string_view entry);
std::string ClassEntryName(std::string_view entry);
// The network StudentEntry (129 bytes): name (21) & 100 blanks & number field (2) & password (6).
// Kept for the file format; a list should show only the name and keep the password elsewhere.
std::string NetworkStudentEntry(const NetworkStudent& student);
// The number of a network StudentEntry: bytes 122-123 read as a number.
int NetworkStudentEntryNumber(std::string_view entry);

// ---- Test seam ----

// Called before each step that changes a file during a rewrite of the roster or the records file
// (the journal's writes and syncs, the live file's writes, cut and sync, the journal's clearing),
// so a test can end the process at any step. Null: no hook.
void SetFileStepHook(void (*hook)(const char* step));

}  // namespace records
