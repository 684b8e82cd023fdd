// The records file: where an append lands, which file it lands in, what happens when it cannot,
// and appends of several processes at once under the file lock.
#include "records/RecordsFile.h"
#include "platform/Program.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"

#include "support/ChildProcess.h"
#include "support/FailingSync.h"
#include "support/RecordFixtures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace recordsfile_test {

namespace {

using kwtest::ReadAll;
using kwtest::WriteAll;

namespace fs = std::filesystem;
using records::AppendRecord;

constexpr int kLen = records::kRecordLength;

// A result record that names its writer and its place in that writer's sequence.
std::string Record(int writer, int seq) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "O4%02d%02d03031199%02d%03d%03d%03d", writer % 100, writer % 100, writer % 100,
                seq % 1000, (seq / 1000) % 1000, writer % 1000);
  return std::string(buf, kLen);
}

// Every entry of a folder with its bytes, for "nothing else changed" checks.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) files[e.path().filename()] = ReadAll(e.path());
  return files;
}

// A temporary data folder, installed as the program's data folder for one test.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    folder_ = tmp_.path().toStdString();
    records::gDataPath = folder_ + "/";
  }
  void TearDown() override {
    ::chmod(folder_.c_str(), 0700);  // so the folder can be removed again
  }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  QTemporaryDir tmp_;
  std::string folder_;
};

// ---- Processes --------------------------------------------------------------------------------

bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// A forked helper that runs body (no Qt, no test macros) and reports through a pipe; its exit
// code is what body returns.
struct Child {
  pid_t pid = -1;
  int report = -1;  // read end; at end of file once the child has exited
  std::string text;
  int exitCode = -1;
};

Child Spawn(const std::function<int(int reportFd)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    int code = 90;
    try {
      code = body(fds[1]);
    } catch (...) {
    }
    ::_exit(code);
  }
  ::close(fds[1]);
  Child c;
  c.pid = pid;
  c.report = fds[0];
  return c;
}

