// Records in a data folder a class shares: two student accounts and a teacher, each a user id of its
// own in one group, the folder set up as the README says; every file the program makes there open to
// the whole group; and no result stored past an erase still due that the program may not finish.
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsFile.h"
#include "records/RunState.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "support/ChildProcess.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace shared_folder_test {

namespace {

namespace fs = std::filesystem;
using kwtest::InFreshProcess;
using kwtest::ReadAll;
using kwtest::Report;
using kwtest::Stu;
using kwtest::WriteAll;

std::string Rec(int student, int type, int att, int cor) {
  return kwtest::ResultRecordBytes(1, student, "051524", 99, type, att, cor, 2);
}

struct Member {
  std::string name;
  uid_t uid;
  gid_t gid;
};

// Three ordinary users of the user database whose primary group is one and the same: the class's two
// students and its teacher (on Debian, sync, _apt and nobody share nogroup).
std::vector<Member> ClassMembers() {
  std::map<gid_t, std::vector<Member>> byGroup;
  ::setpwent();
  while (const passwd* pw = ::getpwent())
    if (pw->pw_uid != 0 && pw->pw_gid != 0) byGroup[pw->pw_gid].push_back({pw->pw_name, pw->pw_uid, pw->pw_gid});
  ::endpwent();
  for (auto& [gid, members] : byGroup)
    if (members.size() >= 3) {
      members.resize(3);
      return members;
    }
  return {};
}

// Makes this (forked) process the member, in a session of the given umask.
bool Become(const Member& m, mode_t umask) {
  const gid_t groups[] = {m.gid};
  if (::setgroups(1, groups) != 0 || ::setresgid(m.gid, m.gid, m.gid) != 0 || ::setresuid(m.uid, m.uid, m.uid) != 0)
    return false;
  ::umask(umask);
  return true;
}

// The erase of student's records in a fresh process, as the member where one is given (else as this
// process is) and in a session of the given umask where one is given, killed at the given step of its
// rewrite: how it ended, and the step it was killed at.
std::pair<int, std::string> EraseKilledAt(int step, int student, const Member* as = nullptr,
                                          std::optional<mode_t> umask = std::nullopt) {
  return InFreshProcess([&](int report) {
    if (as != nullptr && !Become(*as, umask.value_or(022))) return 90;
    if (umask) ::umask(*umask);
    kwtest::KillAtRewriteStep(step, report);
    return records::FileEraseRecords(student, 1).ok ? 0 : 1;
  });
}

// What an operation of the program said, as one line: "stored" (and what was said with it), or the
// refusal.
std::string Said(const records::AppendResult& r) {
  return r.ok ? "stored" + (r.message.empty() ? std::string() : ": " + r.message) : r.message;
}
std::string Said(const records::FileResult& r) { return r.ok ? "done" + r.message : r.message; }

// The records display opened in a run of its own in this process (a member's child): what it said, a
// line "said ..." each, then "shown N" with the count of records it shows.
std::string ShowTheRecords() {
  const std::string folder = records::gDataPath;
  records::ResetRunState();
  records::gDataPath = folder;
  std::string out;
  platform::SetMsgBoxHandler([&out](const platform::MessageBoxRequest& m) {
    out += "said " + m.text + "\n";
    return platform::vbOK;
  });
  records::LoadLessonNames();
  records::FillRecordDisplay(-1);
  return out + "shown " + std::to_string(records::gRecordCount) + "\n";
}

struct FolderSetUp {
  const char* what;
  mode_t folderMode;
  bool defaultAcl;  // setfacl -d -m g::rw on the folder
  mode_t umask;     // of the members' sessions
};

// The class's data folder as the README sets it up: its group, the mode, and the default ACL where the
// set-up has one. A default ACL the file system does not take, or does not apply, fails the test.
void ShareWithClass(const std::string& folder, gid_t group, const FolderSetUp& s) {
  ASSERT_EQ(::chown(folder.c_str(), 0, group), 0);
  ASSERT_EQ(::chmod(folder.c_str(), s.folderMode), 0);
  if (!s.defaultAcl) return;
  const kwtest::ProgramOutcome acl = kwtest::RunProgram("setfacl", {}, {"-d", "-m", "g::rw", folder});
  ASSERT_TRUE(acl.exited) << "setfacl could not be run: scripts/install-deps.sh installs it (the package acl)";
  ASSERT_EQ(acl.code, 0) << "setfacl refused a default ACL on " << folder
                         << " (its file system may not take ACLs): " << acl.err;
  // A file made there under umask 022 must come out group-writable: the ACL, not the umask, decides.
  const auto [code, mode] = InFreshProcess([&](int report) {
    ::umask(022);
    const std::string probe = folder + "/acl-probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    struct stat st {};
    const bool made = fd >= 0 && ::fstat(fd, &st) == 0;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    Report(report, std::to_string(st.st_mode & 0777));
    return made ? 0 : 1;
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(std::stoi(mode) & 0060, 0060)
      << "the file system of " << folder << " does not apply a folder's default ACL to the files made in it";
}

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as the class's students and teacher";
    kwtest::FreshRun();
    ASSERT_TRUE(tmp_.isValid());
    ASSERT_TRUE(elsewhere_.isValid());
    folder_ = tmp_.path().toStdString();
    records::gDataPath = folder_ + "/";
    members_ = ClassMembers();
    ASSERT_EQ(members_.size(), 3u) << "needs three ordinary users of one group in the user database";
  }
  void TearDown() override {
    ::chmod(folder_.c_str(), 0700);
    kwtest::FreshRun();
  }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  // A fresh folder shared as s, the program's run state fresh and its data folder there.
  void ShareAnew(const FolderSetUp& s) {
    Clear();
    records::ResetRunState();
    records::gDataPath = folder_ + "/";
    ShareWithClass(folder_, members_[0].gid, s);
  }
  void Clear() {
    ::chmod(folder_.c_str(), 0700);
    (void)kwtest::RunProgram("setfacl", {}, {"-b", folder_});
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(elsewhere_.path().toStdString())) fs::remove(e.path());
  }
  // body as the member, in a fresh process of a session with the given umask.
  std::pair<int, std::string> As(const Member& m, mode_t umask, const std::function<std::string()>& body) {
    return InFreshProcess([&](int report) {
      if (!Become(m, umask)) return 90;
      Report(report, body());
      return 0;
    });
  }
  QTemporaryDir tmp_;
  QTemporaryDir elsewhere_;  // where the teacher keeps what leaves the data folder
  std::string folder_;
  std::vector<Member> members_;
};

// ---- Every file the program makes in the folder is the group's --------------------------------------

