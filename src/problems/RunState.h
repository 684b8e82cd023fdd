#pragma once

namespace problems {
// The modules' run state as the program starts: the values a module keeps between its calls.
// A module that keeps one lists its variable in RunState.cpp.
void ResetRunState();
}  // namespace problems