// Waits until every child has exited or the time is up (then ends the rest); true when all ended
// by themselves.
bool FinishAll(std::vector<Child>& children, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool all = true;
  for (auto& c : children) {
    if (c.pid <= 0) {
      all = false;
      continue;
    }
    char buf[256];
    bool ended = false;
    while (WaitReadable(c.report, deadline)) {
      const ssize_t n = ::read(c.report, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ended = true;
        break;
      }
      c.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(c.report);
    if (!ended) {
      ::kill(c.pid, SIGKILL);
      all = false;
    }
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return all;
}

void Send(int fd, const std::string& s) { (void)!::write(fd, s.data(), s.size()); }

// Another process that holds the exclusive lock on a file until it is told to let go.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    int release[2];
    // Not inherited by a program a test starts, which would keep the holder waiting.
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
      Send(ready[1], locked ? "L" : "F");
      char c;
      while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);  // closing the file drops the lock
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    if (WaitReadable(ready[0], std::chrono::steady_clock::now() + std::chrono::seconds(10)) &&
        ::read(ready[0], &c, 1) == 1)
      holding_ = c == 'L';
    ::close(ready[0]);
  }
  ~LockHolder() { Finish(); }
  bool holding() const { return holding_; }
  void Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
  }
  // In another forked process: its copy of the release pipe must not keep the holder waiting.
  void Disown() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    pid_ = -1;
  }
  void Finish() {
    Release();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// ---- Names ------------------------------------------------------------------------------------

struct NameCase {
  std::vector<std::string> present;
  std::string asked;
  std::string found;  // "" for a name that is refused
};

TEST_F(DataFolderTest, NamesAreFoundWithoutRegardToCaseAndCreatedInLowerCase) {
  const std::vector<NameCase> cases = {
      {{}, "records.dat", "records.dat"},
      {{}, "STUDENTS.DAT", "students.dat"},
      {{"RECORDS.DAT"}, "records.dat", "RECORDS.DAT"},
      {{"Records.Dat", "other.dat"}, "RECORDS.DAT", "Records.Dat"},
      {{"RECORDS.DAT", "records.dat", "Records.dat"}, "Records.DAT", "records.dat"},
      {{"Records.dat", "RECORDS.DAT"}, "records.dat", "RECORDS.DAT"},
      {{"records.dat.bak", "xrecords.dat", "records.da"}, "records.dat", "records.dat"},
      {{}, "../records.dat", ""},
      {{}, "..", ""},
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    for (const auto& name : c.present) WriteAll(In(name), "x");
    const std::string want = c.found.empty() ? "" : In(c.found);
    EXPECT_EQ(records::ResolveDataFile(folder_ + "/", c.asked), want) << c.asked;
    EXPECT_EQ(records::ResolveDataFile(folder_, c.asked), want) << c.asked << " (folder without separator)";
  }
}

// ---- Where an append lands --------------------------------------------------------------------

TEST_F(DataFolderTest, AppendGoesRightAfterTheLastWholeRecord) {
  const std::string old = Record(1, 1) + Record(1, 2) + Record(1, 3) + "xy";
  const std::string rec = Record(7, 3);
  // Old file length -> the new record overwrites any partial record after the whole ones.
  for (std::size_t size : {0u, 1u, 24u, 25u, 26u, 49u, 50u, 52u, 74u, 77u}) {
    WriteAll(In("records.dat"), old.substr(0, size));
    const auto r = AppendRecord(rec);
    ASSERT_TRUE(r.ok) << r.message;
    const std::size_t at = size / kLen * kLen;
    EXPECT_EQ(ReadAll(In("records.dat")), old.substr(0, at) + rec) << "old length " << size;
  }
}

TEST_F(DataFolderTest, AFileOf52BytesGetsTheRecordAtBytes51To75) {
  const std::string two = Record(1, 1) + Record(1, 2);
  WriteAll(In("records.dat"), two + "\r\n");
  const std::string rec = "O499050303119907004003002";
  ASSERT_TRUE(AppendRecord(rec).ok);
  const std::string after = ReadAll(In("records.dat"));
  ASSERT_EQ(after.size(), 75u);
  EXPECT_EQ(after.substr(0, 50), two);
  EXPECT_EQ(after.substr(50), rec);
}

TEST_F(DataFolderTest, AMissingFileIsCreatedInLowerCaseAndAnUpperCaseOneIsTheSameFile) {
  ASSERT_TRUE(AppendRecord(Record(2, 1)).ok);
  EXPECT_EQ(Snapshot(folder_), (std::map<std::string, std::string>{{"records.dat", Record(2, 1)}}));

  fs::remove(In("records.dat"));
  WriteAll(In("RECORDS.DAT"), Record(3, 1));
  ASSERT_TRUE(AppendRecord(Record(3, 2)).ok);
  ASSERT_TRUE(AppendRecord(Record(3, 3)).ok);
  EXPECT_EQ(Snapshot(folder_),
            (std::map<std::string, std::string>{{"RECORDS.DAT", Record(3, 1) + Record(3, 2) + Record(3, 3)}}));
}

TEST_F(DataFolderTest, ARecordOfAnotherLengthIsRefusedAndNothingIsTouched) {
  for (const std::string& bad : {std::string(), Record(1, 1).substr(0, 24), Record(1, 1) + "0"}) {
    const auto r = AppendRecord(bad);
    EXPECT_FALSE(r.ok);
    // Never storable: not tried again, and said to be gone with the program.
    EXPECT_NE(r.message.find("only in this session's list, which is lost when the program ends"), std::string::npos)
        << r.message;
    EXPECT_TRUE(records::gPendingRecords.empty());
    EXPECT_TRUE(Snapshot(folder_).empty()) << bad.size();
  }
}

// ---- When it cannot be stored -----------------------------------------------------------------

struct FailureCase {
  const char* what;
  mode_t folderMode;
  const char* existing;  // bytes of an existing records.dat, or nullptr
  mode_t fileMode;
  const char* dataPathSuffix;  // appended to the folder to form the data path
  long sizeLimit;              // largest file the helper may write (0: no limit), a full disk
  bool ok;
  const char* reason;  // part of the message when it fails
};

TEST_F(DataFolderTest, AFolderOrFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
  const std::vector<FailureCase> cases = {
      {"read-only folder, no file", 0555, nullptr, 0, "/", 0, false, "may not write"},
      {"writable folder, read-only file", 0755, "O499050303119907004003002", 0444, "/", 0, false, "may not write"},
      {"read-only folder, writable file", 0555, "O499050303119907004003002", 0666, "/", 0, true, ""},
      {"missing folder", 0755, nullptr, 0, "/absent/", 0, false, "cannot be found"},
      {"a file where the folder should be", 0755, "O499050303119907004003002", 0644, "/records.dat/", 0, false,
       "cannot be found"},
      {"no data folder", 0755, nullptr, 0, nullptr, 0, false, "cannot be found"},
      // The write stops 10 bytes into the record: no half record may stay behind.
      {"disk full midway", 0777, "O499050303119907004003002O499050303119907004003002", 0666, "/", 60, false,
       "disk is full"},
  };
  for (const auto& c : cases) {
    ::chmod(folder_.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    if (c.existing) {
      WriteAll(In("records.dat"), c.existing);
      ::chmod(In("records.dat").c_str(), c.fileMode);
    }
    ::chmod(folder_.c_str(), c.folderMode);
    records::gDataPath = c.dataPathSuffix ? folder_ + c.dataPathSuffix : "";
    const auto before = Snapshot(folder_);

    // Run as an ordinary user, for whom permissions count (they do not for the superuser).
    std::vector<Child> child{Spawn([&c](int report) {
      if (c.sizeLimit > 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{static_cast<rlim_t>(c.sizeLimit), static_cast<rlim_t>(c.sizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 3;
      }
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
      records::SetLockWaitYield([] {});
      const auto r = AppendRecord(Record(4, 4), 200);
      Send(report, r.message);
      return r.ok ? 0 : 1;
    })};
    ASSERT_TRUE(FinishAll(child, std::chrono::seconds(20))) << c.what;
    ASSERT_NE(child[0].exitCode, 2) << "could not become an ordinary user";
    ASSERT_NE(child[0].exitCode, 3) << "could not limit the file size";
    EXPECT_EQ(child[0].exitCode == 0, c.ok) << c.what << ": " << child[0].text;
    if (c.ok) {
      EXPECT_EQ(ReadAll(In("records.dat")), std::string(c.existing) + Record(4, 4)) << c.what;
    } else {
      EXPECT_NE(child[0].text.find(c.reason), std::string::npos) << c.what << ": " << child[0].text;
      EXPECT_NE(child[0].text.find("tries again to save it with the next result and when the program ends"),
                std::string::npos)
          << c.what;
      EXPECT_NE(child[0].text.find("lost when the program ends"), std::string::npos) << c.what;
      EXPECT_EQ(Snapshot(folder_), before) << c.what;
    }
  }
}

TEST_F(DataFolderTest, ALockHeldElsewhereFailsAfterTheWaitWithTheEventLoopRunning) {
  WriteAll(In("records.dat"), Record(1, 1));
  LockHolder other(In("records.dat"));
  ASSERT_TRUE(other.holding());

  // The wait runs on a thread of its own, with an event loop of its own: the processor time it is
  // judged by is the wait's alone, whatever earlier tests left running on the main thread's loop.
  const auto threadCpu = [] {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  records::AppendResult r{};
  bool eventHandled = false;
  std::chrono::nanoseconds wall{}, cpu{};
  const std::unique_ptr<QThread> waiter(QThread::create([&] {
    QObject here;
    QTimer::singleShot(0, &here, [&] { eventHandled = true; });
    const auto cpu0 = threadCpu();
    const auto t0 = std::chrono::steady_clock::now();
    r = AppendRecord(Record(2, 2), 600);
    wall = std::chrono::steady_clock::now() - t0;
    cpu = threadCpu() - cpu0;
  }));
  waiter->start();
  ASSERT_TRUE(waiter->wait(QDeadlineTimer(30000)));

  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("in use by another copy of the program"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("will be saved as soon as the file is free"), std::string::npos) << r.message;
  EXPECT_TRUE(eventHandled) << "events must be handled while waiting for the lock";
  EXPECT_GE(wall, std::chrono::milliseconds(600));
  EXPECT_LT(wall, std::chrono::seconds(10));
  EXPECT_LT(cpu, wall / 4) << "waiting for a lock must not keep the processor busy: " << cpu.count() / 1000 << " us of "
                           << wall.count() / 1000 << " us";
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1));

  // Let go from inside the wait, through the event loop: the next append stores the result kept
  // back first, once, and says so.
  QTimer::singleShot(0, [&] { other.Release(); });
  const auto again = AppendRecord(Record(2, 3), 10000);
  EXPECT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.message, "Your earlier result, which could not be saved then, is now saved in the records file.");
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(2, 2) + Record(2, 3));
  const auto third = AppendRecord(Record(2, 4), 10000);
  EXPECT_TRUE(third.ok && third.message.empty()) << third.message;
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(2, 2) + Record(2, 3) + Record(2, 4));
}

