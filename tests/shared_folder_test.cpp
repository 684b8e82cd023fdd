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

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <pwd.h>
#include <set>
#include <string>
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

// What an operation of the program said, as one line: "stored" (and what was said with it), or the
// refusal.
std::string Said(const records::AppendResult& r) {
  return r.ok ? "stored" + (r.message.empty() ? std::string() : ": " + r.message) : r.message;
}
std::string Said(const records::FileResult& r) { return r.ok ? "done" + r.message : r.message; }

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
      "them leaves one), or replace records.tmp by a copy of itself";
  const std::string modeAdvice =
      "let every user who may write records.dat read and write records.tmp too (give it the group and permissions "
      "of records.dat)";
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
      Clear();
      records::ResetRunState();
      records::gDataPath = folder_ + "/";
      ShareWithClass(folder_, ann.gid, {"a setgid folder, umask 002", 02775, false, 002});
      WriteAll(In("records.dat"), before);
      ASSERT_EQ(::chown(In("records.dat").c_str(), 0, ann.gid), 0);
      ASSERT_EQ(::chmod(In("records.dat").c_str(), 0664), 0);

      // The teacher's erase of student 2's records, ended once its journal is sealed.
      const auto [erased, at] = InFreshProcess([step](int report) {
        kwtest::KillAtRewriteStep(step, report);
        return records::FileEraseRecords(2, 1).ok ? 0 : 1;
      });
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
      const auto [shownCode, shown] = As(teacher, 002, [] {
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
        return out + "shown " + std::to_string(records::gRecordCount);
      });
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

}  // namespace

}  // namespace shared_folder_test