// A day of a class in its folder: both students store results, the teacher and another member keep the
// student list, the teacher erases a student's records, then moves a full records.dat out of the folder
// as the network edition advises, and everyone goes on. Each file the program makes there (the records,
// the student list, their working copies) comes out writable by the whole group, owned by whoever made
// it; nothing a member does is refused.
TEST_F(SharedFolderTest, EveryMemberOfTheClassGroupStoresAndChangesTheRecordsInTheFolderItShares) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const Member& teacher = members_[2];
  const FolderSetUp setUps[] = {
      {"a setgid folder of the class's group, umask 002", 02775, false, 002},
      {"a setgid folder of the class's group with a default ACL, umask 022", 02775, true, 022},
      {"a folder of the class's group, each member's own group, with a default ACL, umask 022", 0775, true, 022},
  };
  const std::string moved = elsewhere_.path().toStdString() + "/records-spring.dat";
  for (const FolderSetUp& s : setUps) {
    SCOPED_TRACE(s.what);
    Clear();
    ShareWithClass(folder_, ann.gid, s);
    if (HasFatalFailure()) return;
    int stored = 0, results = 0;
    struct Step {
      const Member* who;  // nullptr: root, the machine's administrator
      const char* what;
      std::function<std::string()> run;
      std::string said;
    };
    const auto store = [&](int student, int type) {
      ++results;
      const std::string r = Rec(student, type, 5, 4);
      return [r] { return Said(records::AppendRecord(r)); };
    };
    const std::vector<Step> steps = {
        {&ann, "Ann's first result makes records.dat", store(1, 1), "stored"},
        {&bo, "Bo's first result", store(2, 2), "stored"},
        {&teacher, "the teacher adds Ann, which makes students.dat",
         [] { return Said(records::FileAddStudent("Ann")); }, "done"},
        {&bo, "another member adds Bo", [] { return Said(records::FileAddStudent("Bo")); }, "done"},
        {&teacher, "the teacher erases Ann's records, which makes records.tmp",
         [] { return Said(records::FileEraseRecords(1, 1)); }, "done"},
        {&bo, "Bo's second result", store(2, 3), "stored"},
        {&ann, "Ann's second result", store(1, 4), "stored"},
        {nullptr, "the teacher moves the full records.dat out of the folder",
         [&] { return ::rename(In("records.dat").c_str(), moved.c_str()) == 0 ? "moved" : "not moved"; }, "moved"},
        {&bo, "Bo's third result starts a new records.dat", store(2, 5), "stored"},
        {&ann, "Ann's third result", store(1, 6), "stored"},
        {&teacher, "the teacher's erase of Ann's records ends before its working copy is on the disk",
         [] {
           kwtest::KillAtRewriteStep(3, -1);  // journal-empty, journal-write, then journal-sync
           return Said(records::FileEraseRecords(1, 1));
         },
         "ended"},
        {nullptr, "half of records.tmp never reached the disk",
         [&] {
           struct stat st {};
           const bool cut = ::stat(In("records.tmp").c_str(), &st) == 0 && st.st_size > 1 &&
                            ::truncate(In("records.tmp").c_str(), st.st_size / 2) == 0;
           return cut ? "cut short" : "not cut";
         },
         "cut short"},
        {&bo, "Bo's fourth result sets the cut-short records.tmp aside", store(2, 8), "stored"},
        {nullptr, "what was set aside stays the teacher's and the group's",
         [&] {
           struct stat st {};
           const bool kept = ::stat(In("records.tmp.set-aside").c_str(), &st) == 0 && st.st_uid == teacher.uid &&
                             st.st_gid == ann.gid && (st.st_mode & 0777) == 0664;
           return kept ? "kept" : "not kept";
         },
         "kept"},
        {&teacher, "the teacher removes records.tmp.set-aside, as the program says to",
         [&] { return ::unlink(In("records.tmp.set-aside").c_str()) == 0 ? "removed" : "not removed"; }, "removed"},
        {&teacher, "the teacher erases Bo's records of the new file",
         [] { return Said(records::FileEraseRecords(2, 1)); }, "done"},
        {&ann, "Ann's fourth result", store(1, 7), "stored"},
        {&teacher, "the teacher deletes Ann, which makes students.tmp",
         [] { return Said(records::FileDeleteStudent(1, 1)); }, "done"},
        {&bo, "another member adds Cy", [] { return Said(records::FileAddStudent("Cy")); }, "done"},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      std::string said;
      if (step.who) {
        const auto [code, text] = As(*step.who, s.umask, step.run);
        ASSERT_TRUE(code == 0 || code == 128 + SIGKILL) << "could not act as " << step.who->name;
        said = code == 0 ? text : "ended";
      } else {
        said = step.run();
      }
      EXPECT_EQ(said, step.said);
      if (said == "stored") ++stored;
    }
    EXPECT_EQ(stored, results) << "results stored by the two students";
    EXPECT_EQ(ReadAll(moved), Rec(2, 2, 5, 4) + Rec(2, 3, 5, 4) + Rec(1, 4, 5, 4));
    EXPECT_EQ(ReadAll(In("records.dat")), Rec(1, 6, 5, 4) + Rec(1, 7, 5, 4));
    EXPECT_EQ(ReadAll(In("students.dat")), Stu("Bo", "2 ") + Stu("Cy", "1 "));
    EXPECT_EQ(ReadAll(In("records.tmp")), "");
    EXPECT_EQ(ReadAll(In("students.tmp")), "");
    const std::map<std::string, uid_t> makers = {{"records.dat", bo.uid},
                                                 {"records.tmp", teacher.uid},
                                                 {"students.dat", teacher.uid},
                                                 {"students.tmp", teacher.uid}};
    for (const auto& [name, maker] : makers) {
      struct stat st {};
      ASSERT_EQ(::stat(In(name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_uid, maker) << name;
      EXPECT_EQ(st.st_gid, ann.gid) << name;
      EXPECT_EQ(st.st_mode & 0777, 0664u) << name;
    }
  }
}

// ---- A working copy no one else may write --------------------------------------------------------------

// A working copy is born writable by its maker alone and only then given the file's permissions: under the
// teacher's umask 000, a student who may not change records.dat (or students.dat), spinning on opening
// records.tmp (students.tmp) to write it while the teacher erases, never gets a descriptor to write it with,
// and never sees it with more permission than the file it belongs to.
TEST_F(SharedFolderTest, NoOtherAccountOpensTheWorkingCopyToWriteAsItIsMadeUnderAnyUmask) {
  const Member& bo = members_[1];
  ShareWithClass(folder_, bo.gid, {"a sticky folder every account may write", 01777, false, 000});
  struct Race {
    const char* live;
    const char* scratch;
    int erases;
    std::function<std::string(int)> fill;  // the file before erase i
    std::function<bool(int)> erase;
  };
  const std::vector<Race> races = {
      {"records.dat", "records.tmp", 30,
       [](int) {
         std::string r;
         for (int k = 0; k < 60; ++k) r += Rec(1 + k % 3, 1 + k % 35, 10, k % 11);
         return r;
       },
       [](int i) { return records::FileEraseRecords(1 + i % 3, 1).ok; }},
      {"students.dat", "students.tmp", 10,
       [](int) { return kwtest::Stu("Ann", "1 ") + kwtest::Stu("Bo", "2 ") + kwtest::Stu("Cy", "3 "); },
       [](int i) { return records::FileDeleteStudent(1 + i % 3, 1).ok; }},
  };
  int won = 0, wider = 0, erases = 0;
  for (const Race& race : races) {
    SCOPED_TRACE(race.scratch);
    const std::string scratch = In(race.scratch);
    kwtest::ForkedHelper racer([&](const kwtest::ForkedHelper::Line& line) {
      if (!Become(bo, 000)) return 90;
      line.Say("racing\n");
      long long opened = 0, seenWider = 0, looks = 0;
      struct stat st {};
      // Until the test says it is done.
      for (pollfd go{line.go, POLLIN, 0}; ::poll(&go, 1, 0) == 0;) {
        const int fd = ::open(scratch.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
          ++opened;
          ::close(fd);
        }
        if (::lstat(scratch.c_str(), &st) == 0 && (st.st_mode & 0022) != 0) ++seenWider;
        ++looks;
      }
      line.Say("opened " + std::to_string(opened) + " wider " + std::to_string(seenWider) + " looks " +
               std::to_string(looks) + "\n");
      return 0;
    });
    ASSERT_TRUE(racer.Says("racing\n")) << racer.Text();
    for (int i = 0; i < race.erases; ++i) {
      WriteAll(In(race.live), race.fill(i));
      ASSERT_EQ(::chown(In(race.live).c_str(), 0, bo.gid), 0);
      ASSERT_EQ(::chmod(In(race.live).c_str(), 0644), 0);
      const auto [code, said] = InFreshProcess([&](int report) {
        ::umask(000);
        Report(report, race.erase(i) ? "done" : "refused");
        return 0;
      });
      ASSERT_EQ(code, 0);
      EXPECT_EQ(said, "done");
      ++erases;
    }
    racer.Go();
    ASSERT_TRUE(racer.Says("looks ")) << racer.Text();
    EXPECT_EQ(racer.Finish(), 0);
    long long opened = -1, seenWider = -1, looks = 0;
    ASSERT_EQ(
        std::sscanf(racer.Text().c_str(), "racing\nopened %lld wider %lld looks %lld", &opened, &seenWider, &looks), 3)
        << racer.Text();
    EXPECT_GT(looks, 1000) << "the racer hardly ran";
    EXPECT_EQ(opened, 0) << "descriptors to write " << race.scratch << " won";
    EXPECT_EQ(seenWider, 0) << race.scratch << " seen writable by the group or others";
    won += static_cast<int>(opened);
    wider += static_cast<int>(seenWider);
    struct stat st {};
    ASSERT_EQ(::stat(scratch.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the working copy takes the file's permissions";
  }
  std::cout << "[ figures  ] write descriptors won by another account in " << erases
            << " raced erases under umask 000: " << won << "; looks that saw it wider than the file: " << wider << "\n";
}

// ---- An erase still due ------------------------------------------------------------------------------

// A change of records.dat that is sealed but that the students' copies may not finish: one whose working
// copy has a second name (a backup that links files rather than copying them), or that only its writer
// may read, or write. No result goes past it; each waits with a message that names the cause and what
// the teacher can do; nothing goes through the other name; the teacher's records display shows the
// records as the erase will leave them and says the change is waiting, and so does Managing Student
// Records; once the teacher has done what the message says, the next result finishes the erase and
// every result kept back is stored after it. Whatever step the erase was ended at once it was sealed.
TEST_F(SharedFolderTest, NoResultIsStoredPastAnEraseStillDueThatTheStudentsMayNotFinish) {
  const Member& ann = members_[0];
  const Member& teacher = members_[2];
  std::string before, kept;
  for (int i = 0; i < 300; ++i) {
    const std::string r = Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
    before += r;
    if (1 + i % 3 != 2) kept += r;
  }
  const std::string results[] = {Rec(1, 13, 6, 5), Rec(1, 14, 7, 7), Rec(1, 15, 8, 2)};
  const std::string other = elsewhere_.path().toStdString() + "/other-name";
  const std::string where = " in the data folder " + platform::PathText(records::gDataPath);
  const std::string letItFinish = " The teacher can let it be finished: ";
  struct Block {
    const char* what;
    bool linked;
    std::function<void()> make, undo;  // undo: what the teacher is told to do
    std::string cause;                 // what the student's refusal names
    std::string teacherCause;          // what the teacher (root) is told keeps the students from storing
    std::string memberCause;           // what the display says when the teacher's own account opens it
    bool memberSeesItFinished;         // that display shows the records as the erase will leave them
    std::string advice;
  };
  const std::string linked =
      "records.tmp is also a name of a file elsewhere (a hard link), which the program never "
      "writes through";
  const std::string notEveryone =
      "Not every user who may write records.dat may read and write records.tmp, and until then no result can be saved "
      "in records.dat by those who may not.";
  const std::string linkAdvice =
      "remove that other name of records.tmp (a backup that links files instead of copying "
      "them leaves one), or replace records.tmp by a copy of itself that keeps its permissions (made with cp -p)";
  const std::string modeAdvice =
      "let every user who may write records.dat read and write records.tmp too (give it the group and permissions "
      "of records.dat; only root may)";
  const std::string linkedCause =
      "a change of records.dat cut short is still to be finished from records.tmp" + where +
      ", which is also a name of a file elsewhere (a hard link): the program never writes through such a file";
  const auto makeLink = [&] { ASSERT_EQ(::link(In("records.tmp").c_str(), other.c_str()), 0); };
  const std::vector<Block> blocks = {
      {"a second name, which the teacher removes", true, makeLink, [&] { ASSERT_EQ(::unlink(other.c_str()), 0); },
       linkedCause, "Until then no result can be saved in records.dat: " + linked + ".", linked, true, linkAdvice},
      {"a second name, and the teacher puts a copy of records.tmp in its place", true, makeLink,
       [&] {
         const auto [code, said] = As(teacher, 002, [&] {
           WriteAll(In("records.tmp.copy"), ReadAll(In("records.tmp")));
           return ::rename(In("records.tmp.copy").c_str(), In("records.tmp").c_str()) == 0 ? "copied" : "not copied";
         });
         ASSERT_EQ(code, 0);
         ASSERT_EQ(said, "copied");
       },
       linkedCause, "Until then no result can be saved in records.dat: " + linked + ".", linked, true, linkAdvice},
      {"only its writer may read it", false, [&] { ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0600), 0); },
       [&] { ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0664), 0); },
       "records.tmp" + where +
           " may hold a change of records.dat cut short and still to be finished, and the program may not read it: "
           "permission denied",
       notEveryone, "The program, run by this user, may not read records.tmp", false, modeAdvice},
      {"only its writer may write it", false, [&] { ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0644), 0); },
       [&] { ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0664), 0); },
       "a change of records.dat cut short is still to be finished from records.tmp" + where +
           ", which the program may not write: permission denied",
       notEveryone, "The program, run by this user, may not write records.tmp", true, modeAdvice},
  };
  // The steps of the erase once its journal is sealed: the file not yet written, written, cut to its
  // new length, synced; then only the journal is left to empty.
  const std::map<int, std::string> sealedSteps = {
      {4, "live-write"}, {5, "live-truncate"}, {6, "live-sync"}, {7, "journal-clear"}};
  int lost = 0, lostInSilence = 0;
  for (const Block& block : blocks) {
    for (const auto& [step, stepName] : sealedSteps) {
      SCOPED_TRACE(std::string(block.what) + ", the erase ended at " + stepName);
      ShareAnew({"a setgid folder, umask 002", 02775, false, 002});
      WriteAll(In("records.dat"), before);
      ASSERT_EQ(::chown(In("records.dat").c_str(), 0, ann.gid), 0);
      ASSERT_EQ(::chmod(In("records.dat").c_str(), 0664), 0);

      // The teacher's erase of student 2's records, ended once its journal is sealed.
      const auto [erased, at] = EraseKilledAt(step, 2);
      ASSERT_EQ(erased, 128 + SIGKILL);
      ASSERT_EQ(at, stepName);
      const std::string journal = ReadAll(In("records.tmp"));
      const std::string leftAs = ReadAll(In("records.dat"));
      ASSERT_FALSE(journal.empty());
      block.make();

      // Ann stores two results, then waits while the teacher looks and mends, then stores one more.
      kwtest::ForkedHelper student([&](const kwtest::ForkedHelper::Line& line) {
        if (!Become(ann, 002)) return 90;
        platform::SetEndProgramHandler(nullptr);  // the real end
        platform::SetMsgBoxHandler([&line](const platform::MessageBoxRequest& m) {
          line.Say("said " + m.text + "\n");
          return platform::vbOK;
        });
        for (int i = 0; i < 2; ++i) line.Say(Said(records::AppendRecord(results[i])) + "\n");
        line.Say("waiting\n");
        if (!line.Await()) return 91;
        line.Say(Said(records::AppendRecord(results[2])) + "\n");
        line.Say("ends\n");
        platform::EndProgram();
      });
      ASSERT_TRUE(student.Says("waiting\n")) << student.Text();
      const std::string refused =
          "Your result could not be saved in the records file (" + block.cause + ")." + letItFinish + block.advice +
          ". The program tries again to save it with the next result and when the program ends. Until then it is "
          "only in this session's list, which is lost when the program ends.\n";
      EXPECT_EQ(student.Text(), refused + refused + "waiting\n");
      EXPECT_TRUE(ReadAll(In("records.dat")) == leftAs) << "something was stored past the erase";
      EXPECT_TRUE(ReadAll(In("records.tmp")) == journal);

      // The teacher (root) opens the records display, then Managing Student Records.
      const std::string due =
          "The file records.tmp in the data folder holds a change of records.dat that was cut short and is still to "
          "be finished";
      const std::string rest = " " + block.teacherCause + " To let it be finished, " + block.advice + ".";
      {
        kwtest::Seams seams;
        records::LoadLessonNames();
        records::FillRecordDisplay(-1);
        EXPECT_EQ(records::gRecordCount, 200);
        ASSERT_EQ(seams.messages.size(), 1u);
        EXPECT_EQ(seams.messages[0].text, due + "; the records are shown as they will be once it is." + rest);
        records::FrmRecords form;
        ASSERT_EQ(seams.messages.size(), 2u);
        EXPECT_EQ(seams.messages[1].text, due + "." + rest);
        records::UnloadFrmDisplay();
      }
      // The teacher's own account of the group opens the display, in a run of its own.
      const auto [shownCode, shown] = As(teacher, 002, ShowTheRecords);
      EXPECT_EQ(shownCode, 0);
      EXPECT_NE(shown.find(block.memberCause), std::string::npos) << shown;
      EXPECT_NE(shown.find("To let it be finished, " + block.advice + "."), std::string::npos) << shown;
      const std::size_t rows = block.memberSeesItFinished ? 200 : leftAs.size() / 25;
      EXPECT_NE(shown.find("shown " + std::to_string(rows)), std::string::npos) << shown;

      // Nothing went through the other name, and nothing was moved or made.
      if (block.linked) {
        struct stat st {};
        ASSERT_EQ(::stat(other.c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_TRUE(ReadAll(other) == journal);
      }
      EXPECT_EQ(fs::exists(In("records.tmp.set-aside")), false);

      block.undo();
      student.Go();
      EXPECT_EQ(student.Finish(), 0) << student.Text();
      EXPECT_EQ(student.Text(), refused + refused +
                                    "waiting\nstored: Your 2 earlier results, which could not be saved then, are now "
                                    "saved in the records file.\nends\n");
      const std::string after = ReadAll(In("records.dat"));
      EXPECT_TRUE(after == kept + results[0] + results[1] + results[2]) << after.size() / 25 << " records";
      EXPECT_EQ(ReadAll(In("records.tmp")), "");
      for (const std::string& r : results)
        if (after.find(r) == std::string::npos) {
          ++lost;
          if (student.Text().find("lost now that the program ends") == std::string::npos) ++lostInSilence;
        }
    }
  }
  EXPECT_EQ(lost, 0) << "results lost";
  EXPECT_EQ(lostInSilence, 0) << "results lost with no word";
}

// ---- A change that is due is never passed by, and never applied to another file ------------------------

// A student's copy of the program that runs through a whole sequence: at each turn it stores the results
// given for that turn, saying a line for each (what Said gives, or "said" and a message the program put
// up); after its last turn, the program's real end, whose words it says too. The network edition, which
// has no records window: a full records.dat is met with the advice to move it out.
class StudentCopy {
 public:
  StudentCopy(const Member& m, mode_t umask, const std::vector<std::vector<std::string>>& turns)
      : helper_([m, umask, turns](const kwtest::ForkedHelper::Line& line) {
          if (!Become(m, umask)) return 90;
          records::gManagesRecords = false;
          platform::SetEndProgramHandler(nullptr);  // the real end
          platform::SetMsgBoxHandler([&line](const platform::MessageBoxRequest& box) {
            line.Say("said " + box.text + "\n");
            return platform::vbOK;
          });
          for (std::size_t t = 0; t < turns.size(); ++t) {
            if (!line.Await()) return 91;
            for (const std::string& r : turns[t]) line.Say(Said(records::AppendRecord(r)) + "\n");
            line.Say("turn " + std::to_string(t + 1) + " ends\n");
          }
          if (!line.Await()) return 91;
          line.Say("ends\n");
          platform::EndProgram();
          return 0;
        }) {}
  // Lets it take its next turn; what it said in it, a line for each result.
  std::string Turn() {
    helper_.Go();
    const std::string end = "turn " + std::to_string(++turns_) + " ends\n";
    EXPECT_TRUE(helper_.Says(end)) << helper_.Text();
    return Since(end.size());
  }
  // Lets it end; what it said at its end.
  std::string End() {
    helper_.Go();
    EXPECT_EQ(helper_.Finish(), 0) << helper_.Text();
    const std::string said = Since(0);
    return said.rfind("ends\n", 0) == 0 ? said.substr(5) : said;
  }
  // All it said.
  const std::string& Text() const { return helper_.Text(); }

 private:
  // What it said since it was last asked, less a marker of markerLength at the end.
  std::string Since(std::size_t markerLength) {
    const std::string text = helper_.Text();
    std::string said = text.substr(std::min(seen_, text.size()));
    seen_ = text.size();
    return said.size() >= markerLength ? said.substr(0, said.size() - markerLength) : said;
  }
  kwtest::ForkedHelper helper_;
  int turns_ = 0;
  std::size_t seen_ = 0;
};

// A records.dat as full as one may be: 1,000,000 records of students 1, 2 and 3 in turn.
const std::string& FullRecords() {
  static const std::string full = [] {
    std::vector<std::string> pattern;
    for (int i = 0; i < 105; ++i) pattern.push_back(Rec(1 + i % 3, 1 + i % 35, 10, i % 11));
    std::string bytes;
    bytes.reserve(25'000'000);
    for (int i = 0; i < 1'000'000; ++i) bytes += pattern[static_cast<std::size_t>(i % 105)];
    return bytes;
  }();
  return full;
}

// The steps of an erase of a student's records (1, 2 or 3) from the full records.dat: where it is ended
// once its journal is sealed. The live file is written in pieces of 64 KiB, a step each.
struct SealedStep {
  const char* name;
  int number;
};
SealedStep EraseStep(const std::string& which, int student) {
  long long kept = 0;  // records of the journal: every one kept from the student's first on
  for (int i = student - 1; i < 1'000'000; ++i) kept += 1 + i % 3 != student;
  const int pieces = static_cast<int>((kept * 25 + 65535) / 65536);
  if (which == "live-write partway") return {"live-write", 4 + pieces / 2};
  if (which == "journal-clear") return {"journal-clear", 6 + pieces};
  return {"live-write", 4};  // the first piece: nothing written yet
}

// What the teacher is told of a change of a records.dat no longer in the data folder, set aside: that the
// file it was made for may be half-changed, and how to finish it.
std::string OtherFileTold(const std::string& stored) {
  return "The file " + stored +
         " in the data folder holds a change of a records.dat that is not the one in the data folder now (it was moved "
         "out or replaced after the change was made, or has changed since); it was not applied to the records.dat "
         "there now and was set aside under that name. If that change was cut short while it was being made, the "
         "records.dat it was made for may be half-changed: some of its records may be there twice, and some the "
         "change was to remove or alter still there. To finish it, put that records.dat back in the data folder in "
         "place of the one there now (keep that one elsewhere meanwhile) and rename " +
         stored +
         " to records.tmp: the program finishes the change before it next changes records.dat (erasing the records of "
         "a student who has none in it does nothing more). Then move it out again and put the other one back. "
         "Otherwise remove " +
         stored + " once you have looked at it.";
}

// The same of one that users who may not change the records.dat there now could have written (the
// teacher's, left everyone's to write): copied aside by a student's copy, marked so that it is never
// taken for one; the teacher is told the file it was made for may be half-changed, but not how to finish
// it with what anyone could have written.
std::string MarkedCopyTold(const std::string& stored) {
  return "The file " + stored +
         " in the data folder holds a copy of a change of records.dat, of this one or of one since moved out, that "
         "users "
         "who may not change records.dat could have written, marked so that it is never taken for one: the program "
         "never applies it. If that change was cut short while it was being made, the records.dat it was made for may "
         "be half-changed: some of its records may be there twice, and some the change was to remove or alter still "
         "there; the program does not finish it, since it cannot know who wrote it. Remove " +
         stored + " once you have looked at it.";
}

// How many of results are not in bytes, and how many records of bytes are none of results.
std::pair<int, long long> LostAndCarried(const std::string& bytes, const std::vector<std::string>& results) {
  const std::set<std::string> ours(results.begin(), results.end());
  std::set<std::string> found;
  long long carried = 0;
  for (std::size_t at = 0; at + 25 <= bytes.size(); at += 25) {
    const std::string r = bytes.substr(at, 25);
    if (ours.count(r))
      found.insert(r);
    else
      ++carried;
  }
  return {static_cast<int>(ours.size() - found.size()), carried};
}

// The full records.dat of a term: a student's result is refused, with the advice to move the file out
// of the data folder, since the next result starts a new one. The teacher's erase of a student's
// records is ended once its journal is sealed; then the teacher moves records.dat out as advised. The
// results of the students' copies go into a new records.dat, whatever its mode (made under a umask of
// 022 in a folder set up for 002, say), whoever may move the journal (a sticky folder: nobody but its
// owner), and whatever the teacher does to the new file's mode afterwards (chmod 666, chmod g+w):
// the change made for the file moved out is never applied to it, so no result is lost and no record of
// the old file is carried in; the file moved out is not touched; and the teacher's records display says
// what the journal holds and that it was set aside.
TEST_F(SharedFolderTest, AChangeDueForARecordsFileMovedOutAsAdvisedIsNeverAppliedToTheNewOne) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const Member& teacher = members_[2];
  const std::string moved = elsewhere_.path().toStdString() + "/records-spring.dat";
  struct Case {
    const char* what;
    FolderSetUp folder;  // its umask: the teacher's and the other members'
    mode_t recordsMode;  // records.dat of the term (Ann's, of the folder's group)
    bool rootErases;     // the teacher as root rather than the teacher's account
    int erased;          // the student whose records the teacher erases
    const char* erasedUntil;
    mode_t starterUmask;  // of Bo, whose result starts the new records.dat
    int results;          // Bo's results there, the one refused when the file was full among them
    const char* chmod;    // the teacher's change of the new records.dat's mode afterwards ("": none)
    bool copied = false;  // the journal, everyone's to write, copied aside by a student's copy
  };
  const FolderSetUp sticky = {"a sticky folder every account may write, umask 022", 01777, false, 022};
  const FolderSetUp setUpA = {"a setgid folder of the class's group, umask 002", 02775, false, 002};
  const FolderSetUp setUpB = {"a setgid folder of the class's group with a default ACL, umask 022", 02775, true, 022};
  const FolderSetUp stickyOpen = {"a sticky folder every account may write, umask 000", 01777, false, 000};
  const std::vector<Case> cases = {
      {"1a: a sticky folder, root's erase, a new file under umask 022, then chmod 666", sticky, 0666, true, 2,
       "live-write", 022, 3, "666", true},
      {"1a: the same, the erase ended partway through writing the file", sticky, 0666, true, 2, "live-write partway",
       022, 3, "666", true},
      {"1b: set-up A, the teacher's account's erase, one student's run under umask 022, then chmod g+w", setUpA, 0664,
       false, 2, "live-write", 022, 2, "g+w"},
      {"1b: the same, the erase ended before its journal was emptied", setUpA, 0664, false, 2, "journal-clear", 022, 2,
       "g+w"},
      {"3: set-up A throughout", setUpA, 0664, false, 1, "live-write", 002, 2, ""},
      {"3: set-up A throughout, the erase ended partway", setUpA, 0664, false, 1, "live-write partway", 002, 2, ""},
      {"3: set-up B throughout", setUpB, 0664, false, 1, "journal-clear", 022, 2, ""},
      {"3: a sticky folder, umask 000 throughout, root's erase", stickyOpen, 0666, true, 1, "live-write", 000, 2, ""},
  };
  int lostInAll = 0, resultsInAll = 0;
  long long carriedInAll = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShareAnew(c.folder);
    if (HasFatalFailure()) return;
    WriteAll(In("records.dat"), FullRecords());
    ASSERT_EQ(::chown(In("records.dat").c_str(), ann.uid, ann.gid), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), c.recordsMode), 0);

    std::vector<std::string> results;
    for (int i = 0; i < c.results; ++i) results.push_back(Rec(2, 20 + i, 9, i));
    const std::string next = Rec(1, 30, 8, 8);  // Ann's, after the teacher's chmod
    StudentCopy bo2(bo, c.starterUmask, {{results[0]}, std::vector<std::string>(results.begin() + 1, results.end())});
    results.push_back(next);

    // The full file refuses Bo's result and says what to do.
    const std::string full = bo2.Turn();
    EXPECT_NE(full.find("The teacher can make room by moving records.dat out of the data folder " +
                        platform::PathText(records::gDataPath) +
                        " and keeping it elsewhere: the next result starts a new one."),
              std::string::npos)
        << full;

    // The teacher's erase of a student's records, ended once sealed.
    const SealedStep step = EraseStep(c.erasedUntil, c.erased);
    const auto [erased, at] = EraseKilledAt(step.number, c.erased, c.rootErases ? nullptr : &teacher, c.folder.umask);
    ASSERT_EQ(erased, 128 + SIGKILL);
    ASSERT_EQ(at, step.name);
    const std::string journal = ReadAll(In("records.tmp"));
    ASSERT_GT(journal.size(), 16'000'000u);

    // Moved out as advised.
    ASSERT_EQ(::rename(In("records.dat").c_str(), moved.c_str()), 0);
    const std::string archived = ReadAll(moved);

    // Bo's next results start a new file; the one kept back goes first.
    const std::string stored = bo2.Turn();
    std::string storedWords =
        "stored: Your earlier result, which could not be saved then, is now saved in the "
        "records file.\n";
    for (int i = 2; i < c.results; ++i) storedWords += "stored\n";
    EXPECT_EQ(stored, storedWords);
    if (*c.chmod) {
      const std::string command = std::string("chmod ") + c.chmod + " records.dat";
      const kwtest::ProgramOutcome ch = kwtest::RunProgram("chmod", {}, {c.chmod, In("records.dat")});
      ASSERT_TRUE(ch.exited && ch.code == 0) << command << ": " << ch.err;
    }
    const auto [code, said] = As(ann, c.folder.umask, [&] { return Said(records::AppendRecord(next)); });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(said, "stored");
    EXPECT_EQ(bo2.End(), "");

    // The teacher opens the records display.
    {
      kwtest::Seams seams;
      records::LoadLessonNames();
      records::FillRecordDisplay(-1);
      EXPECT_EQ(records::gRecordCount, c.results + 1);
      std::vector<std::string> told;
      for (const auto& m : seams.messages) told.push_back(m.text);
      EXPECT_EQ(told, std::vector<std::string>{c.copied ? MarkedCopyTold("records.tmp.set-aside")
                                                        : OtherFileTold("records.tmp.set-aside")});
      records::UnloadFrmDisplay();
    }
    if (c.copied) {
      // The teacher's journal was everyone's to write: the student's copy could not move it out of the sticky
      // folder, and copied it aside, its last mark changed, and emptied it.
      EXPECT_EQ(ReadAll(In("records.tmp")), "");
      const std::string copy = ReadAll(In("records.tmp.set-aside"));
      EXPECT_TRUE(copy.substr(0, copy.size() - 4) == journal.substr(0, journal.size() - 4));
      EXPECT_EQ(copy.substr(copy.size() - 4), "KWJx");
    } else {
      EXPECT_FALSE(fs::exists(In("records.tmp")));
      EXPECT_TRUE(ReadAll(In("records.tmp.set-aside")) == journal);
    }
    EXPECT_TRUE(ReadAll(moved) == archived) << "the file moved out was touched";

    const std::string now = ReadAll(In("records.dat"));
    const auto [lost, carried] = LostAndCarried(now, results);
    EXPECT_EQ(lost, 0) << "results lost";
    EXPECT_EQ(carried, 0) << "records of the file moved out carried into the new one";
    std::cout << "[ figures  ] " << c.what << ": " << lost << " of " << results.size() << " results lost, " << carried
              << " records carried into the new file\n";
    lostInAll += lost;
    resultsInAll += static_cast<int>(results.size());
    carriedInAll += carried;
  }
  std::cout << "[ figures  ] in all: " << lostInAll << " of " << resultsInAll << " results lost, " << carriedInAll
            << " records carried into new files\n";
}

