// Test entry: one QApplication for every test, on the offscreen platform unless told otherwise.
// Every test starts from a fresh run, so tests pass in any order in one process.
#include "platform/Desktop.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class FreshRun : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { kwtest::FreshRun(); }
};

}  // namespace

int main(int argc, char** argv) {
  kwtest::UsePrivateTemporaryFolder();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  kwtest::LeaveOutOffscreenNotes();
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  if (const auto code = kwtest::RunChildEntry()) return *code;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
  return RUN_ALL_TESTS();
}