// ---- Results kept back while another copy is busy ------------------------------------------------

// Reads the child's report until it holds want (or the time is up).
bool ReportSays(Child& c, const std::string& want) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char buf[256];
  while (c.text.find(want) == std::string::npos) {
    if (!WaitReadable(c.report, deadline)) return false;
    const ssize_t n = ::read(c.report, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    c.text.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

TEST_F(DataFolderTest, AResultKeptBackIsStoredOnceWhenARecordsListOpens) {
  WriteAll(In("records.dat"), Record(1, 1));
  std::vector<std::string> messages;
  platform::SetMsgBoxHandler([&](const platform::MessageBoxRequest& m) {
    messages.push_back(m.text);
    return platform::vbOK;
  });
  {
    LockHolder other(In("records.dat"));
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(AppendRecord(Record(2, 2), 200).ok);
    EXPECT_FALSE(AppendRecord(Record(2, 3), 200).ok);
    // Busy still: the list opens without them and they stay kept back.
    records::gFileLockWaitMs = 100;
    std::string error;
    EXPECT_EQ(records::LoadRecordLines(-1, records::KeyRule::WholeLine, &error), 0);
    EXPECT_EQ(records::gPendingRecords.size(), 2u);
    EXPECT_TRUE(messages.empty());
  }
  std::string error;
  EXPECT_EQ(records::LoadRecordLines(-1, records::KeyRule::WholeLine, &error), 3) << error;
  records::gFileLockWaitMs = records::kFileLockWaitMs;
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(2, 2) + Record(2, 3));
  ASSERT_EQ(messages.size(), 1u);
  // Counted: two results went in at once.
  EXPECT_EQ(messages[0], "Your 2 earlier results, which could not be saved then, are now saved in the records file.");
  EXPECT_TRUE(records::gPendingRecords.empty());
  EXPECT_EQ(records::LoadRecordLines(-1, records::KeyRule::WholeLine, &error), 3);
  EXPECT_EQ(messages.size(), 1u);
  platform::SetMsgBoxHandler(nullptr);
}

// Results that went into the file but that the disk did not confirm are said to be there, counted,
// with the folder to check, and are never written again nor called lost: with the next result and
// at the program's end alike. A fresh process then reads them all, adds to them and lists them.
TEST_F(DataFolderTest, ResultsTheDiskDidNotConfirmAreSaidToBeInTheFile) {
  WriteAll(In("records.dat"), Record(1, 1));
  std::vector<std::string> messages;
  platform::SetMsgBoxHandler([&](const platform::MessageBoxRequest& m) {
    messages.push_back(m.text);
    return platform::vbOK;
  });
  platform::SetEndProgramHandler([](bool closeFiles) { throw platform::ProgramEnded{closeFiles}; });
  const auto keepBack = [&](const std::vector<int>& seqs) {
    LockHolder other(In("records.dat"));
    ASSERT_TRUE(other.holding());
    for (const int seq : seqs) EXPECT_FALSE(AppendRecord(Record(2, seq), 200).ok);
  };
  const std::string check = " (the disk reported a read or write error). Check records.dat in the data folder " +
                            platform::PathText(records::gDataPath) + ".";

  keepBack({2, 3});
  {
    kwtest::FailingSync disk("records.dat");
    const auto r = AppendRecord(Record(2, 4), 200);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "Your result and your 2 earlier ones are in the records file, but the disk did not confirm that they "
              "are safely stored" +
                  check);
  }
  EXPECT_TRUE(records::gPendingRecords.empty());

  keepBack({5});
  messages.clear();
  {
    kwtest::FailingSync disk("records.dat");
    EXPECT_THROW(platform::EndProgram(), platform::ProgramEnded);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0],
      "Your earlier result is in the records file, but the disk did not confirm that it is safely stored" + check);
  const std::string all = Record(1, 1) + Record(2, 2) + Record(2, 3) + Record(2, 4) + Record(2, 5);
  EXPECT_EQ(ReadAll(In("records.dat")), all);

  std::vector<Child> fresh{Spawn([&](int report) {
    if (records::ReadResultBytes() != all) return 1;
    if (!AppendRecord(Record(3, 1), 200).ok) return 2;
    std::string error;
    Send(report, std::to_string(records::LoadRecordLines(-1, records::KeyRule::WholeLine, &error)));
    return 0;
  })};
  ASSERT_TRUE(FinishAll(fresh, std::chrono::seconds(20)));
  EXPECT_EQ(fresh[0].exitCode, 0);
  EXPECT_EQ(fresh[0].text, "6");
  EXPECT_EQ(ReadAll(In("records.dat")), all + Record(3, 1));
  platform::SetMsgBoxHandler(nullptr);
  platform::SetEndProgramHandler(nullptr);
}