// A records.dat moved out while the teacher's erase was cut short after two pieces of its rewrite, a new one
// started in the very inode it had (as a file system that gives no birth time hands an inode number on):
// the change, in each format the program reads, is never applied to the new file, so the students' results
// go in alone; the teacher is told that the file moved out may be half-changed and how to finish it; and
// following that to the letter finishes it, with no record twice and none of the erased student's left.
TEST_F(SharedFolderTest, AChangeOfAFileMovedOutIsNeverAppliedToANewOneInItsInodeAndIsFinishedAsTold) {
  const Member& bo = members_[1];
  const Member& teacher = members_[2];
  enum class Format { Now, Bound, Oldest };
  const struct {
    const char* what;
    Format format;
  } cases[] = {{"as the program seals it", Format::Now},
               {"as the previous version sealed it on a file system without birth times", Format::Bound},
               {"in the oldest format, which names no file", Format::Oldest}};
  std::string term, kept;
  for (int i = 0; i < 20'000; ++i) {
    const std::string r = Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
    term += r;
    if (1 + i % 3 != 1) kept += r;
  }
  const std::string archive = elsewhere_.path().toStdString() + "/records-spring.dat";
  const std::string newer = elsewhere_.path().toStdString() + "/records-autumn.dat";
  const std::vector<std::string> results = {Rec(2, 30, 7, 7), Rec(3, 31, 8, 8)};
  long long carried = 0, doubledLeft = 0, erasedLeft = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShareAnew({"a setgid folder of the class's group, umask 002", 02775, false, 002});
    if (HasFatalFailure()) return;
    const auto as = [&](const Member& m, const std::function<std::string()>& body) {
      const auto [code, said] = As(m, 002, body);
      EXPECT_EQ(code, 0);
      return said;
    };
    ASSERT_EQ(as(teacher,
                 [&] {
                   WriteAll(In("records.dat"), term);
                   return std::string("written");
                 }),
              "written");
    // The teacher's erase of student 1's records, cut short before the third piece of its rewrite.
    const auto [killed, at] = EraseKilledAt(6, 1, &teacher, 002);
    ASSERT_EQ(killed, 128 + SIGKILL);
    ASSERT_EQ(at, "live-write");
    const std::string halfChanged = ReadAll(In("records.dat"));
    ASSERT_FALSE(halfChanged == term);
    // The same change as an earlier version would have sealed it.
    std::string journal = ReadAll(In("records.tmp"));
    ASSERT_EQ(journal.substr(journal.size() - 4), "KWJ3");
    const std::string tail = journal.substr(0, journal.size() - 64);
    ASSERT_TRUE(tail == kept);
    if (c.format != Format::Now) {
      journal = c.format == Format::Bound
                    ? kwtest::BoundJournal(tail, 0, tail.size(), {kwtest::IdentityOf(In("records.dat")).ino, 0})
                    : kwtest::OldFormatJournal(tail, 0, tail.size());
      ASSERT_EQ(as(teacher,
                   [&] {
                     WriteAll(In("records.tmp"), journal);
                     return std::string("written");
                   }),
                "written");
    }
    // Moved out, and a new records.dat started in its very inode.
    WriteAll(archive, halfChanged);
    const ino_t inode = kwtest::IdentityOf(In("records.dat")).ino;
    ASSERT_EQ(::truncate(In("records.dat").c_str(), 0), 0);
    for (const std::string& r : results) EXPECT_EQ(as(bo, [&r] { return Said(records::AppendRecord(r)); }), "stored");
    EXPECT_EQ(kwtest::IdentityOf(In("records.dat")).ino, inode);
    const std::string now = ReadAll(In("records.dat"));
    EXPECT_EQ(now, results[0] + results[1]);
    carried += LostAndCarried(now, results).second;

    // The teacher opens the records: told what was set aside, that the file moved out may be half-changed,
    // and how to finish it.
    const std::string shown = as(teacher, ShowTheRecords);
    EXPECT_EQ(shown, "said " + OtherFileTold("records.tmp.set-aside") + "\nshown 2\n");
    EXPECT_TRUE(ReadAll(In("records.tmp.set-aside")) == journal);

    if (c.format == Format::Bound) continue;  // an earlier version's seal names the inode the archive left behind
    // As told: the file moved out put back in place of the one there now, which is kept elsewhere meanwhile;
    // the change renamed records.tmp; the records of a student who has none in it erased; then back again.
    ASSERT_EQ(::rename(In("records.dat").c_str(), newer.c_str()), 0);
    WriteAll(In("records.dat"), ReadAll(archive));
    ASSERT_EQ(::chown(In("records.dat").c_str(), teacher.uid, teacher.gid), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0664), 0);
    ASSERT_EQ(as(teacher,
                 [&] {
                   return ::rename(In("records.tmp.set-aside").c_str(), In("records.tmp").c_str()) == 0
                              ? std::string("put back")
                              : "not put back";
                 }),
              "put back");
    EXPECT_EQ(as(teacher, [] { return Said(records::FileEraseRecords(9, 1)); }), "done");
    const std::string finished = ReadAll(In("records.dat"));
    EXPECT_TRUE(finished == kept) << finished.size() / 25 << " records, " << kept.size() / 25 << " meant";
    // Records beyond what the erase keeps: there twice, or the erased student's.
    std::map<std::string, long long> meant;
    for (std::size_t i = 0; i + 25 <= kept.size(); i += 25) ++meant[kept.substr(i, 25)];
    const auto beyond = [&meant](const std::string& bytes, long long& erased) {
      std::map<std::string, long long> left = meant;
      long long twice = 0;
      for (std::size_t i = 0; i + 25 <= bytes.size(); i += 25) {
        const std::string r = bytes.substr(i, 25);
        if (records::FieldValue(std::string_view(r).substr(4, 2)) == 1)
          ++erased;
        else if (left[r]-- <= 0)
          ++twice;
      }
      return twice;
    };
    long long erasedBefore = 0;
    const long long twiceBefore = beyond(halfChanged, erasedBefore);
    std::cout << "[ figures  ] " << c.what << ": the file moved out held " << twiceBefore << " records twice and "
              << erasedBefore << " of the erased student's\n";
    doubledLeft += beyond(finished, erasedLeft);
    ASSERT_EQ(::rename(In("records.dat").c_str(), archive.c_str()), 0);
    ASSERT_EQ(::rename(newer.c_str(), In("records.dat").c_str()), 0);
    EXPECT_EQ(ReadAll(In("records.dat")), results[0] + results[1]);
  }
  EXPECT_EQ(carried, 0);
  EXPECT_EQ(doubledLeft, 0);
  EXPECT_EQ(erasedLeft, 0);
  std::cout << "[ figures  ] records of a moved-out file carried into a new one in its inode (each format, no birth "
               "time needed): "
            << carried << "; after finishing the file moved out as told: " << doubledLeft << " records twice, "
            << erasedLeft << " of the erased student's\n";
}

