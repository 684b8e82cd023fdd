// Record and roster files: field routines, roster add / rename / delete, erasing records, the
// readers of the sign-in files, an erase cut short at every step, and erasing while other
// processes append.
#include "platform/RecordFile.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsFile.h"
#include "records/RunState.h"

#include "platform/Program.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/SignIn.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "support/ChildProcess.h"
#include "support/RecordFixtures.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace records_files_test {

namespace {

using kwtest::ReadAll;
using kwtest::Stu;
using kwtest::Two;
using kwtest::WriteAll;
std::string Rec(int cls, int student, const std::string& mmddyy, int mode, int type, int att, int cor, int mins,
                const std::string& title = "O4") {
  return kwtest::ResultRecordBytes(cls, student, mmddyy, mode, type, att, cor, mins, title);
}

namespace fs = std::filesystem;
using namespace records;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    folder_ = tmp_.path().toStdString();
    gDataPath = folder_ + "/";
    // Forked helpers have no event loop to run while they wait for a lock.
    SetLockWaitYield([] {});
    gFileLockWaitMs = 400;
  }
  void TearDown() override { ::chmod(folder_.c_str(), 0700); }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  QTemporaryDir tmp_;
  std::string folder_;
};

// ---- Field routines ----------------------------------------------------------------------------

TEST(RecordFields, PadMakeAndRead) {
  struct Pad {
    std::string s;
    int width;
    std::string want;
  };
  for (const Pad& c : std::vector<Pad>{
           {"Ann", 5, "Ann  "}, {"Annabelle", 4, "Anna"}, {"", 2, "  "}, {"  lead", 8, "  lead  "}, {"x", 0, ""}})
    EXPECT_EQ(PadField(c.s, c.width), c.want) << c.s;

  EXPECT_EQ(MakeStudentRecord("Ann Lee", 5), "Ann Lee              5 99");
  EXPECT_EQ(MakeStudentRecord("Maximilian Bartholomew Jones", 12), "Maximilian Bartholome1299");
  EXPECT_EQ(MakeStudentRecord("  Bo", 3), "  Bo                 3 99");
  EXPECT_EQ(ExtractStudentName("Ann Lee              5 99"), "Ann Lee              ");

  struct Num {
    std::string field;
    int want;
  };
  // clang-format off
  for (const Num& c : std::vector<Num>{{"5 ", 5},    {" 5", 5},   {"05", 5},   {"12", 12},  {"  ", 0},
                                       {"X5", 0},    {"5X", 5},   {"-3", 0},   {"1 2", 12}, {"009", 9},
                                       {"\xff\x01", 0}, {"99", 99}, {"", 0}})
    EXPECT_EQ(FieldValue(c.field), c.want) << "[" << c.field << "]";
  // clang-format on
}

TEST(RecordFields, ListEntriesCarryTheKeysBehindHundredBlanks) {
  const std::string entry = StudentEntry(Stu("Ann Lee", "7 "));
  ASSERT_EQ(entry.size(), 123u);
  EXPECT_EQ(entry, std::string("Ann Lee") + std::string(14, ' ') + std::string(100, ' ') + "7 ");
  EXPECT_EQ(StudentEntryNumber(entry), 7);
  EXPECT_EQ(StudentEntryName(entry), "Ann Lee              ");

  ClassInfo cls;
  cls.name = std::string("Period 3 Algebra") + std::string(9, ' ');
  cls.numberField = "12";
  const std::string centry = ClassEntry(cls);
  ASSERT_EQ(centry.size(), 127u);
  EXPECT_EQ(centry, std::string("Period 3 Algebra") + std::string(9 + 100, ' ') + "12");
  EXPECT_EQ(ClassEntryNumber(centry), 12);
  EXPECT_EQ(ClassEntryName(centry), std::string("Period 3 Algebra") + std::string(9, ' '));

  NetworkStudent s;
  s.name = "Bo Diaz" + std::string(14, ' ');
  s.numberField = "4 ";
  s.password = "TUVWXY";
  const std::string nentry = NetworkStudentEntry(s);
  ASSERT_EQ(nentry.size(), 129u);
  EXPECT_EQ(nentry.substr(121, 2), "4 ");
  EXPECT_EQ(nentry.substr(123), "TUVWXY");
  EXPECT_EQ(NetworkStudentEntryNumber(nentry), 4);
}

// ---- Roster look-ups ---------------------------------------------------------------------------

TEST_F(FilesTest, LookUpsReadTheNumberField) {
  WriteAll(In("students.dat"), Stu("Ann", "1 ") + Stu("Bo", "3 ") + Stu("Cy", "3 ") + Stu("Di", "X4") + "partial");
  EXPECT_EQ(GetStudentName(3), "Bo" + std::string(19, ' '));  // the first of two
  EXPECT_EQ(GetStudentName(2), std::string(21, ' '));
  const auto names = LoadStudentNames();
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[1], "Ann" + std::string(18, ' '));
  EXPECT_EQ(names[3], "Bo" + std::string(19, ' '));
  EXPECT_EQ(names[0], "Di" + std::string(19, ' '));
  EXPECT_EQ(names[50], std::string(21, ' '));
}

TEST_F(FilesTest, ReadersCountWholeRecordsAndTheSignInRoundsAndAMissingFileStaysMissing) {
  EXPECT_TRUE(ReadStudentRecords().empty());
  EXPECT_TRUE(ReadResultBytes().empty());
  EXPECT_TRUE(Names(folder_).empty()) << "a read creates nothing";

  struct Size {
    std::size_t bytes;
    std::size_t whole, rounded;
  };
  const std::string two = Stu("Ann", "1 ") + Stu("Bo", "2 ");
  for (const Size& c : std::vector<Size>{
           {0, 0, 0}, {12, 0, 0}, {13, 0, 1}, {25, 1, 1}, {30, 1, 1}, {37, 1, 1}, {38, 1, 2}, {50, 2, 2}}) {
    WriteAll(In("STUDENTS.DAT"), two.substr(0, c.bytes));
    EXPECT_EQ(ReadStudentRecords().size(), c.whole) << c.bytes;
    // The sign-in reads the bytes as they stand and counts them rounded.
    const std::string bytes = ReadStudentBytes();
    EXPECT_EQ(bytes, two.substr(0, c.bytes));
    EXPECT_EQ(RoundedRecordCount(static_cast<long long>(bytes.size()), kStudentRecordLength),
              static_cast<long long>(c.rounded))
        << c.bytes;
  }
  EXPECT_EQ(Names(folder_), std::set<std::string>{"STUDENTS.DAT"});
}

// ---- Roster operations -------------------------------------------------------------------------

TEST_F(FilesTest, AddGivesTheSmallestFreeNumberRightAfterTheLastWholeRecord) {
  const FileResult first = FileAddStudent("Ann Lee");
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(ReadAll(In("students.dat")), "Ann Lee              1 99");

  const std::string roster = Stu("A", "1 ") + Stu("B", "2 ") + Stu("D", "4 ");
  WriteAll(In("students.dat"), roster + "half a rec");
  EXPECT_EQ(FileAddStudent("  Cy with a very long name").number, 3);
  EXPECT_EQ(FileAddStudent("Ed").number, 5);
  EXPECT_EQ(ReadAll(In("students.dat")), roster + "  Cy with a very long3 99" + "Ed                   5 99");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"students.dat"});
}

TEST_F(FilesTest, TheHundredthStudentIsRefusedAndNothingIsWritten) {
  std::string roster;
  for (int n = 99; n >= 1; --n) roster += Stu("S" + std::to_string(n), PadField(std::to_string(n), 2));
  WriteAll(In("students.dat"), roster);
  const FileResult r = FileAddStudent("One Too Many");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("99 students"), std::string::npos) << r.message;
  EXPECT_EQ(ReadAll(In("students.dat")), roster);

  // A number freed anywhere is used again.
  const std::string freed = roster.substr(0, 25 * 40) + Stu("S59", "X ") + roster.substr(25 * 41);
  WriteAll(In("students.dat"), freed);
  const FileResult again = FileAddStudent("Zed");
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.number, 59);
  EXPECT_EQ(ReadAll(In("students.dat")), freed + "Zed                  5999");
}

TEST_F(FilesTest, RenameChangesEveryRecordOfThatNumberAndNothingElse) {
  const std::string before = Stu("Ann", "1 ") + Stu("Bo", "3 ") + Stu("Cy", "2 ") + Stu("Bo again", " 3") + "Odd" +
                             std::string(18, ' ') + "3X77" + "tail";
  WriteAll(In("STUDENTS.DAT"), before);
  ASSERT_TRUE(FileEditStudent(3, "Robert Longername-Smith").ok);
  const std::string want = Stu("Ann", "1 ") + "Robert Longername-Smi3 99" + Stu("Cy", "2 ") +
                           "Robert Longername-Smi 399" + "Robert Longername-Smi3X77" + "tail";
  EXPECT_EQ(ReadAll(In("STUDENTS.DAT")), want);
  // The rename went through the scratch file, which ends empty.
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"STUDENTS.DAT", "students.tmp"}));
  EXPECT_EQ(ReadAll(In("students.tmp")), "");
}

TEST_F(FilesTest, DeleteOneKeepsTheOthersInOrderAndLeavesNoOldRecordsInTheScratchFile) {
  const std::string stale = Stu("Gone Student", "8 ") + Stu("Old Name", "9 ") + Stu("Older", "10");
  WriteAll(In("students.tmp"), stale);
  WriteAll(In("students.dat"), Stu("Ann", "1 ") + Stu("Bo", "3 ") + Stu("Cy", "2 ") + Stu("Bo two", "3 ") + "xyz");
  ASSERT_TRUE(FileDeleteStudent(3, 1).ok);
  EXPECT_EQ(ReadAll(In("students.dat")), Stu("Ann", "1 ") + Stu("Cy", "2 "));
  EXPECT_EQ(ReadAll(In("students.tmp")), "");
  // The stale copy, never sealed, is kept aside, not read back into the roster.
  EXPECT_EQ(ReadAll(In("students.tmp.set-aside")), stale);
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"students.dat", "students.tmp", "students.tmp.set-aside"}));

  // A number nobody has: same content.
  ASSERT_TRUE(FileDeleteStudent(42, 1).ok);
  EXPECT_EQ(ReadAll(In("students.dat")), Stu("Ann", "1 ") + Stu("Cy", "2 "));
  // Any other case does nothing.
  ASSERT_TRUE(FileDeleteStudent(1, 3).ok);
  EXPECT_EQ(ReadAll(In("students.dat")), Stu("Ann", "1 ") + Stu("Cy", "2 "));

  WriteAll(In("students.tmp"), stale);
  ASSERT_TRUE(FileDeleteStudent(0, 2).ok);
  EXPECT_EQ(ReadAll(In("students.dat")), "");
  EXPECT_EQ(ReadAll(In("students.tmp")), "");
  EXPECT_TRUE(fs::exists(In("students.dat")));
}

// ---- Erasing records ---------------------------------------------------------------------------