// In a forked copy: the program's real end, waiting endWaitMs for the file; each message box said on
// the report, followed by "|"; lock waits without an event loop.
void EndsForReal(int report, int endWaitMs) {
  platform::SetEndProgramHandler(nullptr);
  platform::SetMsgBoxHandler([report](const platform::MessageBoxRequest& m) {
    Send(report, m.text + "|");
    return platform::vbOK;
  });
  records::SetLockWaitYield([] {});
  records::gEndLockWaitMs = endWaitMs;
}

TEST_F(DataFolderTest, AResultKeptBackIsStoredOnceBeforeTheProgramEnds) {
  WriteAll(In("records.dat"), Record(1, 1));
  LockHolder other(In("records.dat"));
  ASSERT_TRUE(other.holding());
  std::fflush(stdout);
  std::vector<Child> child{Spawn([&other](int report) {
    other.Disown();
    EndsForReal(report, 20000);
    if (AppendRecord(Record(3, 1), 100).ok) return 5;
    Send(report, "kept|");
    platform::EndProgram();
  })};
  ASSERT_TRUE(ReportSays(child[0], "kept|"));
  other.Release();  // while the ending copy waits for the file
  ASSERT_TRUE(FinishAll(child, std::chrono::seconds(30)));
  EXPECT_EQ(child[0].exitCode, 0) << child[0].text;
  EXPECT_NE(child[0].text.find("now saved"), std::string::npos) << child[0].text;
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(3, 1));
}

// A result the file refused (no write permission, a full disk) is tried again when the program
// ends: stored when the trouble is gone by then, and said plainly to be lost when it is not.
TEST_F(DataFolderTest, ARefusedResultIsTriedAgainWhenTheProgramEndsAndSaidToBeLostWhenItStillCannotBe) {
  struct Case {
    const char* what;
    bool fullDisk;     // a file size limit, else a read-only records file
    bool mendedByEnd;  // the trouble is gone before the program ends
  };
  const Case cases[] = {{"read-only file, writable again", false, true},
                        {"read-only file still", false, false},
                        {"full disk, room again", true, true},
                        {"full disk still", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder_.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    WriteAll(In("records.dat"), Record(1, 1));
    ::chmod(In("records.dat").c_str(), c.fullDisk ? 0666 : 0444);
    ::chmod(folder_.c_str(), 0755);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(stdout);
    std::vector<Child> child{Spawn([&c, &go](int report) {
      ::close(go[1]);
      rlimit lim{};
      if (c.fullDisk) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit, so the child can lift it again.
        if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) return 3;
        lim.rlim_cur = 40;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 3;
      }
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
      platform::SetEndProgramHandler(nullptr);  // the real end
      platform::SetMsgBoxHandler([report, &lim](const platform::MessageBoxRequest& m) {
        Send(report, m.text + "|");
        // The end has tried: the rest of the exit (the sanitizers' reports among it) may write.
        lim.rlim_cur = lim.rlim_max;
        if (lim.rlim_max != 0) ::setrlimit(RLIMIT_FSIZE, &lim);
        return platform::vbOK;
      });
      records::SetLockWaitYield([] {});
      for (int seq : {1, 2})
        if (AppendRecord(Record(4, seq), 200).ok) return 5;
      Send(report, "kept|");
      char b = 0;
      if (::read(go[0], &b, 1) != 1) return 6;
      if (c.fullDisk && c.mendedByEnd) {
        lim.rlim_cur = lim.rlim_max;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 3;
      }
      platform::EndProgram();
    })};
    ::close(go[0]);
    const bool kept = ReportSays(child[0], "kept|");
    if (!c.fullDisk && c.mendedByEnd) ::chmod(In("records.dat").c_str(), 0666);
    Send(go[1], "g");
    ::close(go[1]);
    ASSERT_TRUE(FinishAll(child, std::chrono::seconds(30)));
    ASSERT_TRUE(kept) << child[0].exitCode << " " << child[0].text;
    ASSERT_EQ(child[0].exitCode, 0) << child[0].text;
    if (c.mendedByEnd) {
      EXPECT_NE(child[0].text.find("now saved"), std::string::npos) << child[0].text;
      EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(4, 1) + Record(4, 2));
    } else {
      EXPECT_NE(child[0].text.find("2 of your results could not be saved in the records file"), std::string::npos)
          << child[0].text;
      EXPECT_NE(child[0].text.find("They are lost now that the program ends."), std::string::npos) << child[0].text;
      EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1));
    }
  }
}