// What a member leaves in records.tmp holds back only what it may hold, and every word about it says what
// is there. Too short to hold a change (echo junk > records.tmp, 0600): no result waits, nor the teacher's
// erase. Long enough to hold one, but unreadable to the others (its writer may change records.dat): the
// results wait, the refusal and the teacher's display say so and who may let the others read it, and once
// that is done as said, every result kept back is stored. An empty one of another account, in a folder
// where the teacher's account may not remove it: the erase is refused saying it is empty and whose.
TEST_F(SharedFolderTest, AStrayWorkingCopyHoldsBackOnlyWhatItMayHoldAndIsToldAsItIs) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const Member& teacher = members_[2];
  const std::string where = " in the data folder " + platform::PathText(records::gDataPath);
  std::string term;
  for (int i = 0; i < 12; ++i) term += Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
  const auto start = [&](const FolderSetUp& folder, const std::string& planted, mode_t mode) {
    ShareAnew(folder);
    if (HasFatalFailure()) return;
    WriteAll(In("records.dat"), term);
    ASSERT_EQ(::chown(In("records.dat").c_str(), teacher.uid, ann.gid), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0664), 0);
    const auto [code, said] = As(bo, 077, [&] {
      const int fd = ::open(In("records.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
      const bool written = fd >= 0 &&
                           ::write(fd, planted.data(), planted.size()) == static_cast<ssize_t>(planted.size());
      if (fd >= 0) ::close(fd);
      return written ? std::string("planted") : "not planted";
    });
    ASSERT_EQ(code, 0);
    ASSERT_EQ(said, "planted");
  };
  const FolderSetUp setUpA = {"a setgid folder of the class's group, umask 002", 02775, false, 002};
  const FolderSetUp sticky = {"a sticky folder of the class's group", 03775, false, 002};
  const std::vector<std::string> results = {Rec(1, 21, 6, 6), Rec(2, 22, 7, 7), Rec(3, 23, 8, 8)};
  int heldByShort = 0;

  {
    SCOPED_TRACE("too short to hold a change");
    start(setUpA, "junk\n", 0600);
    if (HasFatalFailure()) return;
    StudentCopy annCopy(ann, 002, {results});
    const std::string said = annCopy.Turn();
    EXPECT_EQ(said, "stored\nstored\nstored\n");
    heldByShort += static_cast<int>(results.size()) - static_cast<int>(std::count(said.begin(), said.end(), '\n'));
    EXPECT_EQ(annCopy.End(), "");
    EXPECT_EQ(As(teacher, 002, [] { return Said(records::FileEraseRecords(3, 1)); }).second, "done");
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), "junk\n");
  }
  {
    SCOPED_TRACE("long enough to hold a change, unreadable to the others");
    std::string junk(100, 'x');
    start(setUpA, junk, 0600);
    if (HasFatalFailure()) return;
    const std::string letThemRead =
        "let every user who may write records.dat read and write records.tmp too (give it the group and permissions of "
        "records.dat; only its owner (" +
        bo.name + ") or root may)";
    StudentCopy annCopy(ann, 002, {{results[0]}, {results[1], results[2]}});
    EXPECT_EQ(annCopy.Turn(),
              "Your result could not be saved in the records file (records.tmp" + where +
                  " may hold a change of records.dat cut short and still to be finished, and the program may not read "
                  "it: permission denied). The teacher can let it be finished: " +
                  letThemRead +
                  ". The program tries again to save it with the next result and when the program ends. Until then it "
                  "is only in this session's list, which is lost when the program ends.\n");
    // The teacher's own account opens the records: told the results wait meanwhile, and what to do.
    EXPECT_EQ(As(teacher, 002, ShowTheRecords).second,
              "said The file records.tmp in the data folder may hold a change of records.dat that was cut short and is "
              "still to be finished; the records are shown as the file holds them now. The program, run by this user, "
              "may not read records.tmp, and until then no result can be saved in records.dat by this user. To let it "
              "be finished, " +
                  letThemRead + ".\nshown 12\n");
    // Done as said, by its owner: the group may read and write it.
    EXPECT_EQ(As(bo, 002, [&] { return ::chmod(In("records.tmp").c_str(), 0664) == 0 ? "done" : "refused"; }).second,
              "done");
    EXPECT_EQ(
        annCopy.Turn(),
        "stored: Your earlier result, which could not be saved then, is now saved in the records file.\nstored\n");
    EXPECT_EQ(annCopy.End(), "");
    EXPECT_EQ(ReadAll(In("records.dat")), term + results[0] + results[1] + results[2]);
    EXPECT_EQ(ReadAll(In("records.tmp.set-aside")), junk);
  }
  for (const mode_t recordsMode : {mode_t{0644}, mode_t{0664}}) {
    SCOPED_TRACE(std::string("empty, another account's, where the teacher's account may not remove it; ") +
                 (recordsMode == 0644 ? "its owner may not change records.dat" : "its owner may change records.dat"));
    start(sticky, "", 0644);
    if (HasFatalFailure()) return;
    ASSERT_EQ(::chmod(In("records.dat").c_str(), recordsMode), 0);
    const std::string refusal =
        "The records could not be erased (records.tmp" + where + " is an empty file " +
        (recordsMode == 0644
             ? "of another user (" + bo.name +
                   "), who may not change records.dat, which the program does not write a change into"
             : "of " + bo.name + "'s that this account may neither write nor remove: permission denied") +
        "). Remove records.tmp from the data folder (only its owner (" + bo.name + ") or root may), then try again.";
    EXPECT_EQ(As(teacher, 002, [] { return Said(records::FileEraseRecords(3, 1)); }).second, refusal);
    EXPECT_EQ(As(bo, 002, [&] { return ::unlink(In("records.tmp").c_str()) == 0 ? "removed" : "kept"; }).second,
              "removed");
    EXPECT_EQ(As(teacher, 002, [] { return Said(records::FileEraseRecords(3, 1)); }).second, "done");
  }
  std::cout << "[ figures  ] results held back by a 5-byte records.tmp: " << heldByShort << "\n";
}