TEST_F(FilesTest, EraseOneStudentRemovesEveryRecordWithThatNumberWhateverItsClassOrTitle) {
  const std::vector<std::string> recs = {
      Rec(99, 5, "031524", 99, 13, 10, 9, 4), Rec(99, 2, "031524", 99, 14, 5, 4, 3),
      Rec(3, 5, "031624", 98, 0, 10, 7, 12),  Rec(99, 5, "031724", 99, 1, 3, 1, 2, "V3"),
      Rec(99, 50, "031724", 99, 2, 3, 3, 1),  Rec(99, 7, "031824", 99, 3, 6, 6, 5),
  };
  std::string file;
  for (const auto& r : recs) file += r;
  std::string oddKey = Rec(99, 0, "031924", 99, 4, 1, 1, 1);
  oddKey.replace(4, 2, "X5");  // reads as 0: not student 5's
  std::string spaced = Rec(99, 0, "031924", 99, 4, 2, 2, 2);
  spaced.replace(4, 2, " 5");  // reads as 5
  file += oddKey + spaced + "O4990";
  WriteAll(In("RECORDS.DAT"), file);
  WriteAll(In("records.tmp"), recs[0] + recs[2]);  // an earlier scratch copy with student 5's records

  ASSERT_TRUE(FileEraseRecords(5, 1).ok);
  EXPECT_EQ(ReadAll(In("RECORDS.DAT")), recs[1] + recs[4] + recs[5] + oddKey);
  EXPECT_EQ(ReadAll(In("records.tmp")), "");
  EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), recs[0] + recs[2]);
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"RECORDS.DAT", "records.tmp", "records.tmp.set-aside"}));

  // Nobody's records: the content stays.
  ASSERT_TRUE(FileEraseRecords(33, 1).ok);
  EXPECT_EQ(ReadAll(In("RECORDS.DAT")), recs[1] + recs[4] + recs[5] + oddKey);
  // Any other mode does nothing.
  ASSERT_TRUE(FileEraseRecords(2, 7).ok);
  EXPECT_EQ(ReadAll(In("RECORDS.DAT")), recs[1] + recs[4] + recs[5] + oddKey);

  WriteAll(In("records.tmp"), recs[1]);
  ASSERT_TRUE(FileEraseRecords(0, 2).ok);
  EXPECT_EQ(ReadAll(In("RECORDS.DAT")), "");
  EXPECT_EQ(ReadAll(In("records.tmp")), "");
}

TEST_F(FilesTest, ARecordsFileHeldByAnotherCopyIsReportedAndLeftAsItWas) {
  const std::string file = Rec(99, 5, "031524", 99, 13, 10, 9, 4) + Rec(99, 2, "031524", 99, 14, 5, 4, 3);
  WriteAll(In("records.dat"), file);
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::RecordFile f(25);
    const bool ok = f.Open(In("records.dat")) && f.Lock(platform::LockKind::Exclusive, 1000, [] {});
    (void)!::write(ready[1], ok ? "L" : "F", 1);
    char c;
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  const auto started = std::chrono::steady_clock::now();
  const FileResult r = FileEraseRecords(5, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(gFileLockWaitMs));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("in use by another copy"), std::string::npos) << r.message;
  std::string error;
  EXPECT_TRUE(ReadResultBytes(&error).empty());
  EXPECT_NE(error.find("in use by another copy"), std::string::npos) << error;
  (void)!::write(release[1], "x", 1);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(ReadAll(In("records.dat")), file);
}

// ---- A rewrite ended at every step --------------------------------------------------------------

using kwtest::InFreshProcess;
using kwtest::KillAtRewriteStep;
using kwtest::Report;

std::string Joined(const std::vector<std::string>& records) {
  std::string out;
  for (const auto& r : records) out += r;
  return out;
}

// The records file's whole records as the program reads them (ReadResultBytes), one by one.
std::vector<std::string> ResultRecordsRead(std::string* error = nullptr, std::string* notice = nullptr) {
  const std::string bytes = ReadResultBytes(error, notice);
  std::vector<std::string> records;
  constexpr std::size_t len = kRecordLength;
  for (std::size_t at = 0; at + len <= bytes.size(); at += len) records.push_back(bytes.substr(at, len));
  return records;
}

struct CutShort {
  const char* what;
  std::function<FileResult()> operation;
  std::string live, scratch;  // file names
  std::string before, after;
  // The next operation of another copy: a reader, then a writer that adds this record.
  std::function<std::vector<std::string>()> read;
  std::function<bool()> add;
  std::string addedToBefore, addedToAfter;  // what the addition writes, by the state it found
};

// Ends the operation at its first step, its second, ... until it runs through. After each cut a
// fresh process reads the file and then another adds to it: both must find it exactly as before
// or exactly as after, the same one, and the scratch file ends empty.
void RunCutShortAtEveryStep(const std::string& folder, const CutShort& c) {
  SCOPED_TRACE(c.what);
  std::set<std::string> stepsCut;
  bool finished = false;
  for (int n = 1; n <= 200 && !finished; ++n) {
    WriteAll(folder + "/" + c.live, c.before);
    fs::remove(folder + "/" + c.scratch);
    const auto [code, step] = InFreshProcess([&](int report) {
      KillAtRewriteStep(n, report);
      return c.operation().ok ? 0 : 1;
    });
    if (code == 0) {
      finished = true;
    } else {
      ASSERT_EQ(code, 128 + SIGKILL) << "cut at step " << n;
      stepsCut.insert(step);
    }
    const auto [readCode, seen] = InFreshProcess([&](int report) {
      Report(report, Joined(c.read()));
      return 0;
    });
    ASSERT_EQ(readCode, 0);
    EXPECT_TRUE(seen == c.before || seen == c.after) << "read after a cut at step " << n << " (" << step << ")";
    if (finished) {
      EXPECT_EQ(seen, c.after);
    }
    const auto [addCode, unused] = InFreshProcess([&](int) { return c.add() ? 0 : 1; });
    ASSERT_EQ(addCode, 0);
    const std::string bytes = ReadAll(folder + "/" + c.live);
    EXPECT_EQ(bytes, seen + (seen == c.after ? c.addedToAfter : c.addedToBefore))
        << "file after a cut at step " << n << " (" << step << ") and an addition";
    EXPECT_EQ(ReadAll(folder + "/" + c.scratch), "") << "cut at step " << n;
  }
  EXPECT_TRUE(finished);
  for (const std::string s :
       {"journal-empty", "journal-write", "journal-sync", "live-write", "live-truncate", "live-sync", "journal-clear"})
    if (s != "live-write" || !c.after.empty()) {
      EXPECT_TRUE(stepsCut.count(s)) << "never cut at " << s;
    }
}

TEST_F(FilesTest, ARewriteEndedAtAnyStepLeavesTheFileAsBeforeOrAsAfterForEveryCopy) {
  std::string records, kept;
  for (int i = 0; i < 12; ++i) {
    const int student = (i % 3 == 1 || i == 0) ? 5 : 10 + i;
    const std::string r = Rec(99, student, "0" + std::to_string(1 + i % 9) + "1524", 99, 1 + i, 10 + i, i, 3);
    records += r;
    if (student != 5) kept += r;
  }
  const std::string roster = Stu("Gone", "3 ") + Stu("Ann", "1 ") + Stu("Bo", "2 ") + Stu("Gone too", "3 ") +
                             Stu("Cy", "4 ") + Stu("Di", "5 ");
  const std::string rosterKept = Stu("Ann", "1 ") + Stu("Bo", "2 ") + Stu("Cy", "4 ") + Stu("Di", "5 ");
  const std::string renamed = Stu("Gone", "3 ") + Stu("Ann", "1 ") + Stu("Robert", "2 ") + Stu("Gone too", "3 ") +
                              Stu("Cy", "4 ") + Stu("Di", "5 ");
  const std::string added = Rec(99, 44, "040124", 99, 2, 3, 3, 1);
  const auto readRecords = [] { return ResultRecordsRead(); };
  const auto addRecord = [added] { return AppendRecord(added).ok; };
  const auto readRoster = [] { return ReadStudentRecords(); };
  const auto addStudent = [] { return FileAddStudent("Ed").ok; };
  const std::string ed6 = Stu("Ed", "6 ");  // the roster's numbers 1..5 are taken
  const std::vector<CutShort> cases = {
      {"erase one student's records", [] { return FileEraseRecords(5, 1); }, "RECORDS.DAT", "records.tmp", records,
       kept, readRecords, addRecord, added, added},
      {"erase all records", [] { return FileEraseRecords(0, 2); }, "records.dat", "RECORDS.TMP", records, "",
       readRecords, addRecord, added, added},
      {"delete one student", [] { return FileDeleteStudent(3, 1); }, "STUDENTS.DAT", "students.tmp", roster, rosterKept,
       readRoster, addStudent, ed6, Stu("Ed", "3 ")},
      {"delete all students", [] { return FileDeleteStudent(0, 2); }, "students.dat", "students.tmp", roster, "",
       readRoster, addStudent, ed6, Stu("Ed", "1 ")},
      {"rename a student", [] { return FileEditStudent(2, "Robert"); }, "students.dat", "STUDENTS.TMP", roster, renamed,
       readRoster, addStudent, ed6, ed6},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    RunCutShortAtEveryStep(folder_, c);
  }
}

TEST_F(FilesTest, AJournalThatWasNotSealedIsSetAsideAndASealedOneIsFinishedByTheNextCopy) {
  const std::string a = Rec(99, 1, "031524", 99, 1, 1, 1, 1), b = Rec(99, 2, "031524", 99, 2, 2, 2, 2);
  WriteAll(In("records.dat"), a + b);
  // Torn journals of every length: none is taken for a rewrite.
  std::string sealed;
  {
    gFileLockWaitMs = 400;
    const auto [code, step] = InFreshProcess([](int report) {
      KillAtRewriteStep(4, report);  // journal-empty, journal-write, journal-sync, then the first live write
      return FileEraseRecords(1, 1).ok ? 0 : 1;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_EQ(step, "live-write");
    sealed = ReadAll(In("records.tmp"));
    ASSERT_FALSE(sealed.empty());
  }
  // Cut short: never applied, and kept in the open (by the reader or the next writer) rather than
  // emptied.
  for (std::size_t cut = 0; cut < sealed.size(); ++cut) {
    for (const bool readFirst : {true, false}) {
      WriteAll(In("records.dat"), a + b);
      std::string torn = sealed.substr(0, cut);
      WriteAll(In("records.tmp"), torn);
      if (readFirst) {
        EXPECT_EQ(ReadResultBytes(), a + b) << cut;
      }
      ASSERT_TRUE(AppendRecord(a).ok);
      EXPECT_EQ(ReadAll(In("records.dat")), a + b + a) << cut;
      EXPECT_EQ(ReadAll(In("records.tmp")), "");
      EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), torn) << cut;
      EXPECT_EQ(fs::exists(In("records.tmp.set-aside")), cut > 0) << cut;
      fs::remove(In("records.tmp.set-aside"));
    }
  }
  // One changed byte anywhere: not sealed either.
  for (std::size_t at = 0; at < sealed.size(); ++at) {
    std::string bad = sealed;
    bad[at] = static_cast<char>(bad[at] ^ 0x20);
    WriteAll(In("records.dat"), a + b);
    WriteAll(In("records.tmp"), bad);
    EXPECT_EQ(ReadResultBytes(), a + b) << at;
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), bad) << at;
    fs::remove(In("records.tmp.set-aside"));
  }
  // The whole journal: every reader sees the rewrite done, the next writer finishes it.
  WriteAll(In("records.dat"), a + b);
  WriteAll(In("records.tmp"), sealed);
  EXPECT_EQ(ReadResultBytes(), b);
  EXPECT_EQ(ReadAll(In("records.dat")), a + b) << "a reader changes nothing";
  ASSERT_TRUE(FileEraseRecords(7, 1).ok);
  EXPECT_EQ(ReadAll(In("records.dat")), b);
  EXPECT_EQ(ReadAll(In("records.tmp")), "");
}

