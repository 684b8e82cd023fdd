#pragma once
// Each layer has one ResetRunState, which puts the layer's run state back as the program starts
// it; every test starts from a fresh run through them. A layer keeps its state in one struct and
// resets it by assigning a fresh one; RunState below keeps a few loose variables with the values
// they start with, so that one call puts every one of them back.
#include <functional>
#include <vector>

namespace platform {

class RunState {
 public:
  // Keeps the present value of each variable as the one Restore puts back. Construct it at
  // namespace scope, after the variables' definitions, so it sees their start values.
  template <class... T>
  explicit RunState(T&... vars) {
    (Keep(vars), ...);
  }
  void Restore() const {
    for (const auto& restore : restore_) restore();
  }

 private:
  template <class T>
  void Keep(T& var) {
    restore_.push_back([&var, start = var] { var = start; });
  }
  std::vector<std::function<void()>> restore_;
};

// The platform's run state: every seam back to the real thing, the random generator as at
// start, no open files.
void ResetRunState();

}  // namespace platform