// Bytes this process has read so far (of any file), as the kernel counts them.
long long BytesRead() {
  std::ifstream in("/proc/self/io");
  const std::string io((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = io.find("rchar: ");
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// A large journal that stays where it lies is judged from its seal, never read whole again and again: a
// sealed change of records.dat that is not honoured (25 MB, of an account that may not change records.dat,
// which Ann's copy may neither move nor write) costs a refused result and the records display no more
// reading than the records themselves; nor does a 16.7 MB change of a records.dat since moved out, which
// Ann's copy may not move, cost each of her results.
TEST_F(SharedFolderTest, AJournalThatStaysIsJudgedFromItsSealWithoutBeingReadWhole) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const FolderSetUp sticky = {"a sticky folder every account may write", 01777, false, 000};
  std::string big;
  big.reserve(25'000'000);
  for (int i = 0; i < 1'000'000; ++i) big += Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
  struct Costs {
    long long store = -1, display = -1;
  };
  // What Ann's store, then her records display, read; "refused" or "stored" for the store.
  const auto measure = [&](Costs& costs, std::string& stored) {
    const auto [code, said] = As(ann, 000, [] {
      ::prctl(PR_SET_DUMPABLE, 1);  // its own /proc entries readable again after the change of user
      const long long before = BytesRead();
      const records::AppendResult r = records::AppendRecord(Rec(1, 9, 9, 9));
      const long long afterStore = BytesRead();
      ShowTheRecords();
      const long long afterDisplay = BytesRead();
      return std::string(r.ok ? "stored" : "refused") + " " + std::to_string(afterStore - before) + " " +
             std::to_string(afterDisplay - afterStore);
    });
    ASSERT_EQ(code, 0);
    char word[16] = {};
    ASSERT_EQ(std::sscanf(said.c_str(), "%15s %lld %lld", word, &costs.store, &costs.display), 3) << said;
    stored = word;
  };
  Costs notHonoured, otherFile;
  std::string stored;
  {
    SCOPED_TRACE("a sealed change that is not honoured");
    ShareAnew(sticky);
    if (HasFatalFailure()) return;
    std::string term;
    for (int i = 0; i < 40; ++i) term += Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
    WriteAll(In("records.dat"), term);
    ASSERT_EQ(::chown(In("records.dat").c_str(), ann.uid, ann.gid), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0644), 0);
    const std::string journal = kwtest::JournalFor(In("records.dat"), big, 0);
    WriteAll(In("records.tmp"), journal);
    ASSERT_EQ(::chown(In("records.tmp").c_str(), bo.uid, bo.gid), 0);
    ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0644), 0);
    measure(notHonoured, stored);
    EXPECT_EQ(stored, "refused");
    // The display reads far more than a result (the lesson names, its pictures): a journal read whole would
    // be tens of megabytes more.
    EXPECT_LT(notHonoured.store, 100'000);
    EXPECT_LT(notHonoured.display, 1'000'000);
    EXPECT_TRUE(ReadAll(In("records.tmp")) == journal);
  }
  {
    SCOPED_TRACE("a change of a records.dat since moved out");
    ShareAnew(sticky);
    if (HasFatalFailure()) return;
    WriteAll(In("records.dat"), big);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
    const auto [killed, at] = EraseKilledAt(4, 1, &bo, 000);
    ASSERT_EQ(killed, 128 + SIGKILL);
    ASSERT_EQ(at, "live-write");
    ASSERT_GT(fs::file_size(In("records.tmp")), 16'000'000u);
    ASSERT_EQ(::rename(In("records.dat").c_str(), (elsewhere_.path().toStdString() + "/records-spring.dat").c_str()),
              0);
    for (int i = 0; i < 3; ++i) measure(otherFile, stored);
    EXPECT_EQ(stored, "stored");
    EXPECT_LT(otherFile.store, 100'000);
    EXPECT_LT(otherFile.display, 1'000'000);
    EXPECT_TRUE(fs::exists(In("records.tmp")));
  }
  std::cout << "[ figures  ] bytes read beside a 25 MB change that is not honoured: a result " << notHonoured.store
            << ", the records display " << notHonoured.display << "; beside a 16.7 MB change of a file moved out: a "
            << "result " << otherFile.store << ", the records display " << otherFile.display << "\n";
}

// A change of this very records.dat that users who may not change it could have written is never applied,
// whatever becomes of its permissions or of records.dat's afterwards, and every piece of advice the program
// gives about it, followed to the letter, loses nothing. Bo, who may not change records.dat, forges one
// (in each format the program reads) of the records.dat Ann has just started:
// - through the records.tmp the teacher's erases left everyone's to write: Ann's copy, which may not move
//   it out of the sticky folder, copies it aside marked so that it is never taken for one and empties it;
//   her results go on, the teacher is told what was copied; then the teacher's chmod 666 records.dat and
//   chmod 644 records.tmp apply nothing;
// - in a records.tmp of his own, which Ann's copy may neither move nor write: her results wait, told to
//   have it removed and by whom; the teacher does what the refusal says (root removes it, or Bo does,
//   or the teacher opens the records, which sets it aside), and every result kept back is stored.
TEST_F(SharedFolderTest, AChangeThatOthersCouldHaveWrittenIsNeverAppliedAndTheAdviceFollowedLosesNothing) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const std::string moved = elsewhere_.path().toStdString() + "/records-spring.dat";
  const std::string where = " in the data folder " + platform::PathText(records::gDataPath);
  const std::vector<std::string> forged = {Rec(2, 1, 10, 10), Rec(2, 2, 10, 10), Rec(2, 3, 10, 10)};
  const std::vector<std::string> results = {Rec(1, 11, 5, 1), Rec(1, 12, 5, 2), Rec(1, 13, 5, 3), Rec(1, 14, 5, 4),
                                            Rec(1, 15, 5, 5)};
  enum class Format { Now, Bound, Oldest };
  enum class Mend { None, RootRemovesIt, BoRemovesIt, TeacherOpensTheRecords };
  struct Case {
    const char* what;
    Format format;
    bool bosOwn;  // a records.tmp of Bo's own, rather than the one the teacher's erase left
    Mend mend;    // what the teacher does as the refusal says
  };
  const Case cases[] = {
      {"the teacher's records.tmp, a forgery as the program seals", Format::Now, false, Mend::None},
      {"the teacher's records.tmp, a forgery naming records.dat's inode", Format::Bound, false, Mend::None},
      {"the teacher's records.tmp, a forgery in the oldest format", Format::Oldest, false, Mend::None},
      {"Bo's own records.tmp, which root removes", Format::Now, true, Mend::RootRemovesIt},
      {"Bo's own records.tmp, which Bo removes", Format::Bound, true, Mend::BoRemovesIt},
      {"Bo's own records.tmp, then the teacher opens the records", Format::Oldest, true, Mend::TeacherOpensTheRecords},
  };
  const std::string mayNotChange = ", written by another user (" + bo.name + "), who may not change records.dat";
  const std::string refused =
      "Your result could not be saved in the records file (records.tmp" + where + " holds a change of records.dat" +
      mayNotChange +
      ": the program never applies such a change, but may not set it aside, and changes nothing in records.dat while "
      "it lies there). The teacher can let results be saved again: remove records.tmp from the data folder (only its "
      "owner (" +
      bo.name +
      ") or root may): the program never applies what it holds, so that loses nothing. The program tries again to "
      "save it with the next result and when the program ends. Until then it is only in this session's list, which "
      "is lost when the program ends.\n";
  const std::string markedCopy =
      "The file records.tmp.set-aside in the data folder holds a copy of a change of records.dat, of this one or of "
      "one "
      "since moved out, that users who may not change records.dat could have written, marked so that it is never "
      "taken for one: the program never applies it. If that change was cut short while it was being made, the "
      "records.dat it was made for may be half-changed: some of its records may be there twice, and some the change "
      "was to remove or alter still there; the program does not finish it, since it cannot know who wrote it. Remove "
      "records.tmp.set-aside once you have looked at it.";
  int forgedApplied = 0, lost = 0, results0 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShareAnew({"a sticky folder every account may write", 01777, false, 000});
    if (HasFatalFailure()) return;
    // The term's records.dat, which everyone could write; the teacher (root, umask 000) erases a student's
    // records, which leaves records.tmp as records.dat was: everyone's to write. Then it is moved out.
    std::string term;
    for (int i = 0; i < 30; ++i) term += Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
    WriteAll(In("records.dat"), term);
    ASSERT_EQ(::chown(In("records.dat").c_str(), ann.uid, ann.gid), 0);
    ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
    const auto [erased, erasedSaid] = InFreshProcess([](int report) {
      ::umask(000);
      Report(report, Said(records::FileEraseRecords(3, 1)));
      return 0;
    });
    ASSERT_EQ(erased, 0);
    ASSERT_EQ(erasedSaid, "done");
    struct stat st {};
    ASSERT_EQ(::stat(In("records.tmp").c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 0777, 0666u);
    ASSERT_EQ(::rename(In("records.dat").c_str(), moved.c_str()), 0);
    if (c.bosOwn) {
      ASSERT_EQ(::unlink(In("records.tmp").c_str()), 0);
    }

    // Ann, under umask 022, starts the new records.dat: hers alone to write.
    StudentCopy annCopy(ann, 022, {{results[0]}, {results[1], results[2]}, {results[3]}, {results[4]}});
    EXPECT_EQ(annCopy.Turn(), "stored\n");
    // Bo writes a sealed change of it: three records of his in place of whatever comes after Ann's first.
    const auto forge = [&] {
      const auto [code, said] = As(bo, 022, [&] {
        std::string tail;
        for (const std::string& r : forged) tail += r;
        const std::string path = In("records.dat");
        const std::string journal = c.format == Format::Now     ? kwtest::JournalFor(path, tail, 25)
                                    : c.format == Format::Bound ? kwtest::JournalOfFileAt(path, tail, 25, 100)
                                                                : kwtest::OldFormatJournal(tail, 25, 100);
        const int fd = ::open(In("records.tmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 &&
                             ::write(fd, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size());
        if (fd >= 0) ::close(fd);
        return written ? std::string("forged") : "not forged";
      });
      ASSERT_EQ(code, 0);
      ASSERT_EQ(said, "forged");
    };
    forge();
    if (HasFatalFailure()) return;

    if (!c.bosOwn) {
      // Copied aside, marked, and emptied by Ann's next look: her results go on.
      EXPECT_EQ(annCopy.Turn(), "stored\nstored\n");
      EXPECT_EQ(ReadAll(In("records.tmp")), "");
      const std::string copy = ReadAll(In("records.tmp.set-aside"));
      EXPECT_EQ(copy.substr(copy.size() - 4), "KWJx");
      {
        kwtest::Seams seams;
        records::LoadLessonNames();
        records::FillRecordDisplay(-1);
        EXPECT_EQ(records::gRecordCount, 3);
        ASSERT_EQ(seams.messages.size(), 1u);
        EXPECT_EQ(seams.messages[0].text, markedCopy);
        records::UnloadFrmDisplay();
      }
      // What the teacher might do next, unadvised: neither applies anything.
      ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
      EXPECT_EQ(annCopy.Turn(), "stored\n");
      ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0644), 0);
      EXPECT_EQ(annCopy.Turn(), "stored\n");
    } else {
      // Neither movable nor writable by Ann: her results wait, the refusal says what to do and who may.
      EXPECT_EQ(annCopy.Turn(), refused + refused);
      EXPECT_EQ(ReadAll(In("records.dat")), results[0]);
      // Bo makes it unreadable to others besides: it still keeps them out, and is still to be removed.
      ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0600), 0);
      const std::string stillRefused = annCopy.Turn();
      EXPECT_NE(stillRefused.find("The teacher can let results be saved again: remove records.tmp from the data "
                                  "folder (only its owner (" +
                                  bo.name + ") or root may)"),
                std::string::npos)
          << stillRefused;
      switch (c.mend) {
        case Mend::RootRemovesIt: ASSERT_EQ(::unlink(In("records.tmp").c_str()), 0); break;
        case Mend::BoRemovesIt: {
          const auto [code, said] =
              As(bo, 022, [&] { return ::unlink(In("records.tmp").c_str()) == 0 ? "removed" : "kept"; });
          ASSERT_EQ(code, 0);
          ASSERT_EQ(said, "removed");
          break;
        }
        default: {
          kwtest::Seams seams;
          records::LoadLessonNames();
          records::FillRecordDisplay(-1);
          EXPECT_EQ(records::gRecordCount, 1);
          records::UnloadFrmDisplay();
          EXPECT_FALSE(fs::exists(In("records.tmp")));
          break;
        }
      }
      EXPECT_EQ(annCopy.Turn(),
                "stored: Your 3 earlier results, which could not be saved then, are now saved in the records file.\n");
    }
    EXPECT_EQ(annCopy.End(), "");
    const std::string now = ReadAll(In("records.dat"));
    std::string want;
    for (const std::string& r : results) want += r;
    EXPECT_EQ(now, want);
    for (const std::string& r : forged) forgedApplied += now.find(r) != std::string::npos;
    lost += LostAndCarried(now, results).first;
    results0 += static_cast<int>(results.size());
  }
  EXPECT_EQ(forgedApplied, 0);
  EXPECT_EQ(lost, 0);
  std::cout << "[ figures  ] forged records applied after the advice was followed (and after chmod 666 records.dat, "
               "chmod 644 records.tmp): "
            << forgedApplied << "; results lost: " << lost << " of " << results0 << "\n";
}