// ---- Files of any size and any writer ------------------------------------------------------------

constexpr long long k100GB = 100'000'000'000;

void MakeSparse(const std::string& path, long long size) {
  WriteAll(path, "");
  ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// A journal as a rewrite seals it: the new tail, then "KWJ1", from and size (little-endian), an
// FNV-1a checksum of the three, "KWJ1". Anyone can write one: its format is no secret.
std::string SealedJournal(const std::string& tail, std::uint64_t from, std::uint64_t size) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  std::string numbers;
  for (const std::uint64_t v : {from, size})
    for (int i = 0; i < 8; ++i) numbers.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  for (const char c : tail + numbers) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  std::string seal = "KWJ1" + numbers;
  for (int i = 0; i < 8; ++i) seal.push_back(static_cast<char>((h >> (8 * i)) & 0xff));
  return tail + seal + "KWJ1";
}

// In a fresh process: a read of the records, a result, and the records display, each said in a
// line of the report: "read <count> <error>", "append <ok>", "shown <rows>" or "said <message>".
std::string ReadAppendAndDisplay(const std::string& added) {
  const auto [code, report] = InFreshProcess([&](int fd) {
    platform::SetMsgBoxHandler([fd](const platform::MessageBoxRequest& m) {
      Report(fd, "said " + m.text + "\n");
      return platform::vbOK;
    });
    std::string error;
    const auto recs = ResultRecordsRead(&error);
    Report(fd, "read " + std::to_string(recs.size()) + " " + error + "\n");
    Report(fd, std::string("append ") + (AppendRecord(added).ok ? "ok" : "refused") + "\n");
    LoadLessonNames();
    FillRecordDisplay(-1);
    if (gRecordCount > 0) Report(fd, "shown " + std::to_string(gRecordCount) + "\n");
    return 0;
  });
  EXPECT_EQ(code, 0) << report;
  return report;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(FilesTest, FilesFarLargerThanAnyHonestOneAreRefusedByNameAndSizeAndTheProgramGoesOn) {
  const std::string a = Rec(99, 1, "031524", 99, 1, 5, 4, 2), b = Rec(99, 2, "031524", 99, 2, 6, 6, 3);
  const std::string added = Rec(99, 3, "041524", 99, 3, 3, 3, 1);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<std::string()> read;  // the error of the file's own reader
    const char* said;                   // what that reader says of the file
    bool recordsRead;                   // the records file itself is fine
  };
  const auto recordsError = [] {
    std::string e;
    ReadResultBytes(&e);
    return e;
  };
  const std::vector<Case> cases = {
      {"records file of 100 GB", [&] { MakeSparse(In("records.dat"), k100GB); }, recordsError,
       "The file records.dat was not read: it holds 4,000,000,000 records; such a file holds at most 1,000,000. It "
       "was left as it is. Only erasing the records of all students (in Managing Student Records) can bring it under "
       "that.",
       false},
      {"roster of 100 GB", [&] { MakeSparse(In("STUDENTS.DAT"), k100GB); },
       [] {
         std::string e;
         ReadStudentRecords(&e);
         return e + "|" + FileAddStudent("Ann").message;
       },
       "The file students.dat was not read: it holds 4,000,000,000 records; such a file holds at most 100,000. It was "
       "left as it is. Only deleting all students (\"Erase All Students\" in Managing Student Names) can bring it "
       "under that, and that erases the records of all students in records.dat too: to keep them, first copy "
       "records.dat out of the data folder.",
       true},
      {"class list of 100 GB", [&] { MakeSparse(In("classes.dat"), k100GB); },
       [] {
         std::string e;
         ReadClasses(&e);
         return e;
       },
       "The file classes.dat was not read: it holds 3,125,000,000 records; such a file holds at most 100,000. It was "
       "left as it is. This program only reads it: the teacher can bring it under that with the teacher tool that "
       "writes the class and student lists.",
       true},
      {"network roster of 100 GB", [&] { MakeSparse(In("students.dat"), k100GB); },
       [] {
         std::string e;
         ReadNetworkStudents(3, &e);
         return e;
       },
       "The file students.dat was not read: it is 100,000,000,000 bytes, 3,225,806,451 records and 19 bytes more; "
       "such a file holds at most 100,000 records. It was left as it is. This program only reads it: the teacher can "
       "bring it under that with the teacher tool that writes the class and student lists.",
       true},
      {"journal whose seal claims 100 GB", [&] { WriteAll(In("records.tmp"), SealedJournal(b, k100GB - 25, k100GB)); },
       recordsError, "", true},
      {"journal of 100 GB", [&] { MakeSparse(In("records.tmp"), k100GB); }, recordsError, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), a + b);
    c.make();
    const auto [code, error] = InFreshProcess([&](int fd) {
      Report(fd, c.read());
      return 0;
    });
    ASSERT_EQ(code, 0);
    if (*c.said) {
      EXPECT_TRUE(Has(error, c.said)) << error;
    } else {
      EXPECT_EQ(error, "");
    }
    const std::string seen = ReadAppendAndDisplay(added);
    // No result goes where no reader would show it.
    EXPECT_TRUE(Has(seen, c.recordsRead ? "append ok" : "append refused")) << seen;
    if (c.recordsRead) {
      EXPECT_TRUE(Has(seen, "read 2 \n")) << seen;
      EXPECT_TRUE(Has(seen, "shown 3\n")) << seen;
      EXPECT_EQ(ReadAll(In("records.dat")), a + b + added);
    } else {
      EXPECT_TRUE(Has(seen, "said " + std::string(c.said))) << seen;
      EXPECT_FALSE(Has(seen, "shown")) << seen;
      EXPECT_EQ(fs::file_size(In("records.dat")), static_cast<std::uintmax_t>(k100GB));
    }
  }
  // Erasing one student's records from a file far too large to hold is refused by name and size and
  // changes nothing; erasing all reads nothing and brings it back to nothing.
  MakeSparse(In("records.dat"), k100GB);
  const FileResult one = FileEraseRecords(1, 1);
  EXPECT_FALSE(one.ok);
  EXPECT_EQ(one.message,
            "The records could not be erased: records.dat holds 4,000,000,000 records; such a file holds at most "
            "1,000,000. Only erasing the records of all students (in Managing Student Records) can bring it under "
            "that.");
  EXPECT_EQ(fs::file_size(In("records.dat")), static_cast<std::uintmax_t>(k100GB));
  const FileResult all = FileEraseRecords(0, 2);
  EXPECT_TRUE(all.ok) << all.message;
  EXPECT_EQ(fs::file_size(In("records.dat")), 0u);
}

// Runs body in a forked process as the ordinary user 65534 (nobody); its exit code.
int AsAnotherUser(const std::function<int()>& body) {
  return InFreshProcess([&](int) {
           if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
           return body();
         })
      .first;
}

// A new file of the given bytes, written by user 65534 as a student's copy of the program would;
// 0 when it was written.
int WriteAsAnotherUser(const std::string& path, const std::string& bytes) {
  return AsAnotherUser([&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return written && ::close(fd) == 0 ? 0 : 1;
  });
}

// In a shared folder (sticky, every student may add files), another user's journal changes
// records.dat only when that user may change records.dat anyway: a crashed erase by a student of a
// file every student may write is finished; a sealed journal written by one who may not is never
// applied: the first look that may move it sets it aside and says so, and the results go on.
TEST_F(FilesTest, AJournalIsHonouredOnlyWhenItsWriterMayChangeTheRecordsFileItself) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string records, kept;
  for (int i = 0; i < 30; ++i) {
    const std::string r = Rec(99, i % 3 == 0 ? 5 : 6, "031524", 99, 1 + i % 9, 10, i % 10, 2);
    records += r;
    if (i % 3 != 0) kept += r;
  }
  const std::string added = Rec(99, 7, "041524", 99, 3, 3, 3, 1);
  const std::string forged = Rec(99, 6, "010124", 99, 1, 99, 99, 1);
  struct Case {
    const char* what;
    mode_t mode;
    gid_t group;
    bool honoured;
  };
  const Case cases[] = {{"records.dat that every user may write", 0666, 0, true},
                        {"records.dat that the student's group may write", 0664, 65534, true},
                        {"records.dat that only its owner may write", 0644, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder_.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), records);
    ASSERT_EQ(::chown(In("records.dat").c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    std::string journal;
    if (c.honoured) {
      // The student's own erase, cut short once its journal is sealed.
      EXPECT_EQ(AsAnotherUser([] {
                  KillAtRewriteStep(4, -1);  // journal-empty, journal-write, journal-sync, then the first live write
                  return FileEraseRecords(5, 1).ok ? 0 : 1;
                }),
                128 + SIGKILL);
      journal = ReadAll(In("records.tmp"));
    } else {
      journal = SealedJournal(forged, 0, 25);  // 29 of 30 records gone, one forged
      EXPECT_EQ(WriteAsAnotherUser(In("records.tmp"), journal), 0);
    }
    struct stat st {};
    ASSERT_EQ(::stat(In("records.tmp").c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, 65534u);
    ASSERT_FALSE(journal.empty());

    const std::string seen = ReadAppendAndDisplay(added);
    if (c.honoured) {
      EXPECT_TRUE(Has(seen, "append ok")) << seen;
      EXPECT_TRUE(Has(seen, "read 20 \n")) << seen;
      EXPECT_TRUE(Has(seen, "shown 21\n")) << seen;
      EXPECT_FALSE(Has(seen, "said")) << seen;
      EXPECT_EQ(ReadAll(In("records.dat")), kept + added);
      EXPECT_EQ(ReadAll(In("records.tmp")), "");
      continue;
    }
    // Never applied, whatever its permissions or records.dat's become: the first look that may move it
    // (the teacher's, here) sets it aside, so nothing waits on it.
    EXPECT_TRUE(Has(seen, "read 30 \n")) << seen;
    EXPECT_TRUE(Has(seen, "append ok\n")) << seen;
    EXPECT_TRUE(Has(seen, "shown 31\n")) << seen;
    EXPECT_TRUE(Has(seen,
                    "said The file records.tmp.set-aside in the data folder holds a change of records.dat, written by "
                    "another user (nobody), who may not change records.dat: the program never applies such a change, "
                    "and set it aside under that name. Remove records.tmp.set-aside once you have looked at it.\n"))
        << seen;
    EXPECT_EQ(ReadAll(In("records.dat")), records + added);
    EXPECT_FALSE(fs::exists(In("records.tmp")));
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), journal);
    const FileResult erased = FileEraseRecords(5, 1);
    EXPECT_TRUE(erased.ok) << erased.message;
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), journal);
  }
}

// Runs body in a fresh process as the ordinary user 65534 (nobody), a student at a shared computer;
// its exit code and what it reported.
std::pair<int, std::string> AsStudent(const std::function<int(int report)>& body) {
  return InFreshProcess([&](int report) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
      return 2;
    return body(report);
  });
}

