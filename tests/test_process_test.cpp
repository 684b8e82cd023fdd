// The test program itself: a run leaves no temporary folder behind however its processes end, and
// the platform's size-limit notes stay out of its output while real warnings reach it.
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

}  // namespace