// Each result kept back gets one wait at the program's end and one last word, true of the disk: not a
// wait and a word for every time results were kept back (another copy holding the file each time), and
// an earlier result that a later store wrote is said to be saved, even where that later result is
// refused (the file reaching its limit with the earlier one), at a store or at the end.
TEST_F(DataFolderTest, EachResultKeptBackIsWaitedForOnceAtTheEndAndToldOnceWhatBecameOfIt) {
  constexpr long long kMost = platform::kMaxRecordsRead;
  const std::string path = In("records.dat");
  const std::string earlier = Record(6, 1), later = Record(6, 2);
  const std::string full = "records.dat holds 1,000,000 records; such a file holds at most 1,000,000";
  const std::string savedNow = "Your earlier result, which could not be saved then, is now saved in the records file.";
  const std::string keptUntil =
      " The program tries again to save it with the next result and when the program ends. Until then it is only in "
      "this session's list, which is lost when the program ends.|";
  // Kept back while another copy holds the file.
  const auto keepBack = [path](const std::string& record) {
    LockHolder other(path);
    return other.holding() && !AppendRecord(record, 100).ok;
  };
  struct Scenario {
    const char* what;
    long long records;  // the file's records to begin with (a sparse file)
    std::function<int(int report)> run;
    std::string said;  // every message, each followed by "|"
    std::string last;  // the file's last record at the end
  };
  const std::vector<Scenario> scenarios = {
      {"another copy holds the file each time a result is kept back", 1,
       [&](int report) {
         if (!keepBack(earlier)) return 10;
         records::StorePendingRecords(5000);  // a records list opens meanwhile
         LockHolder other(path);              // and another copy holds the file until the end
         if (AppendRecord(later, 100).ok) return 11;
         Send(report, "ending|");
         platform::EndProgram();
       },
       savedNow + "|ending|Your result could not be saved in the records file (records.dat is in use by another copy "
                  "of the program). It is lost now that the program ends.|",
       earlier},
      {"the earlier result fills the file at the next store", kMost - 1,
       [&](int report) {
         if (!keepBack(earlier)) return 10;
         Send(report, AppendRecord(later, 100).message + "|ending|");
         platform::EndProgram();
       },
       savedNow + " Your result could not be saved in the records file (" + full +
           "). The teacher can make room by erasing old records (in Managing Student Records)." + keptUntil +
           "ending|Your result could not be saved in the records file (" + full +
           "). It is lost now that the program ends.|",
       earlier},
      {"the earlier result fills the file at the end", kMost - 1,
       [&](int report) {
         LockHolder other(path);
         if (!other.holding() || AppendRecord(earlier, 100).ok || AppendRecord(later, 100).ok) return 10;
         other.Release();
         Send(report, "ending|");
         platform::EndProgram();
       },
       "ending|" + savedNow + " Your other result could not be saved in the records file (" + full +
           "). It is lost now that the program ends.|",
       earlier},
  };
  for (const Scenario& c : scenarios) {
    SCOPED_TRACE(c.what);
    WriteAll(path, "");
    ASSERT_EQ(::truncate(path.c_str(), c.records * kLen), 0);
    std::vector<Child> child{Spawn([&](int report) {
      EndsForReal(report, 500);
      return c.run(report);
    })};
    ASSERT_TRUE(FinishAll(child, std::chrono::seconds(30)));
    EXPECT_EQ(child[0].exitCode, 0);
    EXPECT_EQ(child[0].text, c.said);
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(c.records + 1) * kLen);
    EXPECT_EQ(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), kLen)), c.last);
  }
}

// A copy of the program whose result was kept back, then left waiting for the student; only its
// end (asked for by a signal, or by the session quitting the application when a line comes on its
// input) can store the result.
[[maybe_unused]] const bool endBySignalRegistered = kwtest::RegisterChildEntry("end-by-signal", [] {
  const char* folder = std::getenv("KW_DATA_FOLDER");
  if (!folder) return 2;
  records::gDataPath = folder;
  records::gEndLockWaitMs = 20000;
  if (AppendRecord(Record(5, 1), 100).ok) return 5;
  platform::EndOnSignalsAndSessionEnd();
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
  std::printf("kept\n");
  std::fflush(stdout);
  QCoreApplication::exec();
  return 7;  // the application quit without the program's end
});

// A logout, a shutdown or a closed terminal ends the program with a signal, the session's end by
// quitting the application: the end still tries the results kept back, and says so where nobody has
// to answer (no window may be left to show it in).
TEST_F(DataFolderTest, AResultKeptBackIsStoredWhenASignalOrTheSessionEndsTheProgram) {
  for (const int signal : {SIGTERM, SIGHUP, 0}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "quit");
    WriteAll(In("records.dat"), Record(1, 1));
    LockHolder other(In("records.dat"));
    ASSERT_TRUE(other.holding());
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KW_CHILD_ENTRY", "end-by-signal");
    env.insert("KW_DATA_FOLDER", QString::fromStdString(folder_ + "/"));
    copy.setProcessEnvironment(env);
    copy.start("/proc/self/exe", {});
    ASSERT_TRUE(copy.waitForStarted(10000));
    QByteArray out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!out.contains("kept") && copy.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline)
      if (copy.waitForReadyRead(1000)) out += copy.readAllStandardOutput();
    ASSERT_TRUE(out.contains("kept")) << out.toStdString() << copy.readAllStandardError().toStdString();
    other.Release();
    if (signal != 0) {
      ASSERT_EQ(::kill(static_cast<pid_t>(copy.processId()), signal), 0);
    } else {
      copy.write("quit\n");
      copy.closeWriteChannel();
    }
    ASSERT_TRUE(copy.waitForFinished(30000));
    const std::string err = copy.readAllStandardError().toStdString();
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(copy.exitCode(), 0) << err;
    EXPECT_NE(err.find("now saved in the records file"), std::string::npos) << err;
    EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + Record(5, 1));
  }
}

// ---- Several copies at once -------------------------------------------------------------------