// The teacher's own erase works whatever the teacher's umask: with records.dat made under umask 022
// (0644) and the teacher under umask 002 (Debian's for accounts with a group of their own) or 000, as
// root or as the account that made the file, with no records.tmp yet, one the erase left, or one left
// everyone's to write by an earlier version's refused erase. The journal it writes takes records.dat's
// permissions.
TEST_F(SharedFolderTest, TheTeachersEraseWorksUnderAWiderUmask) {
  const Member& ann = members_[0];
  int erases = 0, refusedErases = 0;
  for (const bool root : {true, false}) {
    for (const mode_t umask : {mode_t{002}, mode_t{000}}) {
      for (const bool leftWide : {false, true}) {
        SCOPED_TRACE(std::string(root ? "root" : "the account that made records.dat") + ", umask 00" +
                     std::to_string(umask) + (leftWide ? ", records.tmp left 0666" : ""));
        Clear();
        ShareWithClass(folder_, ann.gid, {"a setgid folder of the class's group", 02775, false, 002});
        if (HasFatalFailure()) return;
        for (int i = 0; i < 6; ++i) {
          const auto [code, said] =
              As(ann, 022, [i] { return Said(records::AppendRecord(Rec(1 + i % 3, 1 + i, 5, 4))); });
          ASSERT_EQ(code, 0);
          ASSERT_EQ(said, "stored");
        }
        struct stat st {};
        ASSERT_EQ(::stat(In("records.dat").c_str(), &st), 0);
        ASSERT_EQ(st.st_mode & 0777, 0644u);
        const uid_t maker = root ? 0 : ann.uid;
        if (leftWide) {
          WriteAll(In("records.tmp"), "");
          ASSERT_EQ(::chown(In("records.tmp").c_str(), maker, ann.gid), 0);
          ASSERT_EQ(::chmod(In("records.tmp").c_str(), 0666), 0);
        }
        for (const int student : {2, 3}) {
          const auto [code, said] = InFreshProcess([&](int report) {
            if (!root && !Become(ann, umask)) return 90;
            ::umask(umask);
            Report(report, Said(records::FileEraseRecords(student, 1)));
            return 0;
          });
          ASSERT_EQ(code, 0);
          ++erases;
          if (said != "done") ++refusedErases;
          EXPECT_EQ(said, "done");
        }
        EXPECT_EQ(ReadAll(In("records.dat")), Rec(1, 1, 5, 4) + Rec(1, 4, 5, 4));
        ASSERT_EQ(::stat(In("records.tmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        EXPECT_EQ(st.st_uid, maker);
      }
    }
  }
  EXPECT_EQ(refusedErases, 0);
  std::cout << "[ figures  ] the teacher's erases under umask 002 and 000: " << refusedErases << " of " << erases
            << " refused\n";
}

// Whoever reads the records is told who could have written a change of records.dat that is not honoured
// only as it is: "another user" of a journal written by another user who may not change records.dat, this
// user of one this user wrote, and of one whose permissions let others write it what those permissions do;
// and what became of it, as far as this account could deal with it in the sticky folder: moved aside by its
// owner or root, copied aside by an account that may write it, left (with what to do and who may) by one
// that may do neither.
TEST_F(SharedFolderTest, AChangeThatIsNotHonouredIsSaidToBeAnotherUsersOnlyWhenItIs) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const std::string anyone =
      " that users who may not change records.dat could have written, since its permissions "
      "let them write it";
  const auto byAnother = [](const Member& m) {
    return ", written by another user (" + m.name + "), who may not change records.dat";
  };
  const auto byThisUser = [](const Member& m) {
    return ", written by this user (" + m.name + "), who may not change records.dat";
  };
  const auto setAside = [](const std::string& who) {
    return "said The file records.tmp.set-aside in the data folder holds a change of records.dat" + who +
           ": the program never applies such a change, and set it aside under that name. Remove records.tmp.set-aside "
           "once you have looked at it.\n";
  };
  const auto copied = [](const std::string& who) {
    return "said The file records.tmp.set-aside in the data folder holds a change of records.dat" + who +
           ": the program never applies such a change, and copied it aside under that name, marked so that it is "
           "never taken for one, and emptied records.tmp. Remove records.tmp.set-aside once you have looked at it.\n";
  };
  const auto left = [](const std::string& who, const Member& owner) {
    return "said The file records.tmp in the data folder holds a change of records.dat" + who +
           ". The program never applies such a change, and shows the records as the file holds them now. It may not "
           "set it aside, and until it is removed no result can be saved in records.dat. To let results be saved "
           "again, remove records.tmp from the data folder (only its owner (" +
           owner.name + ") or root may): the program never applies what it holds, so that loses nothing.\n";
  };
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    std::string toRoot, toAnn, toBo;  // what each is told on opening the records
  };
  const std::vector<Case> cases = {
      {"the teacher's (root's) own, left everyone's to write", 0, 0666, setAside(anyone), copied(anyone),
       copied(anyone)},
      {"Ann's own, left the group's to write", ann.uid, 0664, setAside(anyone), setAside(anyone), copied(anyone)},
      {"Bo's, who may not change records.dat", bo.uid, 0644, setAside(byAnother(bo)), left(byAnother(bo), bo),
       setAside(byThisUser(bo))},
  };
  std::string records;
  for (int i = 0; i < 6; ++i) records += Rec(1 + i % 3, 1 + i, 5, 4);
  for (const Case& c : cases) {
    for (const Member* looker : {static_cast<const Member*>(nullptr), &ann, &bo}) {
      SCOPED_TRACE(std::string(c.what) + ", seen by " + (looker ? looker->name : "root"));
      ShareAnew({"a sticky folder every account may write", 01777, false, 002});
      if (HasFatalFailure()) return;
      WriteAll(In("records.dat"), records);
      ASSERT_EQ(::chown(In("records.dat").c_str(), ann.uid, ann.gid), 0);
      ASSERT_EQ(::chmod(In("records.dat").c_str(), 0644), 0);
      // An erase of student 2's records, sealed, then given the owner and mode of the case.
      const auto [killed, at] = EraseKilledAt(4, 2);
      ASSERT_EQ(killed, 128 + SIGKILL);
      ASSERT_EQ(at, "live-write");
      ASSERT_EQ(::chown(In("records.tmp").c_str(), c.owner, ann.gid), 0);
      ASSERT_EQ(::chmod(In("records.tmp").c_str(), c.mode), 0);
      const std::string journal = ReadAll(In("records.tmp"));
      const auto [code, shown] = looker ? As(*looker, 002, ShowTheRecords) : std::pair{0, ShowTheRecords()};
      EXPECT_EQ(code, 0);
      const std::string& want = !looker ? c.toRoot : looker == &ann ? c.toAnn : c.toBo;
      EXPECT_EQ(shown, want + "shown 6\n");
      EXPECT_EQ(ReadAll(In("records.dat")), records) << "never applied";
      const bool stays = fs::exists(In("records.tmp")) && !ReadAll(In("records.tmp")).empty();
      EXPECT_EQ(stays, want.rfind("said The file records.tmp in", 0) == 0);
      EXPECT_EQ(stays ? ReadAll(In("records.tmp")) : ReadAll(In("records.tmp.set-aside")).substr(0, journal.size() - 4),
                stays ? journal : journal.substr(0, journal.size() - 4));
    }
  }
}

// Where the folder does not let an account move a change of a records.dat no longer there (a sticky
// folder, the change another account's), the account leaves it and goes on: the students' results are
// stored past it, since it can never apply here; the teacher's account is told it is left, and its erase,
// which would write over it, is refused saying what it is and what to do. Root moves it aside.
TEST_F(SharedFolderTest, AChangeOfAFileNoLongerThereThatCannotBeSetAsideIsLeftAndToldAndKeepsNothingOut) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  const Member& teacher = members_[2];
  const std::string moved = elsewhere_.path().toStdString() + "/records-spring.dat";
  ShareWithClass(folder_, ann.gid, {"a sticky folder every account may write, umask 000", 01777, false, 000});
  std::string term;
  for (int i = 0; i < 30; ++i) term += Rec(1 + i % 3, 1 + i % 35, 10, i % 11);
  WriteAll(In("records.dat"), term);
  ASSERT_EQ(::chmod(In("records.dat").c_str(), 0666), 0);
  // Bo's erase (any account may run the single-user version's), ended once sealed; then records.dat
  // is moved out.
  const auto [killed, at] = EraseKilledAt(4, 2, &bo, 000);
  ASSERT_EQ(killed, 128 + SIGKILL);
  ASSERT_EQ(at, "live-write");
  const std::string journal = ReadAll(In("records.tmp"));
  ASSERT_EQ(::rename(In("records.dat").c_str(), moved.c_str()), 0);

  const std::string a = Rec(1, 40, 5, 5), b = Rec(3, 41, 5, 5);
  for (const std::string& r : {a, b}) {
    const auto [code, said] = As(ann, 000, [&r] { return Said(records::AppendRecord(r)); });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(said, "stored");
  }
  EXPECT_EQ(ReadAll(In("records.dat")), a + b);
  EXPECT_TRUE(ReadAll(In("records.tmp")) == journal);

  const auto [shownCode, shown] =
      As(teacher, 000, [] { return ShowTheRecords() + Said(records::FileEraseRecords(3, 1)); });
  EXPECT_EQ(shownCode, 0);
  const std::string whoMay = "only its owner (" + bo.name + ") or root may";
  const std::string ofAnother =
      "a change of a records.dat that is not the one in the data folder now (it was moved out or replaced after the "
      "change was made, or has changed since)";
  EXPECT_EQ(shown, "said The file records.tmp in the data folder holds " + ofAnother +
                       "; it was not applied to the records.dat there now and is left as it is, since the program may "
                       "not set it aside: permission denied. If that change was cut short while it was being made, the "
                       "records.dat it was made for may be half-changed: some of its records may be there twice, and "
                       "some the change was to remove or alter still there. To finish it, put that records.dat back in "
                       "the data folder in place of the one there now (keep that one elsewhere meanwhile): the program "
                       "finishes the change before it next changes records.dat (erasing the records of a student who "
                       "has none in it does nothing more). Then move it out again and put the other one back. "
                       "Otherwise remove records.tmp once you have looked at it (" +
                       whoMay +
                       ").\nshown 2\nThe records could not be erased (the file records.tmp in the data folder holds " +
                       ofAnother +
                       ", which the program never applies to the records.dat there now, and the program may not set "
                       "it aside: permission denied). Remove records.tmp from the data folder once you have looked at "
                       "it (" +
                       whoMay + "), then try again.");
  EXPECT_EQ(ReadAll(In("records.dat")), a + b);
  EXPECT_TRUE(ReadAll(In("records.tmp")) == journal);

  // Root's erase moves it aside and is done.
  records::ResetRunState();
  records::gDataPath = folder_ + "/";
  EXPECT_EQ(Said(records::FileEraseRecords(3, 1)), "done");
  EXPECT_EQ(ReadAll(In("records.dat")), a);
  EXPECT_TRUE(ReadAll(In("records.tmp.set-aside")) == journal);
  EXPECT_TRUE(ReadAll(moved) == term);
}