// The result of an append as a line: "stored", or the message of the refusal.
std::string Stored(const AppendResult& r) { return r.ok ? "stored" : r.message; }

// In a fresh process, the records display as the teacher opens it: "said <message>" for every
// message, then "shown <rows>".
std::string TeacherOpensTheRecords() {
  const auto [code, report] = InFreshProcess([](int fd) {
    platform::SetMsgBoxHandler([fd](const platform::MessageBoxRequest& m) {
      Report(fd, "said " + m.text + "\n");
      return platform::vbOK;
    });
    LoadLessonNames();
    FillRecordDisplay(-1);
    Report(fd, "shown " + std::to_string(gRecordCount) + "\n");
    return 0;
  });
  EXPECT_EQ(code, 0) << report;
  return report;
}

// The journal a teacher's erase of student 5's records leaves when it is ended while writing it:
// the first half of what it would have sealed. Written by the teacher (root) with the mode the
// program gives it.
std::string TeachersCutShortJournal(const std::string& folder) {
  const auto [code, step] = InFreshProcess([](int report) {
    KillAtRewriteStep(4, report);  // journal-empty, journal-write, journal-sync, then the first live write
    return FileEraseRecords(5, 1).ok ? 0 : 1;
  });
  EXPECT_EQ(code, 128 + SIGKILL);
  EXPECT_EQ(step, "live-write");
  const std::string path = folder + "/records.tmp";
  const std::string sealed = ReadAll(path);
  EXPECT_GT(sealed.size(), 64u);
  EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(sealed.size() / 2)), 0);
  return sealed.substr(0, sealed.size() / 2);
}

const char* const kSetAsideTold =
    "said The file records.tmp.set-aside in the data folder holds a change of records.dat that was cut short or "
    "does not fit it; it was not applied and was set aside under that name. Remove records.tmp.set-aside once you "
    "have looked at it.\n";

// Where students may write records.dat but not move the teacher's files (a sticky shared folder, or
// one only the teacher may change), a teacher's erase cut short while it wrote its journal keeps no
// student's result out: the journal never changed records.dat, so the student's copy leaves it where
// it is and stores the result. The teacher's next look at the records sets it aside and says so.
// A journal the student may not even read might be sealed, the file between two steps of the
// erase: then the result waits, and the refusal says which file could not be read and why.
TEST_F(FilesTest, AStudentsResultIsStoredPastATeachersCutShortJournalAndTheTeachersNextLookSetsItAside) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string records;
  for (int i = 0; i < 12; ++i) records += Rec(99, i % 3 == 0 ? 5 : 6, "031524", 99, 1 + i % 9, 10, i % 10, 2);
  const std::string result = Rec(99, 7, "041524", 99, 3, 3, 3, 1);
  struct Case {
    const char* what;
    mode_t folder;
    mode_t journal;  // 0: as the teacher's copy left it
    bool stored;
  };
  const Case cases[] = {
      {"a sticky shared folder", 01777, 0, true},
      {"a sticky shared folder, the journal only the teacher may write", 01777, 0644, true},
      {"a folder only the teacher may change", 0755, 0, true},
      {"a journal the student may not read", 01777, 0600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder_.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), records);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
    const std::string torn = TeachersCutShortJournal(folder_);
    struct stat st {};
    ASSERT_EQ(::stat(In("records.tmp").c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u) << "the journal takes records.dat's mode";
    if (c.journal) {
      ASSERT_EQ(::chmod(In("records.tmp").c_str(), c.journal), 0);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), c.folder), 0);

    const auto [code, said] = AsStudent([&](int fd) {
      Report(fd, Stored(AppendRecord(result)));
      return 0;
    });
    ASSERT_EQ(code, 0) << said;
    EXPECT_EQ(ReadAll(In("records.tmp")), torn);
    EXPECT_FALSE(fs::exists(In("records.tmp.set-aside")));
    if (c.stored) {
      EXPECT_EQ(said, "stored");
      EXPECT_EQ(ReadAll(In("records.dat")), records + result);
    } else {
      EXPECT_EQ(said,
                "Your result could not be saved in the records file (records.tmp in the data folder " +
                    platform::PathText(gDataPath) +
                    " may hold a change of records.dat cut short and still to be finished, and the program may not "
                    "read it: permission denied). The teacher can let it be finished: let every user who may write "
                    "records.dat read and write records.tmp too (give it the group and permissions of records.dat; "
                    "only root may). "
                    "The program tries again to save it with the next result and when the program ends. Until then "
                    "it is only in this session's list, which is lost when the program ends.");
      EXPECT_EQ(ReadAll(In("records.dat")), records);
    }

    const std::string seen = TeacherOpensTheRecords();
    EXPECT_EQ(seen, std::string(kSetAsideTold) + "shown " + std::to_string(c.stored ? 13 : 12) + "\n");
    EXPECT_FALSE(fs::exists(In("records.tmp")));
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), torn);
    if (!c.stored) {
      const auto [again, stored] = AsStudent([&](int fd) {
        Report(fd, Stored(AppendRecord(result)));
        return 0;
      });
      EXPECT_EQ(again, 0);
      EXPECT_EQ(stored, "stored");
      EXPECT_EQ(ReadAll(In("records.dat")), records + result);
    }
  }
}

// A copy that may not move a journal goes past it only where it can never be applied: cut short,
// far too large to be one, or claiming what no file of records could take. An earlier version's sealed
// change that starts beyond the end is of a file this one cannot be; since the file might grow to where
// it could be, it is copied aside and emptied (this copy may write it). Otherwise the copy refuses,
// naming the journal and why: an erase would write over it; a sealed one it may not empty would be
// finished again over the result. Nothing else is changed.
TEST_F(FilesTest, AJournalACopyMayNotMoveOrEmptyIsPassedOnlyWhereItCanNeverApplyAndNamedInEveryRefusal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string records;
  for (int i = 0; i < 12; ++i) records += Rec(99, i % 3 == 0 ? 5 : 6, "031524", 99, 1 + i % 9, 10, i % 10, 2);
  const std::string result = Rec(99, 7, "041524", 99, 3, 3, 3, 1);
  const std::string where = " in the data folder " + platform::PathText(gDataPath);
  const std::string later =
      ". The program tries again to save it with the next result and when the program ends. Until then it is only "
      "in this session's list, which is lost when the program ends.";
  struct Case {
    const char* what;
    std::function<std::string()> journal;
    mode_t mode;
    bool erase;  // an erase of one student's records rather than a result
    std::string said;
    long long sparse = 0;  // the journal is a sparse file of this size instead
    bool copied = false;   // copied aside, and emptied
  };
  const std::vector<Case> cases = {
      {"a result past a journal far too large to be one", [] { return std::string(); }, 0666, false, "stored", k100GB},
      {"a result past a sealed journal that starts inside a record", [&] { return SealedJournal(result, 13, 38); },
       0666, false, "stored"},
      {"an erase past a journal cut short", [&] { return TeachersCutShortJournal(folder_); }, 0666, true,
       "The records could not be erased (the file records.tmp in the data folder holds a change of records.dat that "
       "was cut short or does not fit it, and the program may not set it aside: permission denied). Remove "
       "records.tmp from the data folder once you have looked at it (only root may), then try again."},
      {"a result past a sealed journal that starts beyond the end",
       [&] { return SealedJournal(result, 100 * 25, 101 * 25); }, 0666, false, "stored", 0, true},
      {"a result past a sealed journal the student may not empty",
       [&] { return SealedJournal(records.substr(25), 0, records.size() - 25); }, 0644, false,
       "Your result could not be saved in the records file (a change of records.dat cut short is still to be finished "
       "from records.tmp" +
           where +
           ", which the program may not write: permission denied). The teacher can let it be finished: let every user "
           "who may write records.dat read and write records.tmp too (give it the group and permissions of "
           "records.dat; only root may)" +
           later},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder_.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), records);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
    const std::string journal = c.journal();
    if (c.sparse) MakeSparse(In("records.tmp"), c.sparse);
    if (!fs::exists(In("records.tmp"))) WriteAll(In("records.tmp"), journal);
    ASSERT_EQ(::chmod(In("records.tmp").c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    const auto [code, said] = AsStudent([&](int fd) {
      if (!c.erase) {
        Report(fd, Stored(AppendRecord(result)));
      } else {
        const FileResult r = FileEraseRecords(5, 1);
        Report(fd, r.ok ? "erased" : r.message);
      }
      return 0;
    });
    ASSERT_EQ(code, 0) << said;
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(ReadAll(In("records.dat")), records + (c.said == "stored" ? result : ""));
    if (c.sparse) {
      EXPECT_EQ(fs::file_size(In("records.tmp")), static_cast<std::uintmax_t>(c.sparse));
    } else {
      EXPECT_EQ(ReadAll(In("records.tmp")), c.copied ? "" : journal);
    }
    if (c.copied) {
      EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), journal);
      EXPECT_EQ(Names(folder_), (std::set<std::string>{"records.dat", "records.tmp", "records.tmp.set-aside"}));
    } else {
      EXPECT_EQ(Names(folder_), (std::set<std::string>{"records.dat", "records.tmp"}));
    }
  }
}