TEST_F(DataFolderTest, ConcurrentAppendsArriveWholeAndNoneIsLost) {
  constexpr int kAppenders = 4;
  constexpr int kEach = 200;
  const std::string start = Record(0, 1) + Record(0, 2) + "zz";  // a stray partial record at the end
  WriteAll(In("records.dat"), start);

  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  // One copy holds the lock from before the others start until it has written its own records a
  // byte at a time, giving the processor up after each, so that an append that ignored the lock would
  // tear or split them.
  const std::string path = In("records.dat");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<Child> children;
  children.push_back(Spawn([&](int) {
    ::close(started[1]);
    ::close(ready[0]);
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &fl) != 0) return 3;
    Send(ready[1], "L");
    ::close(ready[1]);
    char c;
    for (int k = 0; k < kAppenders; ++k)
      if (::read(started[0], &c, 1) != 1) return 4;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 5;
    off_t at = st.st_size / kLen * kLen;
    for (int seq = 1; seq <= kEach; ++seq) {
      const std::string rec = Record(kAppenders + 1, seq);
      for (char b : rec)
        if (::pwrite(fd, &b, 1, at++) != 1) return 6;
      ::sched_yield();
    }
    return 0;  // exiting closes the file and drops the lock
  }));
  ::close(ready[1]);
  char c = 0;
  ASSERT_TRUE(WaitReadable(ready[0], std::chrono::steady_clock::now() + std::chrono::seconds(10)));
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  ::close(ready[0]);

  for (int w = 1; w <= kAppenders; ++w) {
    children.push_back(Spawn([&, w](int report) {
      ::close(started[0]);
      records::SetLockWaitYield([] {});  // no event loop in a forked helper
      Send(started[1], "S");
      ::close(started[1]);
      // What is judged is that none is lost or torn, not how long the holder takes on a busy machine: the
      // wait may be as long as the test's.
      for (int seq = 1; seq <= kEach; ++seq) {
        const auto r = AppendRecord(Record(w, seq), 110'000);
        if (!r.ok) {
          Send(report, r.message);
          return 1;
        }
      }
      return 0;
    }));
  }
  ::close(started[0]);
  ::close(started[1]);
  ASSERT_TRUE(FinishAll(children, std::chrono::seconds(120)));
  for (const auto& ch : children) EXPECT_EQ(ch.exitCode, 0) << ch.text;

  const std::string all = ReadAll(path);
  const int total = (kAppenders + 1) * kEach;
  ASSERT_EQ(all.size(), 50u + static_cast<std::size_t>(total) * kLen);
  EXPECT_EQ(all.substr(0, 50), start.substr(0, 50));
  std::vector<std::string> got;
  for (std::size_t at = 50; at < all.size(); at += kLen) got.push_back(all.substr(at, kLen));
  // Each writer's records in its own order, the lock holder's in one unbroken run.
  std::map<int, std::vector<std::string>> byWriter;
  for (const auto& rec : got) byWriter[std::stoi(rec.substr(2, 2))].push_back(rec);
  ASSERT_EQ(byWriter.size(), static_cast<std::size_t>(kAppenders + 1));
  for (int w = 1; w <= kAppenders + 1; ++w) {
    std::vector<std::string> want;
    for (int seq = 1; seq <= kEach; ++seq) want.push_back(Record(w, seq));
    EXPECT_EQ(byWriter[w], want) << "writer " << w;
  }
  const auto first = std::find(got.begin(), got.end(), Record(kAppenders + 1, 1));
  ASSERT_LE(first + kEach, got.end());
  for (int seq = 1; seq <= kEach; ++seq) EXPECT_EQ(first[seq - 1], Record(kAppenders + 1, seq));
}

// ---- The record file itself -------------------------------------------------------------------

TEST_F(DataFolderTest, RecordFileReadsAndWritesWholeRecords) {
  platform::RecordFile f(kLen);
  ASSERT_TRUE(f.Open(In("records.dat")));
  EXPECT_EQ(f.RecordCount(), 0);
  ASSERT_TRUE(f.Write(1, Record(1, 1)));
  ASSERT_TRUE(f.Write(3, Record(1, 3)));  // a gap reads as zero bytes
  EXPECT_FALSE(f.Write(2, Record(1, 2) + "!"));
  EXPECT_EQ(f.Error(), EINVAL);
  EXPECT_EQ(f.RecordCount(), 3);
  std::string rec;
  ASSERT_TRUE(f.ReadRecords(2, 1, rec));
  EXPECT_EQ(rec, std::string(kLen, '\0'));
  ASSERT_TRUE(f.ReadRecords(3, 1, rec));
  EXPECT_EQ(rec, Record(1, 3));
  EXPECT_FALSE(f.ReadRecords(4, 1, rec));
  EXPECT_EQ(f.WriteAfterLast(Record(1, 4)), 4);
  EXPECT_EQ(f.Size(), 4 * kLen);
  f.Close();
  EXPECT_EQ(ReadAll(In("records.dat")), Record(1, 1) + std::string(kLen, '\0') + Record(1, 3) + Record(1, 4));
  EXPECT_FALSE(f.Write(1, Record(1, 1)));
  EXPECT_EQ(f.Error(), EBADF);
}

TEST_F(DataFolderTest, SharedLocksCoexistAndKeepAnExclusiveOneOut) {
  // Each open is its own lock owner, even within one process.
  platform::RecordFile a(kLen), b(kLen), w(kLen);
  for (auto* f : {&a, &b, &w}) ASSERT_TRUE(f->Open(In("records.dat")));
  const auto none = [] {};
  ASSERT_TRUE(a.Lock(platform::LockKind::Shared, 0, none));
  ASSERT_TRUE(b.Lock(platform::LockKind::Shared, 0, none));
  EXPECT_FALSE(w.Lock(platform::LockKind::Exclusive, 20, none));
  EXPECT_EQ(w.Error(), ETIMEDOUT);
  a.Close();
  ASSERT_TRUE(b.Unlock());
  ASSERT_TRUE(w.Lock(platform::LockKind::Exclusive, 0, none));
  EXPECT_FALSE(b.Lock(platform::LockKind::Shared, 0, none));
  EXPECT_EQ(b.Error(), ETIMEDOUT);
}

