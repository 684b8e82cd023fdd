// Test entry: one QApplication for every test, on the offscreen platform unless told otherwise.
// Every test starts from a fresh run, so tests pass in any order in one process.
#include "platform/Desktop.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
namespace {
// The process the tests started in: a forked copy of it has another id.
const pid_t gTestProcess = ::getpid();
}  // namespace

// Built in rather than read from a file: a child that became another user may not be able to read
// the tree. The font, main-loop and desktop-bus libraries allocate for the life of the process and
// never free (the bus only on a real display, in the window-manager test's copy of the program).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libdbus-1.so\n";
}

// A forked copy of a process with threads keeps only the forking thread, so a leak check at its
// exit cannot stop the others it still lists and sees their memory as lost. Those checks are
// left to the test process itself and the fresh processes it starts.
extern "C" int __lsan_is_turned_off() { return ::getpid() != gTestProcess; }
#endif

namespace {

class FreshRun : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { kwtest::FreshRun(); }
};

// With KW_PROGRESS set, one line per finished test suite with its counts, so a long run in one
// process shows how far it has come (the brief output says nothing until the end).
class Progress : public ::testing::EmptyTestEventListener {
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    ++suitesDone_;
    testsDone_ += suite.test_to_run_count();
    std::string counts = std::to_string(suite.successful_test_count()) + " passed";
    if (suite.failed_test_count() > 0) counts += ", " + std::to_string(suite.failed_test_count()) + " FAILED";
    if (suite.skipped_test_count() > 0) counts += ", " + std::to_string(suite.skipped_test_count()) + " skipped";
    std::printf("[%d/%d suites, %d/%d tests] %s: %s (%.1f s)\n", suitesDone_, all.test_suite_to_run_count(), testsDone_,
                all.test_to_run_count(), suite.name(), counts.c_str(),
                static_cast<double>(suite.elapsed_time()) / 1000.0);
    std::fflush(stdout);
  }
  int suitesDone_ = 0;
  int testsDone_ = 0;
};

// The offscreen platform's screen is 800 x 600 unless told otherwise: too small for the program's
// windows, which would scroll, and bring the screen warning up. The tests' screen is the classic
// 1024 x 768 at 96 dpi; tests of other screens fix their own.
std::string ClassicOffscreenScreen() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/offscreen-screen.json";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return "offscreen";
  std::fputs(R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
             f);
  std::fclose(f);
  return "offscreen:configfile=" + path;
}

}  // namespace

int main(int argc, char** argv) {
  kwtest::UsePrivateTemporaryFolder();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::string(std::getenv("QT_QPA_PLATFORM")) == "offscreen")
    setenv("QT_QPA_PLATFORM", ClassicOffscreenScreen().c_str(), 1);
  kwtest::LeaveOutOffscreenNotes();
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  if (const auto code = kwtest::RunChildEntry()) return *code;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
  if (const char* progress = std::getenv("KW_PROGRESS"); progress && *progress)
    ::testing::UnitTest::GetInstance()->listeners().Append(new Progress);
  return RUN_ALL_TESTS();
}