// A change this account may neither read nor move could be taken for a sealed one of this very file later,
// whoever wrote it: the result waits, saying what to do and who may, rather than go past it. The teacher
// (root), who may read and move it, sets it aside on opening the records and is told whose it is; then the
// result kept back is stored.
TEST_F(SharedFolderTest, AChangeThisAccountMayNotReadKeepsItsResultsBackWhoeverWroteIt) {
  const Member& ann = members_[0];
  const Member& bo = members_[1];
  ShareWithClass(folder_, ann.gid, {"a sticky folder every account may write", 01777, false, 022});
  std::string term;
  for (int i = 0; i < 6; ++i) term += Rec(1 + i % 3, 1 + i, 5, 4);
  WriteAll(In("records.dat"), term);
  ASSERT_EQ(::chown(In("records.dat").c_str(), ann.uid, ann.gid), 0);
  ASSERT_EQ(::chmod(In("records.dat").c_str(), 0644), 0);
  // A sealed change of records.dat that only Bo, who may not change records.dat, may read.
  const auto [forgedCode, forgedSaid] = As(bo, 077, [&] {
    const std::string journal = kwtest::JournalOfFileAt(In("records.dat"), Rec(2, 9, 9, 9), 0, 25);
    const int fd = ::open(In("records.tmp").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool written = fd >= 0 && ::write(fd, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size());
    if (fd >= 0) ::close(fd);
    return written ? std::string("written") : "not written";
  });
  ASSERT_EQ(forgedCode, 0);
  ASSERT_EQ(forgedSaid, "written");

  const std::string result = Rec(1, 20, 7, 7);
  StudentCopy annCopy(ann, 022, {{result}, {}});
  EXPECT_EQ(annCopy.Turn(),
            "Your result could not be saved in the records file (records.tmp in the data folder " +
                platform::PathText(records::gDataPath) +
                " may hold a change of records.dat, written by another user (" + bo.name +
                "), who may not change records.dat: the program never applies such a change, but may neither read nor "
                "set aside that file, and changes nothing in records.dat while it lies there). The teacher can let "
                "results be saved again: remove records.tmp from the data folder (only its owner (" +
                bo.name +
                ") or root may): the program never applies what it holds, so that loses nothing. The program tries "
                "again to save it with the next result and when the program ends. Until then it is only in this "
                "session's list, which is lost when the program ends.\n");
  EXPECT_EQ(ReadAll(In("records.dat")), term);
  // The teacher (root) may read it and move it: opening the records sets it aside, saying whose it is.
  {
    kwtest::Seams seams;
    records::LoadLessonNames();
    records::FillRecordDisplay(-1);
    EXPECT_EQ(records::gRecordCount, 6);
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text,
              "The file records.tmp.set-aside in the data folder holds a change of records.dat, written by another "
              "user (" +
                  bo.name +
                  "), who may not change records.dat: the program never applies such a change, and set it aside under "
                  "that name. Remove records.tmp.set-aside once you have looked at it.");
    records::UnloadFrmDisplay();
  }
  EXPECT_FALSE(fs::exists(In("records.tmp")));
  EXPECT_EQ(annCopy.Turn(), "");
  EXPECT_EQ(annCopy.End(),
            "said Your earlier result, which could not be saved then, is now saved in the records file.\n");
  EXPECT_EQ(ReadAll(In("records.dat")), term + result);
}

}  // namespace

}  // namespace shared_folder_test
