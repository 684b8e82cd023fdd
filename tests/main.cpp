// Test entry: one QApplication for every test, on the offscreen platform unless told otherwise.
// Every test starts from a fresh run, so tests pass in any order in one process.
#include "TestSupport.h"
#include "WindowManagerChild.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class FreshRun : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    kwtest::FreshRun();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  if (argc == 2 && std::strcmp(argv[1], kwtest::kWindowManagerChildArgument) == 0) return kwtest::RunWindowManagerChild();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
  return RUN_ALL_TESTS();
}
