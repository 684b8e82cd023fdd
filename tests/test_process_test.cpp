// The test program itself: a run leaves no temporary folder behind however its processes end, the
// platform's size-limit notes stay out of its output while real warnings reach it, and a long
// run shows its progress when asked to.
#include "support/ChildProcess.h"
#include "support/DataFolder.h"

#include "platform/Program.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test_process_test {

namespace {

// A process that ends while its folders are in use, as a test whose body ends the program does:
// folders of its own, a forked child that makes one and ends by _exit, one that ends through the
// program's end, a fresh copy that makes one and vanishes; then an exit that unwinds nothing.
[[maybe_unused]] const bool endingRegistered = kwtest::RegisterChildEntry("end-with-folders-in-use", [] {
  static kwtest::DataFolder* data = new kwtest::DataFolder();
  static QTemporaryDir* scratch = new QTemporaryDir();
  const kwtest::ChildOutcome returned = kwtest::RunInChild([] {
    static auto* f = new kwtest::DataFolder();
    (void)f;
  });
  const kwtest::ChildOutcome ended = kwtest::RunInChild([] {
    static auto* f = new kwtest::DataFolder();
    (void)f;
    platform::EndProgram();
  });
  const kwtest::ProgramOutcome vanished = kwtest::RunChildEntryProcess("vanish-with-a-folder");
  if (!returned.exited || returned.code != 3 || !ended.exited || ended.code != 0 || !vanished.exited) {
    std::fprintf(stderr, "children: %d %d %d\n", returned.code, ended.code, vanished.code);
    return 10;
  }
  // The children's ends left this process's folders alone.
  if (!std::filesystem::is_directory(data->Path()) || !QDir(scratch->path()).exists()) {
    std::fprintf(stderr, "a child removed its parent's folders\n");
    return 11;
  }
  std::exit(0);
});

[[maybe_unused]] const bool vanishRegistered = kwtest::RegisterChildEntry("vanish-with-a-folder", [] {
  static auto* f = new kwtest::DataFolder();
  (void)f;
  std::fflush(nullptr);
  std::_Exit(0);
  return 0;
});

TEST(TestProcess, LeavesNoTemporaryFolderBehindHoweverItEnds) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // Without a runtime folder of the session the toolkit would make one in the temporary folder.
  const kwtest::ProgramOutcome run = kwtest::RunChildEntryProcess(
      "end-with-folders-in-use", {{"TMPDIR", tmp.path().toStdString()}, {"XDG_RUNTIME_DIR", std::nullopt}});
  ASSERT_TRUE(run.exited) << run.err;
  ASSERT_EQ(run.code, 0) << run.err;
  const QStringList left =
      QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// A window whose size limits change once it is up, then a warning of the program's own.
[[maybe_unused]] const bool notesRegistered = kwtest::RegisterChildEntry("fixed-size-window-and-a-warning", [] {
  QWidget w;
  w.show();
  w.setFixedSize(200, 100);
  QApplication::processEvents();
  qWarning("a warning of the program's own");
  return 0;
});

TEST(TestProcess, LeavesOutThePlatformsSizeLimitNotesButNotOtherWarnings) {
  const kwtest::ProgramOutcome run =
      kwtest::RunChildEntryProcess("fixed-size-window-and-a-warning", {{"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(run.exited && run.code == 0) << run.err;
  EXPECT_NE(run.err.find("a warning of the program's own"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("propagateSizeHints"), std::string::npos) << run.err;
}

// A shuffled run in one process says nothing until its end; asked to (KW_PROGRESS), it shows one
// line per finished suite with its counts and how far the whole run has come.
TEST(TestProcess, ShowsALinePerFinishedSuiteWithCountsWhenAsked) {
  const std::string self = "/proc/self/exe";
  const std::vector<std::string> args = {"--gtest_filter=GreatestCommonDivisor.*:Swap.*", "--gtest_brief=1",
                                         "--gtest_shuffle"};
  // Whole, even when this run is one shard of several.
  kwtest::EnvironmentChanges env = {{"GTEST_TOTAL_SHARDS", std::nullopt}, {"GTEST_SHARD_INDEX", std::nullopt}};
  env["KW_PROGRESS"] = std::nullopt;
  const kwtest::ProgramOutcome quiet = kwtest::RunProgram(self, env, args);
  ASSERT_TRUE(quiet.exited && quiet.code == 0) << quiet.err;
  EXPECT_EQ(quiet.out.find("suites,"), std::string::npos) << quiet.out;

  env["KW_PROGRESS"] = "1";
  const kwtest::ProgramOutcome run = kwtest::RunProgram(self, env, args);
  ASSERT_TRUE(run.exited && run.code == 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (line.find(" suites, ") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  // In either order: the first line counts one suite's tests, the second all of them.
  const auto counts = [](const std::string& line) {
    int suites = 0, allSuites = 0, tests = 0, allTests = 0;
    char name[64] = {};
    int passed = 0;
    const int got = std::sscanf(line.c_str(), "[%d/%d suites, %d/%d tests] %63[^:]: %d passed", &suites, &allSuites,
                                &tests, &allTests, name, &passed);
    return std::vector<int>{got, suites, allSuites, tests, allTests, passed};
  };
  const std::vector<int> first = counts(lines[0]), second = counts(lines[1]);
  EXPECT_EQ(first[0], 6) << lines[0];
  EXPECT_EQ(second[0], 6) << lines[1];
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(second[1], 2);
  EXPECT_EQ(first[2], 2);
  EXPECT_EQ(first[3], first[5]) << "the first suite's tests are the run's first";
  EXPECT_EQ(second[3], second[4]) << "the last line counts every test of the run";
  EXPECT_EQ(second[3], first[5] + second[5]);
}

}  // namespace

}  // namespace test_process_test
