// Started where no desktop session can be reached, each edition's executable says so plainly, with
// how to start it from one, and fails, rather than abort with the toolkit's advice to reinstall.
// A user of the program is no developer: nothing about building or testing it.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace desktop_session_test {

namespace {

TEST(NoDesktopSession, EachEditionSaysItNeedsOneAndFails) {
  const struct {
    const char* situation;
    kwtest::EnvironmentChanges env;
    const char* why;
  } cases[] = {
      {"no display named",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}},
       "none was found"},
      {"a display nobody serves",
       {{"DISPLAY", ":8765"}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}},
       "could not reach one"},
  };
  for (const char* program : {"kwmath", "kwmath-single", "kwmath-network"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(program) + ", " + c.situation);
      const kwtest::ProgramOutcome run =
          kwtest::RunProgram(std::string(KW_PROGRAM_DIR) + "/" + program, c.env, {}, 20000);
      EXPECT_TRUE(run.exited) << run.err;
      EXPECT_NE(run.code, 0);
      EXPECT_NE(run.err.find("Kestrel/Wendle Math needs a desktop session"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("Start it from within a graphical desktop (X11 or Wayland)"), std::string::npos)
          << run.err;
      EXPECT_EQ(run.err.find("make"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("test"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Reinstalling"), std::string::npos) << run.err;
    }
  }
}

}  // namespace

}  // namespace desktop_session_test