// ---- A rewrite's journal belongs to its file ------------------------------------------------------

using kwtest::BoundJournal;
using kwtest::FileIdentity;
using kwtest::IdentityOf;

// What a look at the journal found, as a word.
std::string Found(const platform::JournalLook& look) {
  const bool change = look.holds == platform::JournalHolds::Change;
  if (look.applied) return "finished";
  if (look.waits != platform::JournalWait::None) return "waiting";
  if (change && !look.forThisFile) return "of another file";
  if (!look.setAsideAs.empty()) return "set aside";
  if (change && look.Honoured()) return "due";
  return look.holds == platform::JournalHolds::Nothing ? "none" : "left";
}

// A rewrite is finished only on a file that can be the one it was made for: its journal binds it by the
// file's lengths and content (what every file system gives), not by an inode number a new file may take
// again. Once that file is moved out (as the program advises for a full one), replaced, or written anew
// in the same place, the journal is never applied to the file that bears the name now, by a reader or by
// a writer; the writer moves it aside and goes on, and the file moved out is not touched. A copy of the
// file, byte for byte, is the file as far as the change goes: it is finished there.
TEST_F(DataFolderTest, AJournalIsAppliedOnlyToTheFileItWasMadeFor) {
  const std::string a = Record(1, 1), b = Record(2, 1), c = Record(3, 1), d = Record(4, 1);
  QTemporaryDir elsewhere;
  const std::string moved = elsewhere.path().toStdString() + "/records-spring.dat";
  struct Case {
    const char* what;
    std::function<void()> between;  // after the rewrite was ended, before the next copy comes
    std::string live;               // records.dat then
    bool applied;
  };
  const std::vector<Case> cases = {
      {"the same file", [] {}, a + b, true},
      {"the same file, its bytes written back in place", [&] { WriteAll(In("records.dat"), a + b); }, a + b, true},
      {"moved out, a new one started",
       [&] {
         ASSERT_EQ(::rename(In("records.dat").c_str(), moved.c_str()), 0);
         WriteAll(In("records.dat"), c);
       },
       c, false},
      {"moved out, the name left empty", [&] { ASSERT_EQ(::rename(In("records.dat").c_str(), moved.c_str()), 0); }, "",
       false},
      {"replaced by a copy of itself",
       [&] {
         WriteAll(In("records.copy"), ReadAll(In("records.dat")));
         ASSERT_EQ(::rename(In("records.copy").c_str(), In("records.dat").c_str()), 0);
       },
       a + b, true},
      // The inode number used again, as where a file system gives no birth time to tell two files apart.
      {"the same inode, other records of the same length", [&] { WriteAll(In("records.dat"), c + d); }, c + d, false},
      {"the same inode, started anew as long as the change leaves it", [&] { WriteAll(In("records.dat"), c); }, c,
       false},
      {"added to since", [&] { WriteAll(In("records.dat"), a + b + c); }, a + b + c, false},
  };
  for (const Case& k : cases) {
    for (const bool reader : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (reader ? ", a reader first" : ", a writer"));
      for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
      fs::remove(moved);
      WriteAll(In("records.dat"), a + b);
      // Erasing a's records: b is left. Ended once its journal is sealed, before the file is touched.
      const auto [code, step] = kwtest::InFreshProcess([&](int report) {
        platform::RecordFile f(kLen);
        if (!f.Open(In("records.dat")) || !f.Lock(platform::LockKind::Exclusive, 1000, [] {})) return 1;
        kwtest::KillAtRewriteStep(4, report);
        return f.Rewrite(a + b, b, In("records.tmp")) ? 0 : 1;
      });
      ASSERT_EQ(code, 128 + SIGKILL);
      ASSERT_EQ(step, "live-write");
      const std::string journal = ReadAll(In("records.tmp"));
      ASSERT_EQ(journal.size(), 25u + 64u);
      EXPECT_EQ(journal.substr(25, 4), "KWJ3");
      k.between();
      if (HasFatalFailure()) return;
      if (!fs::exists(In("records.dat"))) WriteAll(In("records.dat"), "");
      if (reader) {
        platform::RecordFile f(kLen);
        ASSERT_TRUE(f.OpenForReading(In("records.dat")));
        ASSERT_TRUE(f.Lock(platform::LockKind::Shared, 1000, [] {}));
        EXPECT_EQ(Found(f.LookAtJournal(In("records.tmp"), kLen, nullptr, false)),
                  k.applied ? "due" : "of another file");
        std::string bytes = ReadAll(In("records.dat"));
        EXPECT_EQ(Found(f.LookAtJournal(In("records.tmp"), kLen, &bytes)), k.applied ? "finished" : "of another file");
        EXPECT_EQ(bytes, k.applied ? b : k.live) << "what a reader sees";
        EXPECT_EQ(f.Journal().setAsideAs, k.applied ? "" : In("records.tmp.set-aside"));
      } else {
        const records::AppendResult r = AppendRecord(d);
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.message, "");
      }
      EXPECT_EQ(ReadAll(In("records.dat")), (k.applied && !reader ? b : k.live) + (reader ? "" : d));
      if (k.applied) {
        EXPECT_EQ(ReadAll(In("records.tmp")), reader ? journal : "");
        EXPECT_FALSE(fs::exists(In("records.tmp.set-aside")));
      } else {
        EXPECT_FALSE(fs::exists(In("records.tmp")));
        EXPECT_TRUE(ReadAll(In("records.tmp.set-aside")) == journal);
      }
      if (fs::exists(moved)) {
        EXPECT_EQ(ReadAll(moved), a + b) << "the file moved out is not touched";
      }
    }
  }
}

