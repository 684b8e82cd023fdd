#pragma once
// Runs a scenario that ends the program in a forked copy of the test process, so the real end
// (files closed, process exit) can be observed from outside; and runs a program (this one, a copy
// of it, an edition's executable) in a process of its own.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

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

struct ProgramOutcome {
  bool exited = false;  // ended by exit (not a signal, an abort, or the time running out)
  int code = -1;
  std::string out;
  std::string err;
};
// Changes to the environment the program starts with: a value sets the variable, nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;
ProgramOutcome RunProgram(const std::string& path, const EnvironmentChanges& env,
                          const std::vector<std::string>& args = {}, int timeoutMs = 60000);

// Entry points of the test program that a test starts in a fresh process of it, in place of the
// tests: KW_CHILD_ENTRY in the environment names the one to run; it returns the exit code.
// Registered at static initialisation: const bool registered = RegisterChildEntry(...);
bool RegisterChildEntry(const char* name, std::function<int()> entry);
// main: the exit code of the entry the environment names, nullopt when none is named.
std::optional<int> RunChildEntry();
// Runs this test program as a fresh process on one of its entries.
ProgramOutcome RunChildEntryProcess(const std::string& name, EnvironmentChanges env = {}, int timeoutMs = 60000);

// Runs body in a forked copy of this process, where a lock is waited for without an event loop; its
// exit code (128 + the signal, when one ended it) and what it wrote to the report pipe it is given.
std::pair<int, std::string> InFreshProcess(const std::function<int(int report)>& body);
// Writes text to a report pipe.
void Report(int report, const std::string& text);
// For a fresh process: the next rewrite of a data file ends it with SIGKILL at its step-th step (1:
// the first), after writing the step's name to report (when report >= 0).
void KillAtRewriteStep(int step, int report);

// A forked copy of this process that a test talks with while it runs: it says what it did through
// Say, and stops at Await until the test says Go. Like InFreshProcess, it waits for locks without
// an event loop.
class ForkedHelper {
 public:
  struct Line {
    int report = -1;
    int go = -1;
    void Say(const std::string& text) const;
    // False when the test is gone instead.
    bool Await() const;
  };
  explicit ForkedHelper(const std::function<int(const Line&)>& body);
  ~ForkedHelper();
  ForkedHelper(const ForkedHelper&) = delete;
  ForkedHelper& operator=(const ForkedHelper&) = delete;
  // Reads what the helper says until it holds text; false when it ended or the time ran out first.
  bool Says(const std::string& text, int timeoutMs = 20000);
  void Go();
  // Waits for its end (ending it with SIGKILL once timeoutMs have passed); its exit code, 128 + the
  // signal when one ended it.
  int Finish(int timeoutMs = 30000);
  const std::string& Text() const { return text_; }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
  int go_ = -1;
  int code_ = -1;
  std::string text_;
};

}  // namespace kwtest
