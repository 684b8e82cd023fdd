// Test entry: one QApplication for every test, on the offscreen platform unless told otherwise.
#include "platform/Desktop.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