// A journal is a file of its own in the data folder. A records.tmp or students.tmp that is also a
// name of a file elsewhere (a hard link) is never written through, moved or given another mode. One
// that holds nothing to apply is passed as anything else put in a journal's place, and a rewrite,
// which would write it, is refused naming it. One sealed holds a change still due: readers see the
// file as the change will leave it, and nothing is added or changed until it is finished, each
// refusal naming it and what the teacher can do.
TEST_F(FilesTest, AJournalThatIsAlsoANameOfAFileElsewhereIsNeverWrittenThroughOrMovedAndASealedOneWaits) {
  QTemporaryDir elsewhere;
  const std::string outside = elsewhere.path().toStdString() + "/kept";
  const std::string a = Rec(99, 1, "031524", 99, 1, 1, 1, 1), b = Rec(99, 2, "031524", 99, 2, 2, 2, 2);
  const std::string added = Rec(99, 3, "041524", 99, 3, 3, 3, 3);
  const std::string ann = Stu("Ann", "1 "), bo = Stu("Bo", "2 ");
  const std::string linked =
      " in the data folder is also a name of a file elsewhere (a hard link), which the program never writes through";
  const auto due = [](const std::string& live, const std::string& scratch) {
    return "a change of " + live + " cut short is still to be finished from " + scratch + " in the data folder " +
           platform::PathText(gDataPath) +
           ", which is also a name of a file elsewhere (a hard link): the program never writes through such a file). "
           "To let it be finished, remove that other name of " +
           scratch + " (a backup that links files instead of copying them leaves one), or replace " + scratch +
           " by a copy of itself that keeps its permissions (made with cp -p).";
  };
  struct Operation {
    const char* what;
    bool roster;
    std::function<std::string()> run;
    std::string said;        // "ok", or the refusal
    std::string saidSealed;  // the same past a sealed journal
  };
  const std::vector<Operation> operations = {
      {"a result", false, [&] { return AppendRecord(added).ok ? std::string("ok") : "refused"; }, "ok", "refused"},
      {"a read of the records", false, [] { return ReadResultBytes(); }, a + b, b},
      {"an erase", false,
       [] {
         const FileResult r = FileEraseRecords(1, 1);
         return r.ok ? std::string("ok") : r.message;
       },
       "The records could not be erased (the working copy of records.dat" + linked +
           "). Remove records.tmp from the data folder (what it holds was never applied, and its other name keeps "
           "it), then try again.",
       "The records could not be erased (" + due("records.dat", "records.tmp")},
      {"a student added", true, [] { return FileAddStudent("Cy").ok ? std::string("ok") : "refused"; }, "ok",
       "refused"},
      {"a read of the roster", true, [] { return Joined(ReadStudentRecords()); }, ann + bo, bo},
      {"a student deleted", true,
       [] {
         const FileResult r = FileDeleteStudent(1, 1);
         return r.ok ? std::string("ok") : r.message;
       },
       "The student could not be deleted (the working copy of students.dat" + linked +
           "). Remove students.tmp from the data folder (what it holds was never applied, and its other name keeps "
           "it), then try again.",
       "The student could not be deleted (" + due("students.dat", "students.tmp")},
  };
  struct Content {
    const char* what;
    bool roster;
    std::string bytes;
    bool sealed;
  };
  const std::vector<Content> contents = {
      {"empty", false, "", false},
      {"cut short", false, SealedJournal(b, 0, 25).substr(0, 30), false},
      {"sealed", false, SealedJournal(b, 0, 25), true},
      {"a sealed roster change", true, SealedJournal(bo, 0, 25), true},
  };
  for (const Content& content : contents) {
    for (const Operation& op : operations) {
      if (op.roster != content.roster && !content.bytes.empty()) continue;
      SCOPED_TRACE(std::string(content.what) + ", " + op.what);
      for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
      WriteAll(In("records.dat"), a + b);
      WriteAll(In("students.dat"), ann + bo);
      WriteAll(outside, content.bytes);
      ASSERT_EQ(::chmod(outside.c_str(), 0600), 0);
      const std::string scratch = op.roster ? "students.tmp" : "records.tmp";
      ASSERT_EQ(::link(outside.c_str(), In(scratch).c_str()), 0);
      const auto [code, said] = InFreshProcess([&](int fd) {
        Report(fd, op.run());
        return 0;
      });
      ASSERT_EQ(code, 0);
      EXPECT_EQ(said, content.sealed ? op.saidSealed : op.said);
      EXPECT_EQ(ReadAll(In("records.dat")), a + b + (op.said == "ok" && !content.sealed && !op.roster ? added : ""));
      struct stat st {};
      ASSERT_EQ(::stat(outside.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
      EXPECT_EQ(st.st_nlink, 2u) << "no other name given to it";
      EXPECT_TRUE(ReadAll(outside) == content.bytes);
      EXPECT_EQ(Names(folder_), (std::set<std::string>{"records.dat", "students.dat", scratch}));
    }
  }
}

// The notice of journals set aside stays short whatever the folder holds: the journal this copy set
// aside is named; other files of such names (planted, or left by other copies and earlier days) are
// counted with the first few and never said to be set aside by the program. Where every name is
// taken, the journal stays, and the notice says so rather than claim it was moved; a result is still
// stored past it, and an erase says what is in the way.
TEST_F(FilesTest, TheSetAsideNoticeNamesWhatThisCopySetAsideAndCountsAnyOtherSuchNames) {
  const std::string a = Rec(99, 1, "031524", 99, 1, 1, 1, 1), b = Rec(99, 2, "031524", 99, 2, 2, 2, 2);
  const std::string added = Rec(99, 3, "041524", 99, 3, 3, 3, 3);
  const std::string torn = SealedJournal(b, 0, 25).substr(0, 40);
  const auto setAside = [](const std::string& name) {
    return "The file " + name +
           " in the data folder holds a change of records.dat that was cut short or does not fit "
           "it; it was not applied and was set aside under that name. Remove " +
           name + " once you have looked at it.";
  };
  struct Case {
    const char* what;
    std::vector<std::string> planted;
    std::string notice;
    std::string movedTo;  // empty: nowhere
  };
  std::vector<std::string> many, every{"records.tmp.set-aside"};
  for (int n = 1000; n < 11000; ++n) many.push_back("records.tmp.set-aside-" + std::to_string(n));
  for (int n = 2; n <= 999; ++n) every.push_back("records.tmp.set-aside-" + std::to_string(n));
  const std::vector<Case> cases = {
      {"10,000 other names", many,
       setAside("records.tmp.set-aside") +
           "\r\n\r\nThe data folder also holds 10,000 files with names the program gives to set-aside changes of "
           "records.dat: records.tmp.set-aside-1000, records.tmp.set-aside-10000, records.tmp.set-aside-10001 and "
           "9,997 more. The program never applies such a file; remove them once you have looked at them.",
       "records.tmp.set-aside"},
      {"one other name",
       {"records.tmp.set-aside"},
       setAside("records.tmp.set-aside-2") +
           "\r\n\r\nThe data folder also holds a file with a name the program gives to set-aside changes of "
           "records.dat: records.tmp.set-aside. The program never applies such a file; remove it once you have looked "
           "at it.",
       "records.tmp.set-aside-2"},
      {"every name taken", every,
       "The file records.tmp in the data folder holds a change of records.dat that was cut short or does not fit it; "
       "it was not applied and is left as it is, since the program could not set it aside: all 999 names for one set "
       "aside are taken. Remove records.tmp once you have looked at it (anyone who may write the data folder may)."
       "\r\n\r\nThe data folder also holds 999 files with names the program gives to set-aside changes of "
       "records.dat: records.tmp.set-aside, records.tmp.set-aside-10, records.tmp.set-aside-100 and 996 more. The "
       "program never applies such a file; remove them once you have looked at them.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), a + b);
    WriteAll(In("records.tmp"), torn);
    for (const std::string& name : c.planted) WriteAll(In(name), "planted");
    const auto [code, report] = InFreshProcess([](int fd) {
      for (int i = 0; i < 2; ++i) {
        std::string error, notice;
        const auto got = ResultRecordsRead(&error, &notice);
        Report(fd, "read " + std::to_string(got.size()) + " " + error + "|" + notice + "\n");
      }
      return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(report, "read 2 |" + c.notice + "\nread 2 |\n");
    EXPECT_LT(report.size(), 1200u);
    for (const std::string& name : c.planted) ASSERT_EQ(ReadAll(In(name)), "planted") << name;
    if (!c.movedTo.empty()) {
      EXPECT_EQ(ReadAll(In(c.movedTo)), torn);
      EXPECT_FALSE(fs::exists(In("records.tmp")));
      continue;
    }
    EXPECT_EQ(ReadAll(In("records.tmp")), torn);
    const auto [stored, said] = InFreshProcess([&](int fd) {
      Report(fd, AppendRecord(added).ok ? "stored\n" : "refused\n");
      const FileResult r = FileEraseRecords(1, 1);
      Report(fd, r.ok ? "erased" : r.message);
      return 0;
    });
    ASSERT_EQ(stored, 0);
    EXPECT_EQ(said,
              "stored\nThe records could not be erased (the file records.tmp in the data folder holds a change of "
              "records.dat that was cut short or does not fit it, and the program could not set it aside: all 999 "
              "names for one set aside are taken). Remove records.tmp from the data folder once you have looked at it "
              "(anyone who may write the data folder may), then try again.");
    EXPECT_EQ(ReadAll(In("records.dat")), a + b + added);
    EXPECT_EQ(ReadAll(In("records.tmp")), torn);
  }
}

template <class Form>
Form* Showing() {
  return dynamic_cast<Form*>(QApplication::activeModalWidget());
}

using Listed = std::vector<std::string>;

Listed Items(const QListWidget* list) {
  Listed items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// When the form comes up: notes what its list shows, then clicks the button.
template <class Form>
void ListThenClick(kwtest::ScriptedStudent& teacher, std::vector<Listed>& listings, QListWidget* Form::*list,
                   QPushButton* Form::*button) {
  teacher.When([] { return Showing<Form>() != nullptr; },
               [&listings, list, button] {
                 Form* f = Showing<Form>();
                 listings.push_back(Items(f->*list));
                 kwtest::ClickAt(f->*button);
               });
}

// The roster as the records: a forged students.tmp of another user, who may not change students.dat,
// is never applied; wherever the roster is first read (at the sign-in, in the records manager's list, in
// the roster editor), that look sets it aside and the teacher is told in the records' words, once; a
// rename then goes ahead.
TEST_F(FilesTest, AForeignRosterJournalIsToldWhereverTheRosterIsRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string roster = Stu("Ann", "1 ") + Stu("Bo", "2 ");
  const std::string sealed = SealedJournal(Stu("Mallory", "1 "), 0, 25);  // the roster is Mallory alone
  struct Forged {
    const char* what;
    std::string journal;
    std::string told;
  };
  const std::vector<Forged> forgeries = {
      {"sealed", sealed,
       "The file students.tmp.set-aside in the data folder holds a change of students.dat, written by another user "
       "(nobody), who may not change students.dat: the program never applies such a change, and set it aside under "
       "that name. Remove students.tmp.set-aside once you have looked at it."},
      {"cut short", sealed.substr(0, sealed.size() - 1),
       "The file students.tmp.set-aside in the data folder holds a change of students.dat that was cut short or does "
       "not fit it, written by another user (nobody), who may not change students.dat; it was not applied and was set "
       "aside under that name. Remove students.tmp.set-aside once you have looked at it."},
  };
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<void(kwtest::ScriptedStudent&, std::vector<Listed>&)> act;
    std::vector<Listed> listings;
    std::string after;  // students.dat then
  };
  const std::vector<Case> cases = {
      {"sign-in",
       [] {
         records::ShowSingleUserSignIn({[] {}, [] {}});
       },
       [](kwtest::ScriptedStudent& teacher, std::vector<Listed>& listings) {
         ListThenClick(teacher, listings, &records::FrmLogin::lstStudents, &records::FrmLogin::cmdSkip);
       },
       {{"Ann", "Bo"}},
       roster},
      {"records manager",
       [] { records::ShowRecordsManager(); },
       [](kwtest::ScriptedStudent& teacher, std::vector<Listed>& listings) {
         ListThenClick(teacher, listings, &records::FrmRecords::lstStudents, &records::FrmRecords::cmdMenu);
       },
       {{"Ann", "Bo"}},
       roster},
      {"roster editor, a rename",
       [] { records::ShowRosterEditor(); },
       [](kwtest::ScriptedStudent& teacher, std::vector<Listed>& listings) {
         teacher
             .When([] { return Showing<records::FrmStudents>() != nullptr; },
                   [&listings] {
                     records::FrmStudents* f = Showing<records::FrmStudents>();
                     listings.push_back(Items(f->lstStudents));
                     const QList<QListWidgetItem*> bo = f->lstStudents->findItems("Bo", Qt::MatchExactly);
                     ASSERT_EQ(bo.size(), 1);
                     kwtest::ClickAt(f->lstStudents->viewport(), f->lstStudents->visualItemRect(bo.front()).center());
                     kwtest::ClickAt(f->cmdStudent[2]);
                   })
             .When([] { return Showing<QInputDialog>() != nullptr; },
                   [] {
                     Showing<QInputDialog>()->setTextValue("Robert");
                     Showing<QInputDialog>()->accept();
                   });
         // The list as it was read anew after the rename.
         ListThenClick(teacher, listings, &records::FrmStudents::lstStudents, &records::FrmStudents::cmdMenu);
       },
       {{"Ann", "Bo"}, {"Ann", "Robert"}},
       Stu("Ann", "1 ") + Stu("Robert", "2 ")},
  };
  for (const Forged& forged : forgeries) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(forged.what) + ", " + c.what);
      ::chmod(folder_.c_str(), 0700);
      for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
      WriteAll(In("students.dat"), roster);
      ASSERT_EQ(::chmod(In("students.dat").c_str(), 0644), 0);
      ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
      ASSERT_EQ(WriteAsAnotherUser(In("students.tmp"), forged.journal), 0);
      struct stat st {};
      ASSERT_EQ(::stat(In("students.tmp").c_str(), &st), 0);
      ASSERT_EQ(st.st_uid, 65534u);
      ResetRunState();
      gDataPath = folder_ + "/";
      kwtest::Seams seams;
      std::vector<Listed> listings;
      kwtest::ScriptedStudent teacher;
      c.act(teacher, listings);
      c.open();
      ASSERT_TRUE(teacher.Finished());
      EXPECT_EQ(listings, c.listings);
      std::vector<std::string> said;
      for (const platform::MessageBoxRequest& m : seams.messages) said.push_back(m.text);
      EXPECT_EQ(said, std::vector<std::string>{forged.told});
      EXPECT_EQ(ReadAll(In("students.dat")), c.after);
      EXPECT_EQ(ReadAll(In("students.tmp.set-aside")), forged.journal);
    }
  }
}

// ---- Erasing while others append ----------------------------------------------------------------

TEST_F(FilesTest, AppendsOfOtherProcessesDuringErasesAllLandWhole) {
  constexpr int kWriters = 4, kEach = 60, kErases = 15;
  gFileLockWaitMs = kFileLockWaitMs;  // every erase must get the file
  std::string initial, keptInitial;
  for (int i = 0; i < 40; ++i) {
    const std::string r = Rec(99, i % 2 ? 5 : 7, "0315" + Two(i), 99, 1 + i % kProblemTypeCount, i, i / 2, 1);
    initial += r;
    if (i % 2 == 0) keptInitial += r;
  }
  WriteAll(In("records.dat"), initial);
  // Each writer's records name the writer (student 20 + w) and their order (attempted).
  const auto record = [](int w, int seq) { return Rec(99, 20 + w, "040124", 99, 1, seq, 0, w); };

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> pids;
  for (int w = 0; w <= kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char c;
      (void)!::read(go[0], &c, 1);  // all start together
      int failures = 0;
      if (w == kWriters) {
        for (int e = 0; e < kErases; ++e) failures += FileEraseRecords(5, 1).ok ? 0 : 1;
      } else {
        for (int s = 1; s <= kEach; ++s) failures += AppendRecord(record(w, s)).ok ? 0 : 1;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    pids.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);  // end of file: go
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const std::string bytes = ReadAll(In("records.dat"));
  ASSERT_EQ(bytes.size() % 25, 0u);
  std::vector<std::string> got;
  for (std::size_t at = 0; at < bytes.size(); at += 25) got.push_back(bytes.substr(at, 25));
  ASSERT_EQ(got.size(), keptInitial.size() / 25 + kWriters * kEach);
  // The kept records first, in their order; each writer's records present once, in its order.
  for (std::size_t i = 0; i < keptInitial.size() / 25; ++i) EXPECT_EQ(got[i], keptInitial.substr(i * 25, 25));
  std::map<int, int> next;
  for (std::size_t i = keptInitial.size() / 25; i < got.size(); ++i) {
    const int w = FieldValue(got[i].substr(4, 2)) - 20;
    ASSERT_TRUE(w >= 0 && w < kWriters) << got[i];
    EXPECT_EQ(got[i], record(w, ++next[w]));
  }
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(next[w], kEach);
}

TEST_F(FilesTest, ErasesKilledAtRandomMomentsWhileOthersAppendNeitherLoseNorDoubleARecord) {
  constexpr int kStudents = 40, kRecords = 20000, kWriters = 3, kEach = 40, kErases = 12;
  gFileLockWaitMs = kFileLockWaitMs;
  // Each record is unique: attempted and correct hold its place in the file.
  const auto initial = [](int i) { return Rec(99, 1 + i % kStudents, "031524", 99, 1, i % 1000, i / 1000, 1); };
  std::string file;
  for (int i = 0; i < kRecords; ++i) file += initial(i);
  WriteAll(In("records.dat"), file);
  const auto appended = [](int w, int seq) { return Rec(99, 60 + w, "040124", 99, 2, seq, w, 2); };

  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      SetLockWaitYield([] {});
      int failures = 0;
      for (int s = 1; s <= kEach; ++s) failures += AppendRecord(appended(w, s)).ok ? 0 : 1;
      ::_exit(failures == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }
  std::mt19937 random(17);
  std::set<int> targets;
  int killed = 0;
  // Moments are drawn within how long an erase that ran to its end took, so a fast machine cuts
  // some short too.
  auto window = std::chrono::microseconds(40000);
  for (int e = 0; e < kErases; ++e) {
    const int student = 1 + e * 3;
    targets.insert(student);
    int gone[2];
    ASSERT_EQ(::pipe(gone), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gone[0]);
      SetLockWaitYield([] {});
      ::_exit(FileEraseRecords(student, 1).ok ? 0 : 1);
    }
    ::close(gone[1]);
    // The eraser's end, or a random moment of its work, whichever comes first.
    const auto started = std::chrono::steady_clock::now();
    const auto moment = std::chrono::microseconds(random() % window.count());
    pollfd p{gone[0], POLLIN, 0};
    const timespec wait{0, static_cast<long>(std::chrono::nanoseconds(moment).count())};
    if (::ppoll(&p, 1, &wait, nullptr) == 0) {
      ::kill(pid, SIGKILL);
      ++killed;
    } else {
      window = std::max(std::chrono::microseconds(1), std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::steady_clock::now() - started));
    }
    ::close(gone[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_GT(killed, 0) << "no erase was cut short";

  const std::vector<std::string> seen = ResultRecordsRead();
  // The next writer finishes whatever was cut short and finds what the reader saw.
  ASSERT_TRUE(FileEraseRecords(99, 1).ok);
  EXPECT_EQ(ReadAll(In("records.dat")), Joined(seen));
  EXPECT_EQ(ReadAll(In("records.tmp")), "");

  std::map<std::string, int> count;
  for (const auto& r : seen) ++count[r];
  for (int w = 0; w < kWriters; ++w)
    for (int s = 1; s <= kEach; ++s) EXPECT_EQ(count[appended(w, s)], 1) << "writer " << w << " record " << s;
  // Each student's records are all there or, for one whose erase went through, none; the kept ones
  // in their order, each once.
  std::map<int, int> kept;
  std::vector<std::string> survivors;
  for (int i = 0; i < kRecords; ++i) {
    const int c = count[initial(i)];
    EXPECT_LE(c, 1) << "record " << i << " doubled";
    if (c == 1) {
      ++kept[1 + i % kStudents];
      survivors.push_back(initial(i));
    }
  }
  for (int s = 1; s <= kStudents; ++s) {
    const int want = kRecords / kStudents;
    if (targets.count(s)) {
      EXPECT_TRUE(kept[s] == 0 || kept[s] == want) << "student " << s << " has " << kept[s];
    } else {
      EXPECT_EQ(kept[s], want) << "student " << s;
    }
  }
  std::vector<std::string> initialInOrder;
  for (const auto& r : seen)
    if (FieldValue(r.substr(4, 2)) <= kStudents) initialInOrder.push_back(r);
  EXPECT_EQ(initialInOrder, survivors);
  EXPECT_EQ(seen.size(), survivors.size() + kWriters * kEach);
}

// ---- Planted files -------------------------------------------------------------------------------

enum class Planted { Pipe, Folder, LinkToFile, LinkToNothing };

// Puts a special file where name should be; links point outside the data folder.
void Plant(const std::string& folder, const std::string& outside, const std::string& name, Planted kind) {
  const std::string path = folder + "/" + name;
  switch (kind) {
    case Planted::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Planted::Folder: ASSERT_TRUE(fs::create_directory(path)); break;
    case Planted::LinkToFile: fs::create_symlink(outside + "/victim", path); break;
    case Planted::LinkToNothing: fs::create_symlink(outside + "/created", path); break;
  }
}

TEST_F(FilesTest, APipeAFolderOrALinkInPlaceOfAFileIsRefusedAtOnceAndNothingOutsideIsTouched) {
  QTemporaryDir elsewhere;
  const std::string outside = elsewhere.path().toStdString();
  const std::string victim = Rec(99, 5, "031524", 99, 13, 10, 9, 4) + Rec(99, 6, "031524", 99, 13, 10, 9, 4);
  const std::string records = Rec(99, 5, "031524", 99, 1, 1, 1, 1) + Rec(99, 2, "031524", 99, 2, 2, 2, 2);
  const std::string roster = Stu("Ann", "1 ") + Stu("Bo", "2 ");
  const std::string added = Rec(99, 9, "040124", 99, 3, 3, 3, 3);
  // What each operation reports: its message, or "ok".
  using Operation = std::function<std::string()>;
  const auto result = [](const FileResult& r) { return r.ok ? std::string("ok") : r.message; };
  const auto readError = [](auto read) {
    std::string error;
    read(&error);
    return error.empty() ? std::string("ok") : error;
  };
  const Operation append = [&] {
    const auto r = AppendRecord(added);
    return r.ok ? std::string("ok") : r.message;
  };
  const Operation erase = [&] { return result(FileEraseRecords(5, 1)); };
  const Operation readRecords = [&] { return readError([](std::string* e) { ReadResultBytes(e); }); };
  const Operation addStudent = [&] { return result(FileAddStudent("Cy")); };
  const Operation deleteStudent = [&] { return result(FileDeleteStudent(1, 1)); };
  const Operation renameStudent = [&] { return result(FileEditStudent(1, "Al")); };
  const Operation readRoster = [&] { return readError([](std::string* e) { ReadStudentRecords(e); }); };
  const Operation readClasses = [&] { return readError([](std::string* e) { ReadClasses(e); }); };
  struct Case {
    std::string planted;
    std::vector<std::pair<const char*, Operation>> refused;  // each names the planted file's trouble
    std::vector<std::pair<const char*, Operation>> unhurt;   // each works around it
  };
  const std::vector<Case> cases = {
      {"records.dat", {{"append", append}, {"erase", erase}, {"read records", readRecords}}, {}},
      {"records.tmp", {{"erase", erase}}, {{"append", append}, {"read records", readRecords}}},
      {"students.dat",
       {{"add", addStudent}, {"delete", deleteStudent}, {"rename", renameStudent}, {"read roster", readRoster}},
       {}},
      {"students.tmp", {{"delete", deleteStudent}, {"rename", renameStudent}}, {{"read roster", readRoster}}},
      {"classes.dat", {{"read classes", readClasses}}, {}},
  };
  for (const auto& c : cases) {
    for (const Planted kind : {Planted::Pipe, Planted::Folder, Planted::LinkToFile, Planted::LinkToNothing}) {
      const bool link = kind == Planted::LinkToFile || kind == Planted::LinkToNothing;
      // The teacher tool's file is only read: a link to a plain file is read like the file.
      if (link && c.planted == "classes.dat") continue;
      for (const auto& [what, operation] : c.refused) {
        SCOPED_TRACE(c.planted + " as kind " + std::to_string(static_cast<int>(kind)) + ", " + what);
        for (const auto& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
        for (const auto& e : fs::directory_iterator(outside)) fs::remove_all(e.path());
        WriteAll(outside + "/victim", victim);
        if (c.planted != "records.dat") WriteAll(In("records.dat"), records);
        if (c.planted != "students.dat") WriteAll(In("students.dat"), roster);
        Plant(folder_, outside, c.planted, kind);
        const auto [code, message] = InFreshProcess([&](int report) {
          Report(report, operation());
          return 0;
        });
        ASSERT_EQ(code, 0);
        const char* why = link ? "is a link to another place, which the program never follows"
                               : "is not an ordinary file";
        EXPECT_NE(message.find(why), std::string::npos) << message;
        // Named as the teacher knows it: a scratch file as the working copy of its file.
        const std::string stem = c.planted.substr(0, c.planted.size() - 4);
        const std::string name = c.planted.ends_with(".tmp") ? "the working copy of " + stem + ".dat" : c.planted;
        EXPECT_NE(message.find(name), std::string::npos) << "the message names the file: " << message;
        std::string upper = message;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper.find(".TMP"), std::string::npos) << message;
        EXPECT_EQ(ReadAll(outside + "/victim"), victim);
        EXPECT_FALSE(fs::exists(outside + "/created"));
        if (c.planted != "records.dat") {
          EXPECT_EQ(ReadAll(In("records.dat")), records);
        }
        if (c.planted != "students.dat") {
          EXPECT_EQ(ReadAll(In("students.dat")), roster);
        }
      }
      for (const auto& [what, operation] : c.unhurt) {
        SCOPED_TRACE(c.planted + " as kind " + std::to_string(static_cast<int>(kind)) + ", " + what);
        for (const auto& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
        WriteAll(outside + "/victim", victim);
        WriteAll(In("records.dat"), records);
        WriteAll(In("students.dat"), roster);
        Plant(folder_, outside, c.planted, kind);
        const auto [code, message] = InFreshProcess([&](int report) {
          Report(report, operation());
          return 0;
        });
        ASSERT_EQ(code, 0);
        EXPECT_EQ(message, "ok");
        EXPECT_EQ(ReadAll(outside + "/victim"), victim);
        EXPECT_FALSE(fs::exists(outside + "/created"));
      }
    }
  }
  // A link to a special file is refused even where links are followed.
  for (const auto& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
  ASSERT_EQ(::mkfifo((outside + "/pipe").c_str(), 0644), 0);
  fs::create_symlink(outside + "/pipe", In("classes.dat"));
  const auto [code, message] = InFreshProcess([&](int report) {
    Report(report, readClasses());
    return 0;
  });
  ASSERT_EQ(code, 0);
  EXPECT_NE(message.find("classes.dat in the data folder is not an ordinary file"), std::string::npos) << message;
}

// ---- The network files -------------------------------------------------------------------------

TEST_F(FilesTest, NetworkFilesAreReadAsStoredAndNeverCreated) {
  const std::string cls1 = std::string("Algebra 1") + std::string(16, ' ') + "ABCDE" + "3 ";
  const std::string cls2 = std::string("Geometry") + std::string(17, ' ') + "     " + "12";
  WriteAll(In("CLASSES.DAT"), cls1 + cls2 + "Half a class");
  const auto classes = ReadClasses();
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].name, cls1.substr(0, 25));
  EXPECT_EQ(classes[0].numberField, "3 ");
  EXPECT_EQ(classes[0].number, 3);
  EXPECT_EQ(classes[1].number, 12);

  const auto stu = [](const std::string& name, const std::string& num, const std::string& cls, const std::string& pw) {
    std::string r = name;
    r.resize(21, ' ');
    return r + num + cls + pw;
  };
  WriteAll(In("students.dat"), stu("Ann", "1 ", "3 ", "      ") + stu("Bo", "2 ", "12", "\x05QRST ") +
                                   stu("Cy", "4 ", " 3", "PQRSTU") + stu("Di", "5 ", "X3", "ABCDEF") + "Ed");
  const auto in3 = ReadNetworkStudents(3);
  ASSERT_EQ(in3.size(), 2u);
  EXPECT_EQ(in3[0].name, "Ann" + std::string(18, ' '));
  EXPECT_EQ(in3[0].password, "      ");
  EXPECT_EQ(in3[1].number, 4);
  EXPECT_EQ(in3[1].password, "PQRSTU");
  const auto in12 = ReadNetworkStudents(12);
  ASSERT_EQ(in12.size(), 1u);
  EXPECT_EQ(in12[0].password, "\x05QRST ");
  EXPECT_TRUE(ReadNetworkStudents(0).empty());  // "X3" is no class number

  // A read-only shared folder without the files: empty lists, no error, nothing created.
  fs::remove(In("CLASSES.DAT"));
  fs::remove(In("students.dat"));
  ::chmod(folder_.c_str(), 0500);
  std::string error = "unset";
  EXPECT_TRUE(ReadClasses(&error).empty());
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ReadNetworkStudents(3, &error).empty());
  EXPECT_EQ(error, "");
  ::chmod(folder_.c_str(), 0700);
  EXPECT_TRUE(Names(folder_).empty());

  // A file that can be read but not written is still read.
  WriteAll(In("classes.dat"), cls2);
  ::chmod(In("classes.dat").c_str(), 0444);
  EXPECT_EQ(ReadClasses().size(), 1u);
}

// ---- Files at their limits ---------------------------------------------------------------------

// n records of students 1..7 in turn, made in a few large appends.
std::string ManyRecords(long long n) {
  std::string block;
  for (int student = 1; student <= 7; ++student) block += Rec(99, student, "031524", 99, student, 10, 5, 3);
  std::string out;
  const auto size = static_cast<std::size_t>(n) * 25;
  out.reserve(size);
  while (out.size() + block.size() <= size) out += block;
  out.append(block, 0, size - out.size());
  return out;
}

// The whole records of bytes whose student is not student.
std::string Without(const std::string& bytes, int student) {
  std::string kept;
  for (std::size_t at = 0; at + 25 <= bytes.size(); at += 25)
    if (FieldValue(std::string_view(bytes).substr(at + 4, 2)) != student) kept.append(bytes, at, 25);
  return kept;
}

// A field of /proc/self/status in kB.
long long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  return -1;
}

TEST_F(FilesTest, NoResultIsWrittenPastTheLimitAndTheTeacherCanAlwaysGetUnderItAgain) {
  constexpr long long kMost = platform::kMaxRecordsRead;
  constexpr long long k2GB = 2'000'000'000;
  const std::string added = Rec(99, 8, "041524", 99, 3, 3, 3, 1), later = Rec(99, 8, "041624", 99, 4, 4, 4, 1);
  const std::string full = "records.dat holds 1,000,000 records; such a file holds at most 1,000,000";
  const auto refused = [](const std::string& reason) {
    return "Your result could not be saved in the records file (" + reason +
           "). The teacher can make room by erasing old records (in Managing Student Records). The program tries "
           "again to save it with the next result and when the program ends. Until then it is only in this "
           "session's list, which is lost when the program ends.";
  };
  const std::string fullNotice =
      "The file " + full +
      ", so no new result can be saved in it. Erase old records (in Managing Student Records) to make room.";
  const auto notRead = [](const std::string& how, const std::string& advice) {
    return "The file records.dat was not read: it " + how + ". It was left as it is. " + advice;
  };
  const std::string eraseSome = "Erase old records (in Managing Student Records) to bring it under that.";
  const std::string eraseAll =
      "Only erasing the records of all students (in Managing Student Records) can bring it under that.";
  struct Case {
    const char* what;
    long long records;
    std::string extra;     // bytes after the last whole record
    bool sparse;           // records ignored: a sparse file of 2 GB
    std::string appended;  // what the result says ("" when it is stored)
    std::string read;      // the reader's error, or its notice when the file is read
    bool erasedOne;        // one student's records can be erased
  };
  const std::vector<Case> cases = {
      {"999,999 records", kMost - 1, "", false, "", fullNotice, true},
      {"1,000,000 records", kMost, "", false, refused(full), fullNotice, true},
      {"1,000,001 records", kMost + 1, "", false,
       refused("records.dat holds 1,000,001 records; such a file holds at most 1,000,000"),
       notRead("holds 1,000,001 records; such a file holds at most 1,000,000", eraseSome), true},
      {"1,000,000 records and 10 bytes", kMost, "0123456789", false,
       refused("records.dat is 25,000,010 bytes, 1,000,000 records and 10 bytes more; such a file holds at most "
               "1,000,000 records"),
       notRead("is 25,000,010 bytes, 1,000,000 records and 10 bytes more; such a file holds at most 1,000,000 records",
               eraseSome),
       true},
      {"a sparse file of 2 GB", 0, "", true,
       refused("records.dat holds 80,000,000 records; such a file holds at most 1,000,000"),
       notRead("holds 80,000,000 records; such a file holds at most 1,000,000", eraseAll), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = c.sparse ? std::string() : ManyRecords(c.records) + c.extra;
    const auto plant = [&] {
      if (c.sparse) {
        MakeSparse(In("records.dat"), k2GB);
      } else {
        WriteAll(In("records.dat"), before);
      }
    };
    const auto unchanged = [&] {
      if (c.sparse) {
        EXPECT_EQ(fs::file_size(In("records.dat")), static_cast<std::uintmax_t>(k2GB));
      } else {
        EXPECT_TRUE(ReadAll(In("records.dat")) == before) << fs::file_size(In("records.dat"));
      }
    };
    plant();
    // A result, refused before anything is written where no reader would show it, and kept.
    const auto [code, said] = InFreshProcess([&](int fd) {
      const AppendResult r = AppendRecord(added);
      Report(fd, r.message);
      return r.ok == c.appended.empty() && gPendingRecords.size() == (r.ok ? 0u : 1u) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(said, c.appended);
    if (c.appended.empty()) {
      EXPECT_TRUE(ReadAll(In("records.dat")) == before + added);
    } else {
      unchanged();
    }
    // What the records display reads and says.
    const auto [readCode, read] = InFreshProcess([&](int fd) {
      std::string error, notice;
      ReadResultBytes(&error, &notice);
      Report(fd, error.empty() ? notice : error);
      return 0;
    });
    EXPECT_EQ(readCode, 0);
    EXPECT_EQ(read, c.read);

    // One student's records, streamed in bounded memory; far past the limit, refused.
    plant();
    const auto [eraseCode, peak] = InFreshProcess([&](int fd) {
      std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
      const long long rss = StatusKb("VmRSS");
      const FileResult r = FileEraseRecords(3, 1);
      Report(fd, std::to_string(StatusKb("VmHWM") - rss));
      return r.ok ? 0 : 1;
    });
    EXPECT_EQ(eraseCode, c.erasedOne ? 0 : 1);
    EXPECT_LT(std::stoll(peak), 8 * 1024) << "kB more at the peak than before the erase";
    if (c.erasedOne) {
      EXPECT_TRUE(ReadAll(In("records.dat")) == Without(before, 3));
      // Under the limit again: the next result is stored.
      const auto [again, _] = InFreshProcess([&](int) { return AppendRecord(later).ok ? 0 : 1; });
      EXPECT_EQ(again, 0);
      EXPECT_TRUE(ReadAll(In("records.dat")) == Without(before, 3) + later);
    } else {
      unchanged();
    }
    EXPECT_EQ(ReadAll(In("records.tmp")), "");

    // All records, whatever the size: nothing is read.
    plant();
    const auto [allCode, allSaid] = InFreshProcess([&](int fd) {
      const FileResult r = FileEraseRecords(0, 2);
      Report(fd, r.message);
      return r.ok ? 0 : 1;
    });
    EXPECT_EQ(allCode, 0) << allSaid;
    EXPECT_EQ(fs::file_size(In("records.dat")), 0u);
    EXPECT_EQ(ReadAll(In("records.tmp")), "");
  }
}

TEST_F(FilesTest, ARefusedResultIsStoredOnceTheTeacherMakesRoomOrSaidToBeLostAtTheEnd) {
  const std::string before = ManyRecords(platform::kMaxRecordsRead);
  const std::string first = Rec(99, 8, "041524", 99, 3, 3, 3, 1), second = Rec(99, 8, "041624", 99, 4, 4, 4, 1);
  WriteAll(In("records.dat"), before);
  const auto [code, said] = InFreshProcess([&](int fd) {
    platform::SetMsgBoxHandler([fd](const platform::MessageBoxRequest& m) {
      Report(fd, m.text + "\n");
      return platform::vbOK;
    });
    if (AppendRecord(first).ok) return 1;
    if (!FileEraseRecords(5, 1).ok) return 2;
    const AppendResult r = AppendRecord(second);
    Report(fd, r.message + "\n");
    return r.ok ? 0 : 3;
  });
  EXPECT_EQ(code, 0) << said;
  EXPECT_EQ(said, "Your earlier result, which could not be saved then, is now saved in the records file.\n");
  EXPECT_TRUE(ReadAll(In("records.dat")) == Without(before, 5) + first + second);

  WriteAll(In("records.dat"), before);
  const auto [endCode, lost] = InFreshProcess([&](int fd) {
    platform::SetMsgBoxHandler([fd](const platform::MessageBoxRequest& m) {
      Report(fd, m.text + "\n");
      return platform::vbOK;
    });
    (void)AppendRecord(first);
    StorePendingRecords(0, true);
    return 0;
  });
  EXPECT_EQ(endCode, 0);
  EXPECT_EQ(lost,
            "Your result could not be saved in the records file (records.dat holds 1,000,000 records; such a file "
            "holds at most 1,000,000). It is lost now that the program ends.\n");
  EXPECT_TRUE(ReadAll(In("records.dat")) == before);
}

TEST_F(FilesTest, AStudentListAtItsLimitTakesNoStudentMoreAndCanStillBeCutBack) {
  constexpr long long kMost = kMaxListRecords;
  // Ann (1) and Bo (2) in turn: the roster an older copy might have left.
  const auto roster = [](long long n) {
    const std::string pair = Stu("Ann", "1 ") + Stu("Bo", "2 ");
    std::string out;
    for (long long i = 0; i < n / 2; ++i) out += pair;
    if (n % 2) out += Stu("Ann", "1 ");
    return out;
  };
  const struct {
    long long records;
    std::string said;  // what adding a student says; "" when added
  } cases[] = {
      {kMost - 1, ""},
      {kMost,
       "The student could not be added: students.dat holds 100,000 records; such a file holds at most 100,000. "
       "Delete students (in Managing Student Names; each one's records in records.dat are erased with it) to make "
       "room."},
      {kMost + 1,
       "The student could not be added: students.dat holds 100,001 records; such a file holds at most 100,000. "
       "Only deleting all students (\"Erase All Students\" in Managing Student Names) can bring it under that, and "
       "that erases the records of all students in records.dat too: to keep them, first copy records.dat out of the "
       "data folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    const std::string before = roster(c.records);
    WriteAll(In("students.dat"), before);
    const auto [code, said] = InFreshProcess([&](int fd) {
      const FileResult r = FileAddStudent("Ed");
      Report(fd, r.message);
      return r.ok ? r.number : 0;
    });
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(code, c.said.empty() ? 3 : 0);
    EXPECT_TRUE(ReadAll(In("students.dat")) == (c.said.empty() ? before + Stu("Ed", "3 ") : before));

    // Deleting a student streams the list, even one just past the limit.
    WriteAll(In("students.dat"), before);
    const auto [deleted, _] = InFreshProcess([&](int) { return FileDeleteStudent(1, 1).ok ? 0 : 1; });
    EXPECT_EQ(deleted, 0);
    std::string bo;
    for (long long i = 0; i < c.records / 2; ++i) bo += Stu("Bo", "2 ");
    EXPECT_TRUE(ReadAll(In("students.dat")) == bo);
    EXPECT_EQ(ReadAll(In("students.tmp")), "");
  }
}

TEST_F(FilesTest, AJournalSetAsideIsKeptInTheOpenAndToldOnceWhereTheFileIsRead) {
  const std::string a = Rec(99, 1, "031524", 99, 1, 5, 4, 2), b = Rec(99, 2, "031524", 99, 2, 6, 6, 3);
  const std::string added = Rec(99, 3, "041524", 99, 3, 3, 3, 1);
  const std::string ann = Stu("Ann", "1 "), bo = Stu("Bo", "2 ");
  std::string junk(57, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>('A' + i % 26);
  std::string pastLimit;  // the records file and one record past its limit
  pastLimit.reserve(25'000'025);
  while (pastLimit.size() < 25'000'025 - 50) pastLimit += b;
  const std::string manyStudents = [&] {
    std::string out;
    for (long long i = 0; i <= kMaxListRecords; ++i) out += bo;
    return out;
  }();
  struct Case {
    const char* what;
    bool roster;
    std::string journal;
    bool otherFile = false;  // made for a file this one cannot be
  };
  const auto told = [](const std::string& scratch, const std::string& live, const Case& c) {
    const std::string aside = scratch + ".set-aside";
    if (c.otherFile)
      return "The file " + aside + " in the data folder holds a change of a " + live +
             " that is not the one in the data folder now (it was moved out or replaced after the change was made, or "
             "has changed since); it was not applied to the " +
             live +
             " there now and was set aside under that name. If that change was cut short while it was being "
             "made, the " +
             live +
             " it was made for may be half-changed: some of its records may be there twice, and some the change was to "
             "remove or alter still there. To finish it, put that " +
             live +
             " back in the data folder in place of the one there now (keep that one elsewhere meanwhile) and "
             "rename " +
             aside + " to " + scratch + ": the program finishes the change before it next changes " + live +
             " (erasing the records of a student who has none in it does nothing more). Then move it out again and "
             "put the other one back. Otherwise remove " +
             aside + " once you have looked at it.";
    return "The file " + aside + " in the data folder holds a change of " + live +
           " that was cut short or does not fit it; it was not applied and was set aside under that name. Remove " +
           aside + " once you have looked at it.";
  };
  const std::vector<Case> cases = {
      {"sealed, starting past the end", false, SealedJournal(b, 1000 * 25, 1001 * 25), true},
      {"sealed, carrying the file past its limit", false, SealedJournal(pastLimit, 50, 25'000'025)},
      {"not sealed", false, junk},
      {"a roster change past the roster's limit", true, SealedJournal(manyStudents, 0, manyStudents.size())},
  };
  for (const auto& c : cases) {
    for (const bool readFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (readFirst ? ", read first" : ", written first"));
      for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
      const std::string live = c.roster ? "students.dat" : "records.dat",
                        scratch = c.roster ? "students.tmp" : "records.tmp";
      const std::string liveBefore = c.roster ? ann : a + b;
      WriteAll(In(live), liveBefore);
      WriteAll(In(scratch), c.journal);
      const auto read = [&](int fd) {
        std::string error, notice;
        const auto got = c.roster ? ReadStudentRecords(&error, &notice) : ResultRecordsRead(&error, &notice);
        Report(fd, "read " + std::to_string(got.size()) + " " + error + "|" + notice + "\n");
      };
      const auto write = [&](int fd) {
        const bool ok = c.roster ? FileAddStudent("Cy").ok : AppendRecord(added).ok;
        Report(fd, std::string("write ") + (ok ? "ok" : "refused") + "\n");
      };
      const auto [code, report] = InFreshProcess([&](int fd) {
        if (readFirst) read(fd);
        write(fd);
        read(fd);
        read(fd);
        return 0;
      });
      EXPECT_EQ(code, 0);
      const std::string n = c.roster ? "2" : "3";
      const std::string toldOnce = "read " + n + " |" + told(scratch, live, c) + "\nread " + n + " |\n";
      const std::string firstRead = std::string("read ") + (c.roster ? "1" : "2") + " |" + told(scratch, live, c) +
                                    "\n";
      EXPECT_EQ(report,
                readFirst ? firstRead + "write ok\nread " + n + " |\nread " + n + " |\n" : "write ok\n" + toldOnce);
      const std::string liveAfter = liveBefore + (c.roster ? Stu("Cy", "2 ") : added);
      EXPECT_TRUE(ReadAll(In(live)) == liveAfter);
      EXPECT_FALSE(fs::exists(In(scratch)) && !ReadAll(In(scratch)).empty());
      EXPECT_TRUE(ReadAll(In(scratch + ".set-aside")) == c.journal);

      // Emptying the file leaves it there, and a second one set aside goes beside it.
      WriteAll(In(scratch), c.journal);
      const auto [emptied, _] =
          InFreshProcess([&](int) { return (c.roster ? FileDeleteStudent(0, 2) : FileEraseRecords(0, 2)).ok ? 0 : 1; });
      EXPECT_EQ(emptied, 0);
      EXPECT_EQ(ReadAll(In(live)), "");
      EXPECT_TRUE(ReadAll(In(scratch + ".set-aside")) == c.journal);
      EXPECT_TRUE(ReadAll(In(scratch + ".set-aside-2")) == c.journal);
    }
  }
}

TEST_F(FilesTest, AStudentListTooLargeToReadIsToldWhereTheRecordsWouldNameTheStudents) {
  std::string roster;
  for (long long i = 0; i <= kMaxListRecords; ++i) roster += Stu("Ann", "1 ");
  WriteAll(In("students.dat"), roster);
  WriteAll(In("records.dat"), Rec(99, 1, "031524", 99, 1, 5, 4, 2));
  const std::string seen = ReadAppendAndDisplay(Rec(99, 1, "041524", 99, 3, 3, 3, 1));
  EXPECT_TRUE(Has(seen,
                  "said The records are listed without the students' names. The file students.dat was not read: it "
                  "holds 100,001 records; such a file holds at most 100,000. It was left as it is. Only deleting all "
                  "students (\"Erase All Students\" in Managing Student Names) can bring it under that, and that "
                  "erases the records of all students in records.dat too: to keep them, first copy records.dat out "
                  "of the data folder.\n"))
      << seen;
  EXPECT_TRUE(Has(seen, "shown 2\n")) << seen;
  EXPECT_TRUE(ReadAll(In("students.dat")) == roster);
}

}  // namespace

}  // namespace records_files_test
