#pragma once
// Runs a scenario that ends the program in a forked copy of the test process, so the real end
// (files closed, process exit) can be observed from outside.
#include <functional>

namespace kwtest {

struct ChildOutcome {
  bool ended = false;   // the child was gone before the time was up
  bool exited = false;  // by exit rather than a signal
  int code = -1;        // its exit code, or the signal that ended it
};

// The child runs body with the real program end in place; a body that returns exits with 3, one
// that throws with 4. A child still running after timeoutMs is killed.
// Only the calling thread survives the fork: once the toolkit's worker threads have run (large
// fills when earlier tests painted windows), a body that paints can wait on them for ever. Such
// scenarios are safer as EXPECT_EXIT with the "threadsafe" death-test style, a fresh process.
ChildOutcome RunInChild(const std::function<void()>& body, int timeoutMs = 20000);

}  // namespace kwtest