// An earlier version's seal names its file by each part the file system gave: the inode number and
// the birth time (an inode number used again by a new file has another birth time). A part that was not
// given when the journal was made, or is not given now, is not compared. Either part changed by a byte,
// it names another file. The oldest format, which names no file, is applied as before.
TEST_F(DataFolderTest, AJournalNamesItsFileByInodeNumberAndBirthTime) {
  const std::string a = Record(1, 1), b = Record(2, 1), d = Record(4, 1);
  WriteAll(In("records.dat"), a + b);
  const FileIdentity id = IdentityOf(In("records.dat"));
  ASSERT_NE(id.ino, 0u);
  if (id.btime == 0) GTEST_SKIP() << "the file system of " << folder_ << " gives no birth time";
  struct Case {
    const char* what;
    std::string journal;
    std::string found;  // by the writer, which then adds d
  };
  std::string flipped = BoundJournal(b, 0, 25, id);
  flipped[25 + 4 + 16] ^= 1;  // a bit of the inode number, the checksum left as it was
  const std::vector<Case> cases = {
      {"this file", BoundJournal(b, 0, 25, id), "finished"},
      {"another inode number", BoundJournal(b, 0, 25, {id.ino + 1, id.btime}), "of another file"},
      {"this inode number used again by a file born later", BoundJournal(b, 0, 25, {id.ino, id.btime + 1}),
       "of another file"},
      {"no birth time given when it was made", BoundJournal(b, 0, 25, {id.ino, 0}), "finished"},
      {"no inode number given (a FAT disk)", BoundJournal(b, 0, 25, {0, id.btime}), "finished"},
      {"no inode number given, another birth time", BoundJournal(b, 0, 25, {0, id.btime - 1}), "of another file"},
      {"nothing given", BoundJournal(b, 0, 25, {0, 0}), "finished"},
      {"a byte of the file's identity changed after sealing", flipped, "of another file"},
      {"the older format, naming no file", kwtest::OldFormatJournal(b, 0, 25), "finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path().filename() != "records.dat") fs::remove(e.path());
    WriteAll(In("records.dat"), a + b);
    ASSERT_EQ(IdentityOf(In("records.dat")).ino, id.ino);
    WriteAll(In("records.tmp"), c.journal);
    platform::RecordFile f(kLen);
    ASSERT_TRUE(f.Open(In("records.dat")));
    ASSERT_TRUE(f.Lock(platform::LockKind::Exclusive, 1000, [] {}));
    bool journalFailed = false;
    EXPECT_TRUE(f.RollForward(In("records.tmp"), &journalFailed, true));
    EXPECT_EQ(Found(f.Journal()), c.found);
    EXPECT_EQ(f.WriteAfterLast(d), c.found == "finished" ? 2 : 3);
    f.Close();
    EXPECT_EQ(ReadAll(In("records.dat")), (c.found == "finished" ? b : a + b) + d);
    EXPECT_EQ(ReadAll(In("records.tmp")), "");
    if (c.found != "finished") {
      EXPECT_TRUE(ReadAll(In("records.tmp.set-aside")) == c.journal);
    }
  }
}

// The roster goes through the same journal: a rename cut short once sealed, then students.dat replaced
// (a list brought back from elsewhere), is never applied to the list there now; adding a student moves
// it aside, and the next look at the list says what it holds and what became of it, once.
TEST_F(DataFolderTest, ARosterChangeMadeForAStudentListSinceReplacedIsNeverApplied) {
  const std::string ann = kwtest::Stu("Ann", "1 "), bo = kwtest::Stu("Bo", "2 ");
  WriteAll(In("students.dat"), ann + bo);
  const auto [code, step] = kwtest::InFreshProcess([](int report) {
    kwtest::KillAtRewriteStep(4, report);
    return records::FileEditStudent(2, "Robert").ok ? 0 : 1;
  });
  ASSERT_EQ(code, 128 + SIGKILL);
  ASSERT_EQ(step, "live-write");
  const std::string journal = ReadAll(In("students.tmp"));
  WriteAll(In("students.new"), ann);
  ASSERT_EQ(::rename(In("students.new").c_str(), In("students.dat").c_str()), 0);
  const records::FileResult added = records::FileAddStudent("Cy");
  EXPECT_TRUE(added.ok) << added.message;
  EXPECT_EQ(added.number, 2);
  EXPECT_EQ(ReadAll(In("students.dat")), ann + kwtest::Stu("Cy", "2 "));
  EXPECT_FALSE(fs::exists(In("students.tmp")));
  EXPECT_TRUE(ReadAll(In("students.tmp.set-aside")) == journal);
  for (int look = 0; look < 2; ++look) {
    std::string error, notice;
    EXPECT_EQ(records::ReadStudentRecords(&error, &notice).size(), 2u);
    EXPECT_EQ(error, "");
    EXPECT_EQ(notice, look > 0 ? ""
                               : "The file students.tmp.set-aside in the data folder holds a change of a students.dat "
                                 "that is not the one in the data folder now (it was moved out or replaced after the "
                                 "change was made, or has changed since); it was not applied to the students.dat there "
                                 "now and was set aside under that name. If that change was cut short while it was "
                                 "being made, the students.dat it was made for may be half-changed: some of its "
                                 "records may be there twice, and some the change was to remove or alter still there. "
                                 "To finish it, put that students.dat back in the data folder in place of the one "
                                 "there now (keep that one elsewhere meanwhile) and rename students.tmp.set-aside to "
                                 "students.tmp: the program finishes the change before it next changes students.dat "
                                 "(renaming a student to the name it has does nothing more). Then move it out again "
                                 "and put the other one back. Otherwise remove students.tmp.set-aside once you have "
                                 "looked at it.");
  }
}

}  // namespace

}  // namespace recordsfile_test
